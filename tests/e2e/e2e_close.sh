#!/usr/bin/env bash
# Starts a copy of the program in a fresh folder with a fresh data folder,
# closes the main window through the window manager and checks the exit code
# and the settings file written beside the copy.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
program=$1
here=$2
build=$3
source "$here/lib.sh"
e2e_under_xvfb "$@"

e2e_copy_program "$program"
work=$E2E_WORK
mkdir -p "$work/data"
e2e_make_install "$build" "$work/data/Penwick" || e2e_fail "content builder failed or missing"

PENWICK_COMMON_APPDATA="$work/data" "$work/bin/penwick" &
pid=$!
win=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "main window did not appear"
sleep 0.5
wmctrl -i -c "$win" || e2e_fail "wmctrl could not close the window"
e2e_wait_exit "$pid" 30 || e2e_fail "program did not end after its window was closed"
[[ $E2E_EXIT -eq 0 ]] || e2e_fail "exit code $E2E_EXIT"

ini="$work/bin/penwick.ini"
[[ -f "$ini" ]] || e2e_fail "no settings file beside the program"

# Section order, CR LF line ends, one empty line after each section.
sections=$(grep -a '^\[' "$ini" | tr -d '\r' | tr '\n' ' ')
expected="[MainForm] [102070] "
[[ "$sections" == "$expected"* ]] || e2e_fail "sections are: $sections"
for later in "[MinimumPaymentCalculator]" "[MainFormFlags]"; do
  if grep -qaF "$later" "$ini"; then expected+="$later "; fi
done
[[ "$sections" == "$expected" ]] || e2e_fail "sections are: $sections, expected: $expected"
lf=$(tr -cd '\n' <"$ini" | wc -c)
crlf=$(grep -c $'\r$' "$ini")
[[ $lf -eq $crlf ]] || e2e_fail "not every line ends with CR LF ($crlf of $lf)"
python3 - "$ini" <<'PY' || e2e_fail "sections are not each followed by exactly one empty line"
import sys
text = open(sys.argv[1], 'rb').read().decode('cp1252')
blocks = text.split('\r\n\r\n')
assert text.endswith('\r\n\r\n'), 'file must end with an empty line'
assert blocks[-1] == '', 'trailing text after the last empty line'
for block in blocks[:-1]:
    lines = block.split('\r\n')
    assert lines[0].startswith('[') and lines[0].endswith(']'), lines[0]
    assert all(l and not l.startswith('[') for l in lines[1:]), block
PY
echo "e2e_close: passed"
