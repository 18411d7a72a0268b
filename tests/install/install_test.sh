#!/usr/bin/env bash
# The installed tree as its users meet it: installs the build into a
# temporary prefix, checks the sonames and RUNPATHs there, then builds the
# example against the installed package twice, with find_package(Tarn CONFIG)
# and with pkg-config, and runs both builds with neither TARN_REGISTRY nor a
# user registry, so that the OpenGL device comes from the installed registry.
#
#   install_test.sh BUILD_DIR SOURCE_DIR CXX [EXTRA_FLAGS]
set -euo pipefail

build=$1
source=$2
cxx=$3
flags=${4:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/tarn-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }

libdir=$(dirname "$(find "$prefix" -name libtarn.so -print -quit)")
[ -d "$libdir" ] || fail "no libtarn.so installed"

# Each library carries its soname, and the unversioned name is a link to it.
libraries=(tarnplat tarnplat_gl tarn t3d_db scp3d tarn_interchange)
[ -e "$build/lib/libtarnplat_qt.so" ] && libraries+=(tarnplat_qt)
for lib in "${libraries[@]}"; do
  soname=$(readelf -d "$libdir/lib$lib.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [[ $soname =~ ^lib$lib\.so\.[0-9]+$ ]] || fail "lib$lib.so has soname '$soname'"
  [ -e "$libdir/$soname" ] || fail "$soname is not installed"
done

# The device modules and the registry that names them by their installed paths.
for module in tgl_rdev tcf_rdev; do
  [ -f "$libdir/tarn/$module.so" ] || fail "$module.so is not in $libdir/tarn"
  grep -q "InprocServer32 = $libdir/tarn/$module.so\$" "$libdir/tarn/registry" || fail "the registry does not name $module.so"
done

# Nothing installed points back into the build tree.
while IFS= read -r -d '' file; do
  if readelf -d "$file" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -q "$build"; then
    fail "$file has a RUNPATH into the build tree"
  fi
done < <(find "$prefix" -type f \( -name '*.so*' -o -path '*/bin/*' \) -print0)

# No registry but the installed one.
mkdir -p "$work/home"
run() {
  env -u TARN_REGISTRY HOME="$work/home" "$@"
}

run "$prefix/bin/tarnview" demo -o "$work/demo.bmp" --t3d "$work/demo.t3d" || fail "the installed tarnview failed"
[ -s "$work/demo.bmp" ] && [ -s "$work/demo.t3d" ] || fail "the installed tarnview wrote nothing"
[ -f "$prefix/share/man/man1/tarnview.1" ] || fail "the man page is not installed"

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$source/examples/shapes" -B "$work/shapes" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" "${launcher[@]}" >"$work/configure.log" ||
  { cat "$work/configure.log"; fail "the example does not configure against the package"; }
cmake --build "$work/shapes" >"$work/build.log" || { cat "$work/build.log"; fail "the example does not build against the package"; }
run "$work/shapes/shapes" "$work/shapes.bmp" || fail "the example built with the package failed"
[ "$(head -c 2 "$work/shapes.bmp")" = BM ] || fail "the example wrote no bitmap file"

export PKG_CONFIG_PATH=$libdir/pkgconfig
pcflags=$(pkg-config --cflags --libs tarn) || fail "pkg-config does not know tarn"
pclibdir=$(pkg-config --variable=libdir tarn)
# shellcheck disable=SC2086
"$cxx" -std=c++20 $flags "$source"/examples/shapes/*.cpp $pcflags -Wl,-rpath,"$pclibdir" -o "$work/shapes-pc" ||
  fail "the example does not build through pkg-config"
run "$work/shapes-pc" || fail "the example built through pkg-config failed"
echo "install test: installed, built and ran against $prefix"
