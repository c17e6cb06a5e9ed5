#!/bin/bash
# Fails when a source file includes a header of a higher layer, or of another subsystem of its
# own layer. The layers, lowest first:
#   platform  <-  settings  <-  dictionary, drill, counter, review  <-  view  <-  app
# Usage: scripts/check-layers.sh [source-root]   (default: the project's src/)
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"

layer() {
  case "$1" in
    platform) echo 0 ;;
    settings) echo 1 ;;
    dictionary | drill | counter | review) echo 2 ;;
    view) echo 3 ;;
    app) echo 4 ;;
    *) echo -1 ;;
  esac
}

status=0
while IFS= read -r file; do
  folder="${file#"$src"/}"
  folder="${folder%%/*}"
  own=$(layer "$folder")
  [ "$own" -lt 0 ] && continue
  while IFS= read -r line; do
    number="${line%%:*}"
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)\/.*/\1/p' <<<"${line#*:}")
    [ -z "$target" ] && continue
    [ "$target" = "$folder" ] && continue
    theirs=$(layer "$target")
    [ "$theirs" -lt 0 ] && continue
    if [ "$theirs" -ge "$own" ]; then
      echo "${file#"$src"/}:$number: $folder (layer $own) includes $target (layer $theirs)" >&2
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

[ "$status" -eq 0 ] && echo "layers: every include runs downward"
exit "$status"
