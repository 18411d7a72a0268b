#!/usr/bin/env bash
# Builds Tarn and runs the demo: tarnview draws the demo scene through the
# OpenGL device into demo.png and demo.bmp, records it as demo.t3d through the
# recording device, and replays demo.t3d into replay.png. The pictures land in
# $TARN_DEMO_DIR (default: build/demo).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARN_BUILD_DIR:-$root/build}/normal
out=${TARN_DEMO_DIR:-$root/build/demo}

bash "$root/scripts/setup.sh"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}"
cmake --build "$build" -j "$(nproc)" --target tarnview

mkdir -p "$out"
# The build's registry file names the two device modules it made.
export TARN_REGISTRY="$build/registry"
tarnview="$build/bin/tarnview"
"$tarnview" demo -o "$out/demo.png" --t3d "$out/demo.t3d"
"$tarnview" demo -o "$out/demo.bmp"
"$tarnview" render "$out/demo.t3d" -o "$out/replay.png"
echo "demo pictures in $out: demo.png demo.bmp demo.t3d replay.png"
