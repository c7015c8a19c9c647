#!/usr/bin/env bash
# Takes the README's pictures from the current build: a virtual display, a copy of the example
# study, the walk-through's steps, one PNG a window into docs/images/.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v Xvfb > /dev/null || apt-get install -y xvfb
cmake --build build -j "$(nproc)" --target readme-screenshots
WORK=$(mktemp -d)
XPID=
cleanup() { [ -n "$XPID" ] && kill "$XPID" 2> /dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
cp -r examples/roundabout "$WORK/"
DISPLAY_NUM=:${LP_SCREENSHOT_DISPLAY:-97}
Xvfb "$DISPLAY_NUM" -screen 0 1400x1000x24 -nolisten tcp &
XPID=$!
sleep 1
DISPLAY=$DISPLAY_NUM QT_QPA_PLATFORM=xcb ./build/bin/readme-screenshots "$WORK/roundabout" docs/images
