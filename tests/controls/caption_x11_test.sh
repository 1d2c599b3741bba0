#!/bin/bash
# The caption bar under a real X server and window manager: a private
# Xvfb with openbox, the real pointer moved by xdotool. Drags on the
# caption and the frame, the buttons and a message box are tried as a
# user would. Everything started here is ended here.
#   caption_x11_test.sh <caption_x11_helper>
set -u
helper=$1
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps)"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; echo "--- helper output:"; cat "$work/out" 2>/dev/null; exit 1; }

# Waits up to $1 tenths of a second for the command that follows.
waitfor() {
  local tries=$1
  shift
  until "$@" >/dev/null 2>&1; do
    ((tries-- > 0)) || return 1
    sleep 0.1
  done
}

# A display number nobody uses, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
waitfor 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
# The window manager keeps its log and reads its settings here, not in
# the user's home.
export XDG_RUNTIME_DIR="$work" XDG_CACHE_HOME="$work" XDG_CONFIG_HOME="$work"
export QT_QPA_PLATFORM=xcb

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

"$helper" >"$work/out" 2>"$work/helper.log" &
helperpid=$!
pids+=($helperpid)
waitfor 100 grep -q shown "$work/out" || fail "helper did not show its window"
win=$(xdotool search --sync --onlyvisible --name '^Kaptionstest$' | head -n 1)
[ -n "$win" ] || fail "window not found"
sleep 0.5

geometry() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
}

# Presses at ($1, $2), drags by ($3, $4) in ten steps and releases. The
# pause after the first step lets the program hand the drag to the window
# manager.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 i
  xdotool mousemove "$x" "$y"
  sleep 0.3
  xdotool mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove "$((x + dx * i / 10))" "$((y + dy * i / 10))"
    if [ "$i" -eq 1 ]; then sleep 0.5; else sleep 0.05; fi
  done
  sleep 0.3
  xdotool mouseup 1
}

click() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
}

# Waits up to five seconds until the window's geometry meets condition $1.
expect() {
  local tries=50
  until geometry && eval "(( $1 ))"; do
    ((tries-- > 0)) || fail "$2: window at $X,$Y size ${WIDTH}x$HEIGHT"
    sleep 0.1
  done
}

# Button centres: close, maximise, minimise and roll-up sit 13, 28, 43
# and 58 pixels left of the right frame edge (4), 13 pixels wide, one
# pixel below the top frame.
button() { echo "$((X + WIDTH - 4 - $1 + 6)) $((Y + 4 + 1 + 6))"; }

geometry
x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"

# A caption drag moves the window. The move starts once the pointer has
# left the drag distance, so the window lags by the first step.
drag $((X + 200)) $((Y + 10)) 100 50
expect "X > x0 + 80 && X <= x0 + 104 && Y > y0 + 40 && Y <= y0 + 54" "caption drag"
x0=$X y0=$Y

# A drag on the bottom-right corner resizes it.
drag $((X + WIDTH - 2)) $((Y + HEIGHT - 2)) 60 40
expect "WIDTH >= w0 + 56 && WIDTH <= w0 + 64 && HEIGHT >= h0 + 36 && HEIGHT <= h0 + 44" "edge drag"
expect "X == x0 && Y == y0" "edge drag moved the window"
w0=$WIDTH h0=$HEIGHT

# Roll-up shrinks the window to its caption and back.
click $(button 58)
expect "HEIGHT == 26" "roll-up"
click $(button 58)
expect "HEIGHT == h0" "unroll"

# Maximise fills the screen; the same button restores.
click $(button 28)
expect "WIDTH >= 1000 && HEIGHT >= 740" "maximise"
click $(button 28)
expect "WIDTH == w0 && HEIGHT == h0" "restore"

# Minimise takes the window off the screen.
click $(button 43)
waitfor 30 sh -c "! xdotool search --onlyvisible --name '^Kaptionstest$'" || fail "minimise"
xdotool windowactivate --sync "$win" >/dev/null 2>&1
waitfor 30 xdotool search --onlyvisible --name '^Kaptionstest$' || fail "not shown again"
sleep 0.5

# A message box is frameless too, and a real click answers it.
xdotool windowactivate --sync "$win" >/dev/null 2>&1
xdotool key F2
waitfor 50 grep -q '^yes ' "$work/out" || fail "no message box"
grep -q '^box frameless=1 captions=1 frame=0,0,0,0$' "$work/out" || fail "message box not skinned"
read -r _ bx by < <(grep '^yes ' "$work/out")
click "$bx" "$by"
waitfor 30 grep -q '^answer 6$' "$work/out" || fail "message box did not answer Ja"

# The close button ends the program.
geometry
click $(button 13)
waitfor 50 grep -q '^closed$' "$work/out" || fail "close button"
wait "$helperpid"
status=$?
[ "$status" -eq 0 ] || fail "helper ended with $status"
echo "caption under X11: all passed"
