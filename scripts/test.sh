#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test: once
# in the normal configuration (which also builds the benchmarks, so that they
# keep compiling; they are not run here) and once with AddressSanitizer and
# UndefinedBehaviorSanitizer; both with the GUI backend, whose tests run on
# an Xvfb that this script starts and stops, and both with the tests of the
# install (tests/install: the build installed into a temporary prefix,
# examples/shapes built and run against it). Then it builds the fuzz targets with clang and
# runs each for a short bounded time (scripts/fuzz.sh). Exits non-zero on any
# failure or finding.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARN_BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/scripts/setup.sh"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# The GUI tests run on an Xvfb of their own, on a free display, stopped on
# every exit (failures included).
xvfb_pid=
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop_xvfb EXIT
start_xvfb() {
  local n tries
  for n in $(seq 90 140); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for tries in $(seq 1 100); do
      if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    stop_xvfb
    xvfb_pid=
  done
  echo "test.sh: could not start Xvfb for the GUI tests" >&2
  return 1
}
start_xvfb
export TARN_GUI_TESTS_REQUIRED=1
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

run_configuration() {
  local name=$1
  shift
  echo "== $name =="
  cmake -S "$root" -B "$build/$name" -G Ninja -DTARN_WERROR=ON -DTARN_GUI=ON "${launcher[@]}" "$@"
  cmake --build "$build/$name" -j "$jobs"
  ctest --test-dir "$build/$name" --output-on-failure -j "$jobs"
}

# The normal build is optimised as usual but without debug information, and
# the sanitizer build keeps line tables only, which is all its reports need:
# both cost far less to compile than full debug information on two cores.
run_configuration normal -DTARN_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  run_configuration sanitize -DTARN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
echo "== all tests passed =="

TARN_FUZZ_BUILD_DIR=${TARN_FUZZ_BUILD_DIR:-$build/fuzz} bash "$root/scripts/fuzz.sh"
echo "== all tests passed, no fuzz findings =="
