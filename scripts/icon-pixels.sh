#!/bin/bash
# Writes the window icon's plain pixels (straight RGBA, 8 bits a channel) from the PNG pictures
# that are installed as the desktop icons: run it after changing a picture (needs ImageMagick).
set -euo pipefail
icons="$(cd "$(dirname "$0")/../resources/icons" && pwd)"
for size in 16 32 48 64 128; do
    convert "$icons/pocopoco-$size.png" -depth 8 "RGBA:$icons/pocopoco-$size.rgba"
done
