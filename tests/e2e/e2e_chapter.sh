#!/usr/bin/env bash
# Plays chapter 1 of the demo content in a copy of the program and checks from
# two screenshots of the window a second apart that the picture changes, the
# elapsed-time label counts up, the seek bar's thumb moves and the status pane
# names the chapter; then closes the window: exit code 0, no chapter file left.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
program=$1
here=$2
build=$3
source "$here/lib.sh"
e2e_under_xvfb "$@"

e2e_copy_program "$program"
work=$E2E_WORK
builder="$build/tools/contentbuilder/penwick-content"
[[ -x "$builder" ]] || e2e_fail "content builder missing"
mkdir -p "$work/data"
"$builder" --demo "$work/data/Penwick" >/dev/null || e2e_fail "demo content could not be made"
temp="$work/data/Penwick/Temp"

LC_ALL=C.UTF-8 PENWICK_AUDIO_OUTPUT=null PENWICK_COMMON_APPDATA="$work/data" \
  "$work/bin/penwick" &
pid=$!
win=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "main window did not appear"
sleep 0.5

# The window's layout as designed on a first run: 944 x 616, the side panel
# 274 wide on the left, the status bar 22 high at the bottom and the chapter
# frame's control row of 48 above it.
read -r width height < <(xdotool getwindowgeometry "$win" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
frame_x=273
row_y=$((height - 22 - 48))

# Text of a region of a window screenshot, read by OCR.
read_text() { # png geometry
  convert "$1" -crop "$2" +repage -resize 400% -colorspace gray "$work/ocr.png" &&
    tesseract "$work/ocr.png" - --psm 7 2>/dev/null | tr -s ' ' | head -n 1
}
# Number of pixels that differ in a region of two screenshots.
differ() { # a.png b.png geometry
  convert "$1" -crop "$3" +repage "$work/a.png" &&
    convert "$2" -crop "$3" +repage "$work/b.png" &&
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}
seconds() { # text holding m:ss (the crop may add a stray mark of the seek bar)
  [[ $1 =~ (^|[^0-9])([0-9]+):([0-9][0-9])([^0-9]|$) ]] || { echo -1; return; }
  echo $((10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
}

# Chapter 1 from the Chapters menu.
xdotool mousemove --window "$win" 30 10 click 1
sleep 0.5
xdotool key Down Return
status_box="$((width / 2))x22+$((width / 2))+$((height - 22))"
label_box="44x48+$frame_x+$row_y"
# The first shot once the elapsed-time label shows a time (it reads "time 1"
# until the first progress of the player), the second a second later.
elapsed1=-1
for ((i = 0; i < 50 && elapsed1 < 0; i++)); do
  sleep 0.3
  import -window "$win" "$work/shot1.png" || e2e_fail "first screenshot failed"
  elapsed1=$(seconds "$(read_text "$work/shot1.png" "$label_box")")
done
((elapsed1 >= 0)) || e2e_fail "the elapsed-time label never showed a time"
ls "$temp"/*.pnk >/dev/null 2>&1 || e2e_fail "no chapter file was written"
sleep 1
import -window "$win" "$work/shot2.png" || e2e_fail "second screenshot failed"
cp "$work/shot1.png" "$work/shot2.png" "${E2E_SHOTS:-$work}/" 2>/dev/null

status=$(read_text "$work/shot2.png" "$status_box")
[[ "$status" == "Chapter 1: Introduction" ]] || e2e_fail "status pane reads \"$status\""

picture_box="$((width - frame_x))x$((row_y - 40))+$frame_x+20"
changed=$(differ "$work/shot1.png" "$work/shot2.png" "$picture_box")
((changed > 1000)) || e2e_fail "the picture did not change ($changed pixels)"

elapsed2=$(seconds "$(read_text "$work/shot2.png" "$label_box")")
((elapsed1 >= 0 && elapsed2 > elapsed1)) ||
  e2e_fail "elapsed time did not count: $elapsed1 then $elapsed2 seconds"

bar_box="$((width - frame_x - 44 - 44 - 180))x48+$((frame_x + 44))+$row_y"
moved=$(differ "$work/shot1.png" "$work/shot2.png" "$bar_box")
((moved > 20)) || e2e_fail "the seek bar's thumb did not move ($moved pixels)"

wmctrl -i -c "$win" || e2e_fail "wmctrl could not close the window"
e2e_wait_exit "$pid" 30 || e2e_fail "program did not end after its window was closed"
[[ $E2E_EXIT -eq 0 ]] || e2e_fail "exit code $E2E_EXIT"
left=$(find "$temp" -maxdepth 1 -name '*.pnk' | wc -l)
[[ $left -eq 0 ]] || e2e_fail "$left chapter files left in $temp"
echo "e2e_chapter: passed"
