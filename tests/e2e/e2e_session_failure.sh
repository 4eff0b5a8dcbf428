#!/usr/bin/env bash
# Starts the program on an installation whose key file is gone, so the
# session cannot log in while the data module is created: one error message,
# then the main window as usual, and a normal close.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin "$@"
e2e_install_data
[[ -f "$work/data/Penwick/Penwick.key" ]] || e2e_fail "the installation has no key file"
rm "$work/data/Penwick/Penwick.key"

name_of() { xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p'; }
visible() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null; }

LC_ALL=C.UTF-8 PENWICK_COMMON_APPDATA="$work/data" "$work/bin/penwick" &
pid=$!
e2e_track "$pid"
# The application-level handler's box is titled with the executable's name.
box=$(e2e_wait_window '^penwick$' 30) || e2e_fail "no error message"
[[ "$(name_of "$box")" == penwick ]] || e2e_fail "first window is \"$(name_of "$box")\", not the message"
sleep 0.5
shown=$(visible | grep -vx "$box" | wc -l)
[[ $shown -eq 0 ]] || e2e_fail "$shown other window(s) shown with the message"
xdotool windowactivate --sync "$box" >/dev/null 2>&1
xdotool key --clearmodifiers Return

main=""
for ((i = 0; i < 300; i++)); do
  for id in $(visible); do
    [[ "$(name_of "$id")" == Penwick ]] && main=$id
  done
  [[ -n "$main" ]] && break
  sleep 0.1
done
[[ -n "$main" ]] || e2e_fail "the main window did not appear after the message"
sleep 1
others=$(visible | grep -vx "$main" | wc -l)
[[ $others -eq 0 ]] || e2e_fail "$others more window(s) beside the main window"

wmctrl -i -c "$main" || e2e_fail "wmctrl could not close the window"
e2e_wait_exit "$pid" 30 || e2e_fail "program did not end after its window was closed"
[[ $E2E_EXIT -eq 0 ]] || e2e_fail "exit code $E2E_EXIT"
echo "e2e_session_failure: passed"
