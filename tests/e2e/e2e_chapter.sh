#!/usr/bin/env bash
# Plays chapter 1 of the demo content in a copy of the program and checks from
# two screenshots of the window at least a second apart that the picture
# changes, the elapsed-time label counts up, the seek bar's thumb moves and the
# status pane names the chapter; then closes the window: exit code 0, no
# chapter file left.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin "$@"
e2e_install_demo
temp="$work/data/Penwick/Temp"

LC_ALL=C.UTF-8 PENWICK_AUDIO_OUTPUT=null PENWICK_COMMON_APPDATA="$work/data" \
  "$work/bin/penwick" &
pid=$!
e2e_track "$pid"
win=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "main window did not appear"
sleep 0.5

# The window's layout as designed on a first run: 944 x 616, the side panel
# 274 wide on the left, the status bar 22 high at the bottom and the chapter
# frame's control row of 48 above it.
read -r width height < <(xdotool getwindowgeometry "$win" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
frame_x=273
row_y=$((height - 22 - 48))

# Text of a region of a window screenshot, read by OCR (one thread: tesseract's
# threads crawl on a busy machine).
read_text() { # png geometry
  convert "$1" -crop "$2" +repage -resize 400% -colorspace gray "$work/ocr.png" &&
    OMP_THREAD_LIMIT=1 tesseract "$work/ocr.png" - --psm 7 2>/dev/null | tr -s ' ' | head -n 1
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
for ((i = 0; i < 100; i++)); do
  ls "$temp"/*.pnk >/dev/null 2>&1 && break
  sleep 0.1
done
ls "$temp"/*.pnk >/dev/null 2>&1 || e2e_fail "no chapter file was written"

# Shots of the window for a while, each with the milliseconds since the first;
# they are read afterwards, so that reading (slow on a busy machine) takes
# nothing of the chapter's five seconds.
shots=()
times=()
t0=$(date +%s%N)
for ((i = 0; i < 60; i++)); do
  now=$((($(date +%s%N) - t0) / 1000000))
  ((now > 10000)) && break
  import -window "$win" "$work/shot$i.png" || e2e_fail "screenshot failed"
  shots+=("$work/shot$i.png")
  times+=("$now")
  sleep 0.2
done
((${#shots[@]} >= 2)) || e2e_fail "too few screenshots"

# The first shot that shows an elapsed time (the label reads "time 1" until
# the player's first progress) and chapter 1 in the status pane, and a later
# one at least a second after it, still of chapter 1, with a later time.
first=-1
second=-1
for ((i = 0; i < ${#shots[@]} && second < 0; i++)); do
  elapsed1=$(seconds "$(read_text "${shots[i]}" "$label_box")")
  ((elapsed1 >= 0)) || continue
  status=$(read_text "${shots[i]}" "$status_box")
  [[ "$status" == "Chapter 1: Introduction" ]] || continue
  first=$i
  for ((j = i + 1; j < ${#shots[@]}; j++)); do
    ((times[j] - times[i] >= 1000)) || continue
    elapsed2=$(seconds "$(read_text "${shots[j]}" "$label_box")")
    [[ "$(read_text "${shots[j]}" "$status_box")" == "Chapter 1: Introduction" ]] || break
    if ((elapsed2 > elapsed1)); then
      second=$j
      break
    fi
  done
done
((first >= 0)) || e2e_fail "no shot shows chapter 1 in the status pane with an elapsed time (last status read: \"${status:-}\")"
((second >= 0)) || e2e_fail "the elapsed time of chapter 1 did not count in the shots after a second"
shot1=${shots[first]}
shot2=${shots[second]}
cp "$shot1" "$shot2" "${E2E_SHOTS:-$work}/" 2>/dev/null

picture_box="$((width - frame_x))x$((row_y - 40))+$frame_x+20"
changed=$(differ "$shot1" "$shot2" "$picture_box")
((changed > 1000)) || e2e_fail "the picture did not change ($changed pixels)"

bar_box="$((width - frame_x - 44 - 44 - 180))x48+$((frame_x + 44))+$row_y"
moved=$(differ "$shot1" "$shot2" "$bar_box")
((moved > 20)) || e2e_fail "the seek bar's thumb did not move ($moved pixels)"

wmctrl -i -c "$win" || e2e_fail "wmctrl could not close the window"
e2e_wait_exit "$pid" 30 || e2e_fail "program did not end after its window was closed"
[[ $E2E_EXIT -eq 0 ]] || e2e_fail "exit code $E2E_EXIT"
left=$(find "$temp" -maxdepth 1 -name '*.pnk' | wc -l)
[[ $left -eq 0 ]] || e2e_fail "$left chapter files left in $temp"
echo "e2e_chapter: passed"
