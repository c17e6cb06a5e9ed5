#!/bin/bash
# Builds Pocopoco and starts it through the same launcher as an installed copy, from a staging
# install in the build folder: the start directory is prepared with Readme.txt, Sample.txt and
# Utf8Sample.txt.
# Usage: scripts/run.sh [start-directory]   (default: ~/.local/share/pocopoco)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/deps.sh"
cmake --preset default -S "$root" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target pocopoco
cmake --install "$root/build" --prefix "$root/build/stage" >/dev/null
exec "$root/build/stage/bin/pocopoco" "$@"
