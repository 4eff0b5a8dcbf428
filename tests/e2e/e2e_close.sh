#!/usr/bin/env bash
# Starts a copy of the program in a fresh folder with a fresh data folder,
# closes the main window through the window manager and checks the exit code
# and the settings file written beside the copy.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin "$@"
e2e_install_data

# The C locale fixes the decimal separator of the stored rate.
LC_ALL=C.UTF-8 PENWICK_COMMON_APPDATA="$work/data" "$work/bin/penwick" &
pid=$!
e2e_track "$pid"
win=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "main window did not appear"
sleep 0.5
wmctrl -i -c "$win" || e2e_fail "wmctrl could not close the window"
e2e_wait_exit "$pid" 30 || e2e_fail "program did not end after its window was closed"
[[ $E2E_EXIT -eq 0 ]] || e2e_fail "exit code $E2E_EXIT"

ini="$work/bin/penwick.ini"
[[ -f "$ini" ]] || e2e_fail "no settings file beside the program"

# A first run writes the four sections in the order of the close, each with
# its keys in order and, apart from the window's placement, the values read at
# start-up (the designed ones).
sections=$(grep -a '^\[' "$ini" | tr -d '\r' | tr '\n' ' ')
expected="[MainForm] [102070] [MinimumPaymentCalculator] [MainFormFlags] "
[[ "$sections" == "$expected" ]] || e2e_fail "sections are: $sections, expected: $expected"
python3 - "$ini" <<'PY' || e2e_fail "the first run's settings are not the designed ones"
import sys
sections = {}
for line in open(sys.argv[1], 'rb').read().decode('cp1252').split('\r\n'):
    if line.startswith('['):
        current = sections.setdefault(line[1:-1], [])
    elif line:
        current.append(tuple(line.split('=', 1)))
keys = [k for k, _ in sections['MainForm']]
assert keys == ['Maximized', 'Left', 'Top', 'Right', 'Bottom', 'Saved'], keys
assert dict(sections['MainForm'])['Saved'] == '1', sections['MainForm']
expected = {
    '102070': [('Height', '800'), ('Width', '914'), ('Left', '10'), ('Top', '10')],
    'MinimumPaymentCalculator': [
        ('edtBalance.Value', '2100'), ('trkBalance.Position', '21'),
        ('edtAPR.Value', '17.9'), ('trkAPR.Position', '1790'),
        ('edtMinPmtPct.Value', '2.5'), ('trkMinPmtPct.Position', '25'),
        ('rgpExtraMoney.ItemIndex', '0'), ('cbxConstantPayment.Checked', 'False'),
        ('lblPPHeight.Tag', '800'), ('lblPPLeft.Tag', '10'), ('lblPPTop.Tag', '10'),
        ('lblPPWidth.Tag', '914')],
    'MainFormFlags': [
        ('mnuToolbar.Checked', 'True'), ('tbarMain.Visible', 'True'),
        ('mnuSidePanel.Checked', 'True'), ('pnlSidePanel.Visible', 'True'),
        ('grpChapters.Opened', 'True'), ('mnuLoopChapter.Checked', 'True'),
        ('grpResources.Opened', 'True'), ('pnlSidePanel.Width', '274')],
}
for name, pairs in expected.items():
    assert sections[name] == pairs, (name, sections[name])
PY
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
