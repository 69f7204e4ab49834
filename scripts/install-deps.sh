#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; returns at once when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libluajit-5.1-dev lua-socket-dev libfftw3-dev libbz2-dev zlib1g-dev
  libcurl4-openssl-dev libjsoncpp-dev libssl-dev
  xvfb python3 openssl
  xdotool
  x11-apps
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

run_as_root=()
if [ "$(id -u)" -ne 0 ]; then
  run_as_root=(sudo)
fi

# A second build started at the same time, or the system's own upgrades at boot, may hold the package lock: wait for it.
wait_for_lock=(-o DPkg::Lock::Timeout=600)

echo "Installing: ${missing[*]}"
"${run_as_root[@]}" apt-get "${wait_for_lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${run_as_root[@]}" apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
