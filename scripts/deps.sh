#!/usr/bin/env bash
# Installs the Debian packages Zarvok needs to build, play and test. Safe to run again: packages
# already present are skipped. Without root, it names what is missing and how to install it.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git lld clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libvorbis-dev libebur128-dev
  libsqlite3-dev sqlite3 libssl-dev openssl zlib1g-dev libpng-dev libfontconfig-dev
  nlohmann-json3-dev libfmt-dev libgtest-dev libbenchmark-dev libcli11-dev
  fonts-vlgothic
  desktop-file-utils appstream
  xvfb xauth xdotool libnotify-bin xdg-utils python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=sudo
  else
    echo "zarvok: these Debian packages are missing: ${missing[*]}" >&2
    echo "zarvok: install them as root with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi

echo "zarvok: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
