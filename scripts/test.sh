#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test: once
# in the normal configuration and once with AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARN_BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/scripts/setup.sh"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

run_configuration() {
  local name=$1
  shift
  echo "== $name =="
  cmake -S "$root" -B "$build/$name" -G Ninja -DTARN_WERROR=ON "${launcher[@]}" "$@"
  cmake --build "$build/$name" -j "$jobs"
  ctest --test-dir "$build/$name" --output-on-failure -j "$jobs"
}

run_configuration normal
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  run_configuration sanitize -DTARN_SANITIZE=ON
echo "== all tests passed =="
