#!/usr/bin/env bash
# Ends the program with a termination signal, as a desktop logout, a system
# shutdown, Ctrl+C or a closed terminal does, and checks that it closes as
# when the user closes its main window, within 5 s, then ends by that signal
# (status 128 + its number):
# - SIGTERM, SIGINT and SIGHUP while a chapter plays, the window moved by the
#   user first: no chapter file stays in Temp, and the settings file holds
#   every section and the window's moved place;
# - SIGTERM with the Chapters menu open, and with the modal budget preview
#   open and moved by the user: the preview's own close stores its place;
# - SIGTERM while start-up shows an error message, before the main window
#   exists: the message goes and the program ends without writing anything.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
source "$2/preview_lib.sh"
e2e_begin "$@"
e2e_install_demo
temp="$work/data/Penwick/Temp"
ini="$work/bin/penwick.ini"
read -r ax ay _ _ <<<"$(e2e_work_area)"

# Starts the program on no settings; its main window's id in $main. A
# script's background job starts with SIGINT ignored, which the program
# keeps: it gets the default action here, as from a terminal.
start() {
  rm -f "$ini"
  LC_ALL=C.UTF-8 PENWICK_AUDIO_OUTPUT=null PENWICK_COMMON_APPDATA="$work/data" \
    env --default-signal=INT "$work/bin/penwick" 2>>"$work/stderr.log" &
  pid=$!
  e2e_track "$pid"
  main=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "$1: main window did not appear"
  sleep 1
}

chapter_files() {
  find "$temp" -maxdepth 1 -name '*.pnk' | wc -l
}

# Chapter 1 from the Chapters menu; waits for its chapter file.
play_chapter() {
  local i
  click_main 30 10
  sleep 0.5
  xdotool key Down Return
  for ((i = 0; i < 100; i++)); do
    (($(chapter_files) > 0)) && break
    sleep 0.1
  done
  (($(chapter_files) > 0)) || e2e_fail "$1: no chapter file was written"
  sleep 1
}

# Sends signal $2 and checks the program ends within 5 s, by that signal.
end_by() { # name signal
  local number started
  number=$(kill -l "$2")
  started=$(date +%s%N)
  kill -s "$2" "$pid" || e2e_fail "$1: could not send SIG$2"
  e2e_wait_exit "$pid" 5 || e2e_fail "$1: still running 5 s after SIG$2"
  echo "$1: ended $((($(date +%s%N) - started) / 1000000)) ms after SIG$2, status $E2E_EXIT"
  [[ $E2E_EXIT -eq $((128 + number)) ]] || e2e_fail "$1: status $E2E_EXIT, expected $((128 + number))"
}

# The value of key $2 in section $1 of the settings file.
setting() {
  tr -d '\r' <"$ini" | awk -F= -v section="[$1]" -v key="$2" \
    '/^\[/ {s=$0} s==section && $1==key {print $2}'
}

# The settings a close writes: all four sections (in the order of their
# first writes).
check_written() {
  local sections
  [[ -f "$ini" ]] || e2e_fail "$1: no settings file written"
  sections=$(grep -a '^\[' "$ini" | tr -d '\r' | LC_ALL=C sort | tr '\n' ' ')
  [[ "$sections" == "[102070] [MainFormFlags] [MainForm] [MinimumPaymentCalculator] " ]] ||
    e2e_fail "$1: sections written: $sections"
}

# Frame extents "left right top bottom" the window manager put around $1.
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
}

# While a chapter plays, the window moved by the user.
for signal in TERM INT HUP; do
  name="SIG$signal while a chapter plays"
  start "$name"
  play_chapter "$name"
  before=$(geometry "$main")
  xdotool windowmove "$main" "$((ax + 37))" "$((ay + 45))"
  sleep 1
  moved=$(geometry "$main")
  [[ "$moved" != "$before" ]] || e2e_fail "$name: the window manager did not move the window"
  end_by "$name" "$signal"
  (($(chapter_files) == 0)) || e2e_fail "$name: $(chapter_files) chapter file(s) left in Temp"
  check_written "$name"
  read -r x y w h <<<"$moved"
  stored="$(setting MainForm Left) $(setting MainForm Top) $(setting MainForm Right) $(setting MainForm Bottom)"
  [[ "$stored" == "$x $y $((x + w)) $((y + h))" ]] ||
    e2e_fail "$name: stored $stored, the window was at $x,$y ${w}x$h"
done

name="SIGTERM with a menu open"
start "$name"
click_main 30 10
sleep 0.5
end_by "$name" TERM
check_written "$name"

name="SIGTERM with the budget preview open"
start "$name"
click_main 71 300
preview=$(e2e_wait_window '^10-20-70 Budget$' 30) || e2e_fail "$name: preview did not open"
sleep 1.5
before=$(geometry "$preview")
read -r _ fy _ _ <<<"$before"
xdotool windowmove "$preview" 60 "$fy"
sleep 1
moved=$(geometry "$preview")
[[ "$moved" != "$before" ]] || e2e_fail "$name: the window manager did not move the preview"
read -r x y w h <<<"$moved"
read -r fl fr ft fb <<<"$(frame_extents "$preview")"
end_by "$name" TERM
check_written "$name"
# "Left" holds the top edge, "Top" the left edge; both of the outer frame.
stored="$(setting 102070 Top) $(setting 102070 Left) $(setting 102070 Width) $(setting 102070 Height)"
[[ "$stored" == "$((x - fl)) $((y - ft)) $((w + fl + fr)) $((h + ft + fb))" ]] ||
  e2e_fail "$name: stored $stored, the preview's frame was at $((x - fl)),$((y - ft))" \
    "$((w + fl + fr))x$((h + ft + fb))"

# A session that cannot log in shows its message while the data module is
# made, before the main window exists.
name="SIGTERM during start-up"
mv "$work/data/Penwick/Penwick.key" "$work/Penwick.key"
rm -f "$ini"
LC_ALL=C.UTF-8 PENWICK_COMMON_APPDATA="$work/data" "$work/bin/penwick" 2>>"$work/stderr.log" &
pid=$!
e2e_track "$pid"
e2e_wait_window '^penwick$' 30 >/dev/null || e2e_fail "$name: no error message"
sleep 0.5
end_by "$name" TERM
[[ ! -e "$ini" ]] || e2e_fail "$name: settings written: $(tr -d '\r' <"$ini")"
mv "$work/Penwick.key" "$work/data/Penwick/Penwick.key"

if grep -E "not created in the main\(\) thread|Destroyed while thread" "$work/stderr.log"; then
  e2e_fail "Qt reported a threading fault"
fi
echo "e2e_signal: passed"
