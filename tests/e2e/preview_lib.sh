# Helpers of the end-to-end scripts that open report previews; sourced after
# lib.sh and e2e_begin, with the program's process id kept in $pid and the
# main window's id in $main.

# Starts the program on the standard installation and waits for its main
# window ($main); the program is ended too however the run ends.
start_program() {
  LC_ALL=C.UTF-8 PENWICK_COMMON_APPDATA="$work/data" "$work/bin/penwick" &
  pid=$!
  e2e_track "$pid"
  main=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "main window did not appear"
  sleep 1
}

# Clicks at a point of the main window's client area (a first run places the
# side panel and the calculator the same way every time).
click_main() {
  xdotool mousemove --window "$main" "$1" "$2" click 1 || e2e_fail "could not click at $1,$2"
}

# "x y width height" of a window's client area on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# Waits up to 20 s for window $1, named like $2, to be gone.
wait_gone() {
  for ((i = 0; i < 200; i++)); do
    xwininfo -id "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name "$2" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Closes preview window $1, named like $2, and waits until it is gone.
close_preview() {
  wmctrl -i -c "$1" || e2e_fail "$2: could not close the preview"
  wait_gone "$1" "$2" || e2e_fail "$2: preview did not close"
  sleep 0.5
}

# Opens the preview captioned $1 again with a click at $2 $3 of the main
# window, checks that its client area is at $4 ("x y width height"), where it
# was left, and closes it.
check_reopens_where_left() {
  local preview again
  click_main "$2" "$3"
  preview=$(e2e_wait_window "^$1\$" 30) || e2e_fail "$1: preview did not open again"
  sleep 1.5
  again=$(geometry "$preview")
  [[ "$again" == "$4" ]] || e2e_fail "$1: opened again at $again, left at $4"
  close_preview "$preview" "^$1\$"
}

# Closes the main window and checks that the program ends with exit code 0.
close_program() {
  wmctrl -i -c "$main" || e2e_fail "could not close the main window"
  e2e_wait_exit "$pid" 30 || e2e_fail "program did not end after its window was closed"
  pid=
  [[ $E2E_EXIT -eq 0 ]] || e2e_fail "exit code $E2E_EXIT"
}
