#!/usr/bin/env bash
# Starts a copy of the program on data folders whose database engine cannot
# start (a folder setting that names a file) and checks that it ends with the "Application Error" box and exit
# code 1, shows no other window and writes no settings file.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin "$@"

# Case 1: the data folder's path names a file: the engine's configuration
# folder setting is broken (a missing folder is only a session failure). Case
# 2: an installation whose temporary-tables folder is a file (when the
# builder is built).
mkdir -p "$work/file"
printf 'not a folder' >"$work/file/Penwick"
cases=("$work/file")
if e2e_make_install "$build" "$work/tempfile/Penwick"; then
  rmdir "$work/tempfile/Penwick/Temp"
  printf 'not a folder' >"$work/tempfile/Penwick/Temp"
  cases+=("$work/tempfile")
fi

for data in "${cases[@]}"; do
  PENWICK_COMMON_APPDATA="$data" "$work/bin/penwick" &
  pid=$!
  e2e_track "$pid"
  box=$(e2e_wait_window '^Application Error$' 30) || e2e_fail "no Application Error box for $data"
  # The box is the only window the program shows, whatever its title.
  shown=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$box" | wc -l)
  [[ $shown -eq 0 ]] || e2e_fail "$shown other program window(s) shown for $data"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || e2e_fail "program ended before the box was answered for $data"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1
  xdotool key --clearmodifiers Return
  e2e_wait_exit "$pid" 30 || e2e_fail "program did not end after the box for $data"
  [[ $E2E_EXIT -eq 1 ]] || e2e_fail "exit code $E2E_EXIT for $data, expected 1"
  [[ ! -e "$work/bin/penwick.ini" ]] || e2e_fail "a settings file was written for $data"
  [[ ! -d "$data/Penwick/Temp" ]] || e2e_fail "start-up made a temporary folder"
done
echo "e2e_engine_failure: passed"
