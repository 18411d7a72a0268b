#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need. Idempotent:
# apt-get runs (with an update first) only when a package is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  libgtest-dev libgmock-dev
  libosmesa6-dev libgl-dev libpng-dev
  libbenchmark-dev
  clang libclang-rt-14-dev
  libassimp-dev assimp-utils assimp-testmodels
  qt6-base-dev libqt6opengl6-dev
  xvfb xauth xdotool imagemagick x11-apps
  # compound files; their second reader, the EMF and BMP checks of the tests
  libgsf-1-dev python3-olefile libreoffice-draw-nogui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup.sh: missing packages (${missing[*]}) and no way to install them as $(id -un)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
