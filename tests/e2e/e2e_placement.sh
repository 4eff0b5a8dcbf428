#!/usr/bin/env bash
# Starts the program from seeded "MainForm" placements and measures, under
# the window manager, where its frame and client area end up, relative to the
# screen's available area, so the run holds on any screen of at least
# 1024 x 768:
# - a window inside the area opens where it was stored;
# - a window that fits the area but lies partly outside it (right and bottom,
#   under the top edge, as wide as the area) is moved so its frame lies
#   inside, title bar first;
# - a stored corner off every screen puts the frame's corner at 0,0;
# - a window larger than the area, frame included (one stored on a larger
#   screen, 1100 x 750 at 300,150 on a 1024 x 768 one), is shrunk and moved
#   so that its frame fills the area, never below the minimum size.
# Every frame lies wholly on the screen.
# A close without a move by the user keeps the stored values; a move by the
# user is stored. Also checks the window carries the program's icon and that
# Qt reports no threading fault of the start-up workers.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin "$@"
e2e_install_data
ini="$work/bin/penwick.ini"
read -r ax ay aw ah <<<"$(e2e_work_area)"
echo "screen ${E2E_SCREEN_W}x$E2E_SCREEN_H, available area $ax,$ay ${aw}x$ah"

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
# and the pid in $pid; waits until the window manager has framed it and the
# program has placed it for the frame (the geometry holds still).
start() {
  local last="" now i
  LC_ALL=C.UTF-8 PENWICK_COMMON_APPDATA="$work/data" "$work/bin/penwick" 2>>"$work/stderr.log" &
  pid=$!
  e2e_track "$pid"
  win=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "$1: main window did not appear"
  for ((i = 0; i < 50; i++)); do
    [[ -n "$(frame_extents "$win")" ]] && break
    sleep 0.1
  done
  for ((i = 0; i < 20; i++)); do
    sleep 0.3
    now=$(client_geometry "$win")
    [[ $now == "$last" ]] && break
    last=$now
  done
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

# A size that fits every screen of at least 1024 x 768, above the minimum.
W=960
H=660
# name; stored left top right bottom; where the window must end up:
#   "at X Y" the client corner, "frame-origin" the frame's corner at 0,0,
#   "inside" the frame inside the area touching the edges named after it
#   (r, b, l, t); size "W H", either of which may be "fill" (the frame
#   as wide or as high as the area).
cases=(
  "on-screen|$((ax + 20)) $((ay + 40)) $((ax + 20 + W)) $((ay + 40 + H))|at $((ax + 20)) $((ay + 40))|$W $H"
  "partly-off|$((ax + aw - 300)) $((ay + ah - 200)) $((ax + aw - 300 + W)) $((ay + ah - 200 + H))|inside r b|$W $H"
  "under-top-edge|$((ax + 30)) $ay $((ax + 30 + W)) $((ay + H))|inside t|$W $H"
  "as-wide-as-the-area|$((ax + 101)) $((ay + 100)) $((ax + 101 + aw)) $((ay + 100 + ah - 68))|inside l r b|fill $((ah - 68))"
  "off-monitor|5000 4000 $((5000 + W)) $((4000 + H))|frame-origin|$W $H"
  "left-of-screen|-3000 200 $((-3000 + W)) $((200 + H))|frame-origin|$W $H"
  "larger-than-the-area|$((ax + 300)) $((ay + 150)) $((ax + 300 + aw + 76)) $((ay + 150 + ah - 18))|inside l r t b|fill fill"
  "oversized|$((ax + 100)) $((ay + 80)) 100000 100000|inside l r t b|fill fill"
  "extreme|$((ax + 100)) $((ay + 80)) 2147483647 2147483647|inside l r t b|fill fill"
  "extreme-off-monitor|-2147483648 -2147483648 2147483647 2147483647|frame-origin|fill fill"
)
first=1
for entry in "${cases[@]}"; do
  IFS='|' read -r name values where size <<<"$entry"
  # shellcheck disable=SC2086
  seed $values
  start "$name"
  read -r x y w h <<<"$(client_geometry "$win")"
  read -r fl fr ft fb <<<"$(frame_extents "$win")"
  [[ -n "$ft" ]] || e2e_fail "$name: the window manager reported no frame"
  echo "$name: client $x,$y ${w}x$h, frame extents $fl $fr $ft $fb"
  left=$((x - fl)) top=$((y - ft)) right=$((x + w + fr)) bottom=$((y + h + fb))

  case $where in
    at*)
      read -r _ ex ey <<<"$where"
      [[ $x -eq $ex && $y -eq $ey ]] || e2e_fail "$name: client corner $x,$y, expected $ex,$ey"
      ;;
    frame-origin)
      [[ $left -eq 0 && $top -eq 0 ]] || e2e_fail "$name: frame corner at $left,$top, expected 0,0"
      ;;
    inside*)
      ((left >= ax && top >= ay && right <= ax + aw && bottom <= ay + ah)) ||
        e2e_fail "$name: frame $left,$top to $right,$bottom not wholly inside the area"
      for edge in ${where#inside}; do
        case $edge in
          r) ((right == ax + aw)) || e2e_fail "$name: moved too far: right edge at $right" ;;
          b) ((bottom == ay + ah)) || e2e_fail "$name: moved too far: bottom edge at $bottom" ;;
          l) ((left == ax)) || e2e_fail "$name: left edge at $left, not at the area's" ;;
          t) ((top == ay)) || e2e_fail "$name: top edge at $top, not at the area's" ;;
        esac
      done
      ;;
  esac
  # The whole frame, close button and status bar included, is on the screen.
  ((left >= 0 && top >= 0 && right <= E2E_SCREEN_W && bottom <= E2E_SCREEN_H)) ||
    e2e_fail "$name: frame $left,$top to $right,$bottom off the ${E2E_SCREEN_W}x$E2E_SCREEN_H screen"
  ((w >= 944 && h >= 600)) || e2e_fail "$name: client ${w}x$h below the designed size"
  read -r ew eh <<<"$size"
  [[ $ew == fill ]] && ew=$((aw - fl - fr))
  [[ $eh == fill ]] && eh=$((ah - ft - fb))
  [[ $w -eq $ew && $h -eq $eh ]] || e2e_fail "$name: client ${w}x$h, expected ${ew}x$eh"
  if ((first)); then
    first=0
    [[ $(xprop -id "$win" _NET_WM_ICON | wc -c) -gt 1000 ]] || e2e_fail "the window has no icon"
  fi

  close "$name"
  # Nobody moved the window: what was stored stays, and opens it the same way.
  now="$(stored Left) $(stored Top) $(stored Right) $(stored Bottom)"
  [[ $now == "$values" ]] || e2e_fail "$name: the close stored $now, not the seeded $values"
  if [[ $where != at* ]]; then
    start "$name again"
    again=$(client_geometry "$win")
    close "$name again"
    [[ "$again" == "$x $y $w $h" ]] || e2e_fail "$name: second run at $again, first at $x $y $w $h"
  fi
done

# A move by the user is what the close stores.
seed "$((ax + 20))" "$((ay + 40))" "$((ax + 20 + W))" "$((ay + 40 + H))"
start "moved by the user"
xdotool windowmove "$win" "$((ax + 30))" "$((ay + 60))"
sleep 1
read -r x y w h <<<"$(client_geometry "$win")"
[[ "$x $y" != "$((ax + 20)) $((ay + 40))" ]] || e2e_fail "the window manager did not move the window"
close "moved by the user"
now="$(stored Left) $(stored Top) $(stored Right) $(stored Bottom)"
[[ $now == "$x $y $((x + w)) $((y + h))" ]] || e2e_fail "after a move the close stored $now, the client was at $x,$y ${w}x$h"

# The start-up workers never take Qt's main thread, and every one ends in time.
if grep -E "not created in the main\(\) thread|Destroyed while thread" "$work/stderr.log"; then
  e2e_fail "Qt reported a threading fault during the runs"
fi
echo "e2e_placement: passed"
