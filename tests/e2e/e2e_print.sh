#!/usr/bin/env bash
# Opens both printed reports through their previews, as a user does: the
# calculator's "Print" button and the "10-20-70 Budget" side-panel item. Each
# preview must open modal at its stored place and size; after it is moved and
# closed, the settings file holds the new place and the next opening shows the
# preview exactly there. No printer is installed: nothing may wait for one.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
source "$2/preview_lib.sh"
e2e_begin "$@"
e2e_install_data
ini="$work/bin/penwick.ini"
start_program

# The value of key $2 in section $1 of the settings file.
setting() {
  python3 - "$ini" "$1" "$2" <<'PY'
import sys
section = None
for line in open(sys.argv[1], 'rb').read().decode('cp1252').split('\r\n'):
    if line.startswith('['):
        section = line[1:-1]
    elif section == sys.argv[2] and line.startswith(sys.argv[3] + '='):
        print(line.split('=', 1)[1])
PY
}

# Opens a preview with the click at $2 $3, checks it is modal and where it
# opened, moves it sideways, closes it and opens it again: it
# must open where it was left. $1 is its caption; $4 checks the settings after the close.
check_preview() {
  local caption=$1 x=$2 y=$3 check_stored=$4 preview first moved state
  click_main "$x" "$y"
  preview=$(e2e_wait_window "^$caption\$" 30) || e2e_fail "$caption: preview did not open"
  sleep 1
  state=$(xprop -id "$preview" _NET_WM_STATE 2>/dev/null)
  [[ "$state" == *_NET_WM_STATE_MODAL* ]] || e2e_fail "$caption: preview is not modal ($state)"
  # The program asks for no minimize and no maximize button (Motif functions
  # 0x08 and 0x10); openbox keeps its buttons regardless, by its own policy.
  hints=$(xprop -id "$preview" _MOTIF_WM_HINTS 2>/dev/null | sed 's/.*= //')
  IFS=', ' read -r flags functions _ <<<"$hints"
  (((flags & 1) && !(functions & 0x18))) || e2e_fail "$caption: minimize or maximize allowed ($hints)"
  first=$(geometry "$preview")
  read -r fx fy fw fh <<<"$first"
  # Stored outer frame: 10,10, 914 x 800, fitted into the screen (it is at
  # least 1024 x 768); the client area lies just inside it.
  local sw sh top height
  read -r sw sh <<<"$(xdotool getdisplaygeometry)"
  height=$((sh < 800 ? sh : 800))
  top=$((sh >= 810 ? 10 : sh - height))
  ((fx >= 10 && fx <= 20 && fy >= top && fy <= top + 50)) ||
    e2e_fail "$caption: opened at $first on a screen of $sw x $sh"
  ((fw > 880 && fw <= 914 && fh > height - 60 && fh <= height)) ||
    e2e_fail "$caption: opened as $first on a screen of $sw x $sh"

  # Sideways, so the window still fits the screen and opens again as left.
  xdotool windowmove "$preview" 60 "$fy"
  sleep 1
  moved=$(geometry "$preview")
  [[ "$moved" != "$first" ]] || e2e_fail "$caption: the window manager did not move the preview"
  close_preview "$preview" "^$caption\$"
  $check_stored || e2e_fail "$caption: settings after the close: $(tr -d '\r' <"$ini")"
  check_reopens_where_left "$caption" "$x" "$y" "$moved"
}

calculator_stored() {
  local left top width height
  left=$(setting MinimumPaymentCalculator lblPPLeft.Tag)
  top=$(setting MinimumPaymentCalculator lblPPTop.Tag)
  width=$(setting MinimumPaymentCalculator lblPPWidth.Tag)
  height=$(setting MinimumPaymentCalculator lblPPHeight.Tag)
  [[ -n "$left" && -n "$top" && -n "$width" && -n "$height" ]] || return 1
  ((left > 40 && top >= 0 && width > 880 && height > 700))
}

budget_stored() {
  # "Left" holds the top edge and "Top" the left edge.
  local top_edge left_edge
  top_edge=$(setting 102070 Left)
  left_edge=$(setting 102070 Top)
  [[ -n "$top_edge" && -n "$left_edge" ]] || return 1
  ((left_edge > 40 && top_edge >= 0 && top_edge < left_edge))
}

# The calculator page, then its Print button.
click_main 102 337
sleep 1
check_preview "Minimum Payment Calculator" 820 572 calculator_stored
# The budget sheet from the side panel's "Additional Resources" group.
check_preview "10-20-70 Budget" 71 300 budget_stored

close_program
echo "e2e_print: passed"
