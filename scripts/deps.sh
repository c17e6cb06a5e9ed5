#!/bin/bash
# Installs the Debian packages that building, running, testing and packaging Pocopoco need,
# when missing. Usage: scripts/deps.sh [fuzz]   ("fuzz" adds clang for the fuzz preset)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libespeak-ng-dev espeak-ng-data libpcaudio-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-noto-cjk
  desktop-file-utils appstream lintian
  clang-format
  dbus-daemon # dbus-run-session: a session bus of its own for the test of a second start
  file # cpack's Debian generator runs it on every installed program
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
