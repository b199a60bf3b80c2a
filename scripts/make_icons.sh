#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the application icon data/icons/hicolor/scalable/apps/org.keldra.Tavlen.svg
# into the PNG sizes of the hicolor theme (data/icons/hicolor/NxN/apps/). The PNGs
# are committed, so building needs no SVG renderer; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "rsvg-convert is missing: run scripts/setup.sh (package librsvg2-bin)." >&2
  exit 1
fi
svg=data/icons/hicolor/scalable/apps/org.keldra.Tavlen.svg
for size in 16 22 24 32 48 64 128 256 512; do
  folder=data/icons/hicolor/${size}x${size}/apps
  mkdir -p "$folder"
  rsvg-convert --width "$size" --height "$size" "$svg" -o "$folder/org.keldra.Tavlen.png"
done
echo "Icons rendered from $svg"
