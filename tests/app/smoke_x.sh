#!/bin/bash
# The program as a user meets it: a copy of quibo in a folder of its own (its .quibo.ini
# points the file dialogs there) gets real keys through the X server: type, Ctrl+S into the
# Save dialog, then a second start opens the saved file, adds to it and saves again.
# Usage: smoke_x.sh QUIBO SCREENSHOT_FOLDER
set -u
quibo=$1
shots=$2
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "needs an X display and xdotool"
  exit 1
fi
dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  mkdir -p "$shots" && import -window root "$shots/smoke_x_failure.png" 2>/dev/null
  exit 1
}

cp "$quibo" "$dir/quibo"
printf '// test\r\nLASTDIR=%s\r\n' "$dir" > "$dir/.quibo.ini"

start() {
  (cd "$dir" && exec ./quibo "$@") &
  pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name "^Vellora 1.4.8 - " | head -1)
  [ -n "$win" ] || fail "no window"
  # Keys typed from here on wait in the window's queue: the program takes them in order.
  xdotool windowfocus --sync "$win"
}
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=
}

start
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 694 ] && [ "$HEIGHT" = 554 ] || fail "window is ${WIDTH}x$HEIGHT, not 694x554"
# Nothing is drawn with GL: no GL driver (nor the compiler a software one brings) is loaded.
gl=$(grep -E 'lib(GL|GLX|EGL|LLVM|gallium)[^/]*\.so|_dri\.so' "/proc/$pid/maps" | awk '{print $6}' | sort -u)
[ -z "$gl" ] || fail "GL libraries loaded at start: $gl"
xdotool type --delay 30 "Hello"
xdotool key ctrl+s
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "Save" | head -1)
[ -n "$dialog" ] || fail "no Save dialog"
sleep 1
xdotool type --delay 30 "out"
sleep 0.5
# Enter in the name field answers the dialog, as users expect.
xdotool key Return
for _ in $(seq 50); do [ -s "$dir/out.rtf" ] && break; sleep 0.1; done
[ -s "$dir/out.rtf" ] || fail "out.rtf not written"
grep -q "Hello" "$dir/out.rtf" || fail "out.rtf does not hold the typed text"
stop

start "$dir/out.rtf"
xdotool key ctrl+End
xdotool type --delay 30 " again"
xdotool key ctrl+s
for _ in $(seq 50); do grep -q "Hello again" "$dir/out.rtf" && break; sleep 0.1; done
mkdir -p "$shots" && import -window root "$shots/smoke_x.png" 2>/dev/null
grep -q "Hello again" "$dir/out.rtf" || fail "the reopened file was not saved with the new text"
stop
echo "smoke passed"
