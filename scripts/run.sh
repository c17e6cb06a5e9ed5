#!/bin/bash
# Builds Pocopoco and starts it in a start directory holding Readme.txt and Sample.txt.
# Usage: scripts/run.sh [start-directory]   (default: ~/.local/share/pocopoco)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/deps.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target pocopoco

start="${1:-${XDG_DATA_HOME:-$HOME/.local/share}/pocopoco}"
mkdir -p "$start"
# The learner's own copies are never replaced.
for f in Readme.txt Sample.txt; do
  [ -e "$start/$f" ] || cp "$root/resources/$f" "$start/$f"
done
cd "$start"
exec "$root/build/pocopoco"
