#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), writes their seed corpora from valid fixtures,
# and runs each target for a bounded time. Exits non-zero on any finding
# (crash, leak, hang, unbounded allocation); the input that found it is left
# in the build tree's artifacts/ directory.
#
#   scripts/fuzz.sh                 every target, TARN_FUZZ_TIME seconds each (20)
#   scripts/fuzz.sh save_tbl_fuzz   only the targets named
#
# TARN_FUZZ_MAX_LEN (default 1 MiB) is the longest input of the binary readers;
# TARN_JOBS (default: every processor) the build's parallel jobs.
# TARN_FUZZ_BUILD_DIR (default build/fuzz) is the build tree; the corpora grow
# there from run to run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARN_FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${TARN_FUZZ_TIME:-20}
jobs=${TARN_JOBS:-$(nproc)}

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

echo "== fuzz: build =="
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTARN_FUZZ=ON -DTARN_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < "$build/fuzz_targets.txt"
fi
# The targets, the seed generator and what they link; nothing else of the tree.
cmake --build "$build" -j "$jobs" --target make_seeds "${targets[@]}"

seeds=$build/seeds
rm -rf "$seeds"
"$build/bin/make_seeds" "$seeds"

# The targets' own files (the disk-file target's) go to memory when it can.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  work=$(mktemp -d -p /dev/shm)
else
  work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
export TARN_FUZZ_DIR=$work
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The longest input each target is given. The seeds are small, and
# libFuzzer's default (the longest seed) would never let an input reach a
# large count: the binary readers get 1 MiB, enough for an array of 65535
# twelve-byte elements; the text readers 4 KiB.
max_len() {
  case $1 in
    texts_fuzz | scp3d_*) echo 4096 ;;
    *) echo "${TARN_FUZZ_MAX_LEN:-1048576}" ;;
  esac
}

failed=()
for target in "${targets[@]}"; do
  [ -n "$target" ] || continue
  echo "== fuzz: $target (${seconds}s) =="
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  inputs=("$corpus")
  [ -d "$seeds/$target" ] && inputs+=("$seeds/$target")
  if ! "$build/bin/$target" "${inputs[@]}" \
      -max_total_time="$seconds" -max_len="$(max_len "$target")" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 > "$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    echo "fuzz: $target found a fault; the input is in $artifacts/" >&2
    failed+=("$target")
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "== fuzz: findings in ${failed[*]} ==" >&2
  exit 1
fi
echo "== fuzz: no findings =="
