#!/usr/bin/env bash
# Starts a copy of the program with no content installed (an empty common
# data folder, then an installation without its temporary folder): one error
# message during start-up, then the main window as usual, and exit code 0 on
# close.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin "$@"

mkdir -p "$work/none"
cases=("$work/none")
if e2e_make_install "$build" "$work/notemp/Penwick"; then
  rmdir "$work/notemp/Penwick/Temp"
  cases+=("$work/notemp")
fi

for data in "${cases[@]}"; do
  rm -f "$work/bin/penwick.ini"
  PENWICK_COMMON_APPDATA="$data" "$work/bin/penwick" &
  pid=$!
  e2e_track "$pid"
  # The message comes before the main window exists, so the first window is
  # the message box (both carry the program's title).
  box=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "no message for $data"
  type=$(xprop -id "$box" _NET_WM_WINDOW_TYPE 2>/dev/null)
  [[ $type == *DIALOG* ]] || e2e_fail "the first window is not a message box for $data: $type"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1
  xdotool key --clearmodifiers Return
  main=""
  for ((i = 0; i < 300; i++)); do
    main=$(xdotool search --onlyvisible --name '^Penwick$' 2>/dev/null | grep -vx "$box" | head -n 1)
    [[ -n $main ]] && break
    sleep 0.1
  done
  [[ -n $main ]] || e2e_fail "the main window did not appear for $data"
  sleep 1
  # One message only: the main window is the only window left.
  shown=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" | wc -l)
  [[ $shown -eq 0 ]] || e2e_fail "$shown more window(s) besides the main window for $data"
  wmctrl -i -c "$main" || e2e_fail "wmctrl could not close the window"
  e2e_wait_exit "$pid" 30 || e2e_fail "program did not end after its window was closed"
  [[ $E2E_EXIT -eq 0 ]] || e2e_fail "exit code $E2E_EXIT for $data, expected 0"
  [[ ! -e "$data/Penwick/Temp" ]] || e2e_fail "start-up made the temporary folder"
done
echo "e2e_no_install: passed"
