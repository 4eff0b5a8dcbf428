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
source "$2/preview_lib.sh"
e2e_begin "$@"
e2e_install_data
start_program

# The "page N of M" box of the preview's tool bar, read by OCR from the
# tool bar's strip: prints "N M".
page_box() {
  local x y w h variant image psm text
  read -r x y w h <<<"$(geometry "$1")"
  import -window root "$work/shot.png" || return 1
  convert "$work/shot.png" -crop "420x40+$x+$y" +repage -colorspace gray -filter Catrom \
    -resize 400% "$work/ocr.png" || return 1
  convert "$work/ocr.png" -threshold 50% "$work/ocr-bw.png" || return 1
  # The tool bar's small Tahoma and the arrows beside the box trip the
  # reader now and then: the first of a few readings that gives "N of M"
  # wins, a "1" read as "l" or "I" included.
  for variant in "ocr.png 6" "ocr-bw.png 6" "ocr.png 11" "ocr-bw.png 11"; do
    read -r image psm <<<"$variant"
    text=$(OMP_THREAD_LIMIT=1 tesseract "$work/$image" - --psm "$psm" 2>/dev/null | tr '\n' ' ' |
      sed -nE 's/^/ /; s/.*[^0-9lI]([0-9lI]+) ?[oO0][fF] ?([0-9lI]+).*/\1 \2/p' | tr 'lI' '11')
    if [[ -n "$text" ]]; then
      echo "$text"
      return 0
    fi
  done
}

# The calculator page, then its Print button.
click_main 102 337
sleep 1
click_main 820 572
preview=$(e2e_wait_window '^Minimum Payment Calculator$' 30) || e2e_fail "preview did not open"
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

check_reopens_where_left "Minimum Payment Calculator" 820 572 "$left"

close_program
echo "e2e_search: passed"
