#!/bin/sh
# Takes the README's screenshot of the main window, docs/main-window.png:
# builds the program, starts it on a virtual display with a settings file
# of its own and grabs the window.
set -eu
cd "$(dirname "$0")/.."

make build
BUILD=${BUILD:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the program, so that its settings file (beside it) starts
# fresh and the window opens at (100, 100) in the new look, as large as
# its lists need.
cp "$BUILD/app/kavalkado" "$work/kavalkado"

xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  "$1/kavalkado" &
  pid=$!
  sleep 4
  window=$(xdotool search --onlyvisible --name "^Kavalkado" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  "$2/docs/grabscreen" docs/main-window.png "$X" "$Y" "$WIDTH" "$HEIGHT"
  status=$?
  kill $pid
  exit $status
' sh "$work" "$BUILD"
echo "docs/main-window.png written"
