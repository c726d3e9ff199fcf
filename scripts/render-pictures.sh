#!/usr/bin/env bash
# Renders the PNG pictures from their SVG sources in data/pictures/. The PNGs are committed, so
# building never needs this; run it after changing an SVG (needs rsvg-convert from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/pictures"

render() { # svg png width height
    rsvg-convert --width "$3" --height "$4" --output "$2" "$1"
}

render logo.svg logo.png 80 80
render transmitter.svg transmitter.png 100 160
for size in 16 22 24 32 48 64 128 256; do
    for icon in vantiro-programmer application-x-vantiro-configuration; do
        render "$icon.svg" "$icon-$size.png" "$size" "$size"
    done
done
