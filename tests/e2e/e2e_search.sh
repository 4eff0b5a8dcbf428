#!/usr/bin/env bash
# Searches the calculator's report preview as a user does: the "Print"
# button opens the preview, Ctrl+F opens the find bar, "185" is typed and
# Enter goes to the next match. The first match is the number of payments on
# the title page, the next one row 185 of the schedule, on page 6 (45 rows a
# page from page 2). The page box must say "6 of 6". Then the preview is
# closed and opened again: it must open where it was left.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin "$@"
e2e_install_data
pid=
# Ends the program too, however the run ends.
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$E2E_WORK"; kill $E2E_WM_PID 2>/dev/null' EXIT

LC_ALL=C.UTF-8 PENWICK_COMMON_APPDATA="$work/data" "$work/bin/penwick" &
pid=$!
main=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "main window did not appear"
sleep 1

click_main() {
  xdotool mousemove --window "$main" "$1" "$2" click 1 || e2e_fail "could not click at $1,$2"
}

# "x y width height" of a window's client area on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# The "page N of M" box of the preview's tool bar, read by OCR from the
# tool bar's strip: prints "N M".
page_box() {
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  import -window root "$work/shot.png" || return 1
  convert "$work/shot.png" -crop "420x40+$x+$y" +repage -resize 300% -colorspace gray \
    "$work/ocr.png" || return 1
  OMP_THREAD_LIMIT=1 tesseract "$work/ocr.png" - --psm 6 2>/dev/null |
    sed -nE 's/.*([0-9]+) ?[oO0][fF] ?([0-9]+).*/\1 \2/p' | head -n 1
}

wait_gone() {
  for ((i = 0; i < 200; i++)); do
    xwininfo -id "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name "$2" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

open_preview() {
  click_main 820 572
  e2e_wait_window '^Minimum Payment Calculator$' 30
}

# The calculator page, then its Print button.
click_main 102 337
sleep 1
preview=$(open_preview) || e2e_fail "preview did not open"
sleep 1.5
start=$(page_box "$preview")
[[ "$start" == "1 6" ]] || e2e_fail "the page box shows '$start' at the start, not 1 of 6"

xdotool key --window "$preview" ctrl+f || e2e_fail "could not press Ctrl+F"
sleep 0.5
xdotool type --delay 80 "185" || e2e_fail "could not type"
sleep 0.5
xdotool key Return || e2e_fail "could not press Enter"
found=
for ((i = 0; i < 10; i++)); do
  sleep 0.5
  found=$(page_box "$preview")
  [[ "$found" == "6 6" ]] && break
done
[[ "$found" == "6 6" ]] || e2e_fail "after the search the page box shows '$found', not 6 of 6"
left=$(geometry "$preview")

# Escape closes the find bar, a second one the preview.
xdotool key Escape
sleep 0.3
xdotool key Escape
wait_gone "$preview" '^Minimum Payment Calculator$' || e2e_fail "preview did not close"
sleep 0.5

preview=$(open_preview) || e2e_fail "preview did not open again"
sleep 1.5
again=$(geometry "$preview")
[[ "$again" == "$left" ]] || e2e_fail "opened again at $again, left at $left"
wmctrl -i -c "$preview" || e2e_fail "could not close the preview"
wait_gone "$preview" '^Minimum Payment Calculator$' || e2e_fail "preview did not close again"
sleep 0.5

wmctrl -i -c "$main" || e2e_fail "could not close the main window"
e2e_wait_exit "$pid" 30 || e2e_fail "program did not end after its window was closed"
pid=
[[ $E2E_EXIT -eq 0 ]] || e2e_fail "exit code $E2E_EXIT"
echo "e2e_search: passed"
