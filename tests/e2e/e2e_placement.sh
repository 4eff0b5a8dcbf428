#!/usr/bin/env bash
# Starts the program from seeded "MainForm" placements and measures, under
# the window manager, where its frame and client area end up: a stored
# rectangle on the screen is restored as it is; one off every screen puts the
# frame's corner (title bar included) at 0,0; one larger than the screen is
# limited to it. Each run's close must write a placement that opens the same
# way again. Also checks the window carries the program's icon and that Qt
# reports no threading fault of the start-up workers.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin "$@"
e2e_install_data
ini="$work/bin/penwick.ini"
screen_w=1280
screen_h=1024

# Client geometry "x y w h" of window $1, from the X server.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# Frame extents "left right top bottom" the window manager put around $1.
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
}

# Starts the program on the settings in $ini, leaves the window's id in $win
# and the pid in $pid; waits until the window manager has framed it.
start() {
  LC_ALL=C.UTF-8 PENWICK_COMMON_APPDATA="$work/data" "$work/bin/penwick" 2>>"$work/stderr.log" &
  pid=$!
  win=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "$1: main window did not appear"
  for ((i = 0; i < 50; i++)); do
    [[ -n "$(frame_extents "$win")" ]] && break
    sleep 0.1
  done
  sleep 0.5
}

close() {
  wmctrl -i -c "$win" || e2e_fail "$1: wmctrl could not close the window"
  e2e_wait_exit "$pid" 30 || e2e_fail "$1: program did not end after its window was closed"
  [[ $E2E_EXIT -eq 0 ]] || e2e_fail "$1: exit code $E2E_EXIT"
}

stored() {
  tr -d '\r' <"$ini" | awk -F= -v key="$1" '/^\[/ {s=$0} s=="[MainForm]" && $1==key {print $2}'
}

seed() {
  printf '[MainForm]\r\nMaximized=0\r\nLeft=%s\r\nTop=%s\r\nRight=%s\r\nBottom=%s\r\nSaved=1\r\n\r\n' \
    "$@" >"$ini"
}

# name; stored left top right bottom; expected client corner ("frame" for the
# frame at 0,0) and size.
cases=(
  "on-screen|100 80 1100 780|100 80|1000 700"
  "off-monitor|5000 4000 6000 4700|frame|1000 700"
  "left-of-screen|-3000 200 -1900 900|frame|1100 700"
  "oversized|100 80 100000 100000|100 80|limit"
  "extreme|100 80 2147483647 2147483647|100 80|limit"
  "extreme-off-monitor|-2147483648 -2147483648 2147483647 2147483647|frame|limit"
)
first=1
for entry in "${cases[@]}"; do
  IFS='|' read -r name values corner size <<<"$entry"
  # shellcheck disable=SC2086
  seed $values
  start "$name"
  read -r x y w h <<<"$(client_geometry "$win")"
  read -r fl fr ft fb <<<"$(frame_extents "$win")"
  [[ -n "$ft" ]] || e2e_fail "$name: the window manager reported no frame"
  echo "$name: client $x,$y ${w}x$h, frame extents $fl $fr $ft $fb"

  if [[ $corner == frame ]]; then
    [[ $((x - fl)) -eq 0 && $((y - ft)) -eq 0 ]] ||
      e2e_fail "$name: frame corner at $((x - fl)),$((y - ft)), expected 0,0"
  else
    read -r ex ey <<<"$corner"
    [[ $x -eq $ex && $y -eq $ey ]] || e2e_fail "$name: client corner $x,$y, expected $ex,$ey"
  fi
  # The title bar is on the screen in every case.
  [[ $((y - ft)) -ge 0 && $((x - fl)) -ge 0 && $((y - ft)) -lt $screen_h ]] ||
    e2e_fail "$name: title bar off the screen"
  if [[ $size == limit ]]; then
    [[ $w -le $screen_w && $h -le $screen_h ]] ||
      e2e_fail "$name: client ${w}x$h larger than the ${screen_w}x$screen_h screen"
    [[ $w -ge 944 && $h -ge 600 ]] || e2e_fail "$name: client ${w}x$h below the designed size"
  else
    read -r ew eh <<<"$size"
    [[ $w -eq $ew && $h -eq $eh ]] || e2e_fail "$name: client ${w}x$h, expected ${ew}x$eh"
  fi
  if ((first)); then
    first=0
    [[ $(xprop -id "$win" _NET_WM_ICON | wc -c) -gt 1000 ]] || e2e_fail "the window has no icon"
  fi

  close "$name"
  # What the close wrote opens the window where it was.
  left=$(stored Left) top=$(stored Top) right=$(stored Right) bottom=$(stored Bottom)
  [[ $left -eq $x && $top -eq $y ]] ||
    e2e_fail "$name: stored corner $left,$top, the client was at $x,$y"
  [[ $((right - left)) -eq $w && $((bottom - top)) -eq $h ]] ||
    e2e_fail "$name: stored size $((right - left))x$((bottom - top)), the client was ${w}x$h"
  if [[ $corner == frame ]]; then
    # A second run from the stored placement keeps the frame at 0,0.
    start "$name again"
    read -r x2 y2 w2 h2 <<<"$(client_geometry "$win")"
    close "$name again"
    [[ "$x2 $y2 $w2 $h2" == "$x $y $w $h" ]] ||
      e2e_fail "$name: second run at $x2,$y2 ${w2}x$h2, first at $x,$y ${w}x$h"
  fi
done
# The start-up workers never take Qt's main thread, and every one ends in time.
if grep -E "not created in the main\(\) thread|Destroyed while thread" "$work/stderr.log"; then
  e2e_fail "Qt reported a threading fault during the runs"
fi
echo "e2e_placement: passed"
