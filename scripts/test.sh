#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test: once
# in the normal configuration (which also builds the benchmarks, so that they
# keep compiling; they are not run here) and once with AddressSanitizer and
# UndefinedBehaviorSanitizer; each run's tests include installing the build
# into a temporary prefix and building and running examples/shapes against
# it (tests/install). Then it builds the fuzz targets with clang and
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

run_configuration() {
  local name=$1
  shift
  echo "== $name =="
  cmake -S "$root" -B "$build/$name" -G Ninja -DTARN_WERROR=ON "${launcher[@]}" "$@"
  cmake --build "$build/$name" -j "$jobs"
  ctest --test-dir "$build/$name" --output-on-failure -j "$jobs"
}

run_configuration normal -DTARN_BENCH=ON
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  run_configuration sanitize -DTARN_SANITIZE=ON
echo "== all tests passed =="

TARN_FUZZ_BUILD_DIR=${TARN_FUZZ_BUILD_DIR:-$build/fuzz} bash "$root/scripts/fuzz.sh"
echo "== all tests passed, no fuzz findings =="
