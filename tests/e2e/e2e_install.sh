#!/usr/bin/env bash
# Installs the program as an administrator does (cmake --install into a
# temporary prefix) and runs the installed program as a throw-away user who
# cannot write beside it:
# - the installation holds both programs, a desktop entry that
#   desktop-file-validate accepts and the icon in each of its sizes;
# - the user's content installation, made with the installed builder under
#   umask 022, is the user's alone;
# - the installed program draws its windows exactly as the built one (the
#   same fonts), shows its main window, plays chapter 1, shows the
#   calculator and ends with exit code 0;
# - the user's settings go to ~/.config/Penwick/penwick.ini, start as a copy
#   of the shared file beside the program, which stays as it was, and place
#   the window at the next start;
# - the uninstall script removes every installed file.
# Makes a throw-away user and removes it at the end. Needs root (skipped with
# exit code 77 otherwise).
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin_as_root "install and make a user" "$@"

work=$(mktemp -d)
e2e_on_exit 'rm -rf "$work"'
chmod 755 "$work"
user=pwki$$
e2e_add_user "$user"
home=$work/home
mkdir -p "$home"
chown "$user" "$home"
chmod 700 "$home"

# "cmake --install" writes the build folder's install_manifest.txt; one of an
# earlier installation is put back afterwards.
manifest=$build/install_manifest.txt
if [[ -f $manifest ]]; then
  cp -p "$manifest" "$work/manifest.saved"
  e2e_on_exit 'mv -f "$work/manifest.saved" "$manifest"'
else
  e2e_on_exit 'rm -f "$manifest"'
fi

# --- The installation ---
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  e2e_fail "cmake --install failed: $(cat "$work/install.log")"
for tool in penwick penwick-content; do
  [[ -x $prefix/bin/$tool ]] || e2e_fail "no $tool in $prefix/bin"
done
desktop=$prefix/share/applications/penwick.desktop
desktop-file-validate "$desktop" || e2e_fail "desktop-file-validate refused the desktop entry"
grep -qx "Exec=\"$prefix/bin/penwick\"" "$desktop" || e2e_fail "the entry does not start the installed program: $(grep Exec "$desktop")"
grep -qx 'Name=Penwick' "$desktop" && grep -qx 'Categories=Education;Finance;' "$desktop" &&
  grep -qx 'Icon=penwick' "$desktop" || e2e_fail "desktop entry: $(cat "$desktop")"
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/penwick.png
  [[ $(identify -format '%wx%h' "$icon" 2>/dev/null) == "${size}x$size" ]] ||
    e2e_fail "no ${size}x$size icon at $icon"
done
# The shared settings file beside the installed program, as the administrator
# leaves it: root's, readable by all, writable by nobody else.
shared=$prefix/bin/penwick.ini
printf '[102070]\r\nHeight=777\r\n\r\n' >"$shared"
chmod 644 "$shared"
cp -p "$shared" "$work/shared.before"

# Runs a command as the user, in the user's home, with umask 022.
as_user() {
  (cd "$home" && umask 022 && env -u XDG_CONFIG_HOME HOME="$home" TMPDIR="$home" LC_ALL=C.UTF-8 \
    PENWICK_AUDIO_OUTPUT=null PENWICK_COMMON_APPDATA="$home/data" \
    setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups "$@")
}

# --- The user's content, made with the installed builder ---
as_user mkdir -p "$home/data"
as_user "$prefix/bin/penwick-content" --demo "$home/data/Penwick" >"$work/content.log" 2>&1 ||
  e2e_fail "the installed builder failed: $(cat "$work/content.log")"
open=$(find "$home/data/Penwick" \( -type d ! -perm 700 \) -o \( -type f ! -perm 600 \) -o ! -user "$user")
[[ -z $open ]] || e2e_fail "the user's installation is not the user's alone: $open"

# Client geometry "x y w h" of window $1.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null; }
# Text of a region of a screenshot, read by OCR.
read_text() { # png geometry
  convert "$1" -crop "$2" +repage -resize 400% -colorspace gray "$work/ocr.png" &&
    OMP_THREAD_LIMIT=1 tesseract "$work/ocr.png" - --psm 7 2>/dev/null | tr -s ' ' | head -n 1
}
# Starts a program ($@) in the background; leaves its pid in $pid and its
# main window in $win once the window manager has framed it.
start() {
  "$@" &
  pid=$!
  e2e_track "$pid"
  win=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "no main window from $*"
  [[ $(window_type "$win") != *DIALOG* ]] || e2e_fail "a message came first from $*"
  for ((i = 0; i < 50; i++)); do
    [[ -n $(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep '=') ]] && break
    sleep 0.1
  done
  sleep 1.5
}
close() {
  wmctrl -i -c "$win" || e2e_fail "$1: wmctrl could not close the window"
  e2e_wait_exit "$pid" 30 || e2e_fail "$1: the program did not end"
  [[ $E2E_EXIT -eq 0 ]] || e2e_fail "$1: exit code $E2E_EXIT"
}

# --- The built program first, for the look the installed one must match ---
mkdir -p "$work/built"
cp "$program" "$work/built/penwick"
start env HOME="$work" LC_ALL=C.UTF-8 PENWICK_COMMON_APPDATA="$home/data" "$work/built/penwick"
read -r _ _ bw bh <<<"$(client_geometry "$win")"
import -window "$win" "$work/built.png" || e2e_fail "screenshot failed"
close "the built program"

# --- The installed program, as the user ---
start as_user "$prefix/bin/penwick"
read -r x y w h <<<"$(client_geometry "$win")"
[[ "$w $h" == "$bw $bh" ]] || e2e_fail "the installed program's window is ${w}x$h, the built one's ${bw}x$bh"
import -window "$win" "$work/installed.png" || e2e_fail "screenshot failed"
# Menu, tool bar, side panel and status bar: the same text in the same fonts.
panel="274x$((h - 1))+0+0"
convert "$work/built.png" -crop "$panel" +repage "$work/a.png"
convert "$work/installed.png" -crop "$panel" +repage "$work/b.png"
differ=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1)
echo "side panel: $differ pixels differ from the built program's"
((differ < 50)) || e2e_fail "the installed program draws its side panel differently ($differ pixels)"
[[ $(xprop -id "$win" _NET_WM_ICON | wc -c) -gt 1000 ]] || e2e_fail "the window has no icon"

# Chapter 1 from the Chapters menu: a chapter file of the user's, a moving picture.
xdotool mousemove --window "$win" 30 10 click 1
sleep 0.5
xdotool key Down Return
temp=$home/data/Penwick/Temp
for ((i = 0; i < 100; i++)); do
  [[ -n $(find "$temp" -name '*.pnk' -user "$user" 2>/dev/null) ]] && break
  sleep 0.1
done
[[ -n $(find "$temp" -name '*.pnk' -user "$user") ]] || e2e_fail "no chapter file of the user's"
sleep 1
picture="$((w - 300))x$((h - 160))+290+40"
import -window "$win" "$work/play1.png"
sleep 1.5
import -window "$win" "$work/play2.png"
convert "$work/play1.png" -crop "$picture" +repage "$work/a.png"
convert "$work/play2.png" -crop "$picture" +repage "$work/b.png"
changed=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1)
((changed > 1000)) || e2e_fail "the chapter's picture did not change ($changed pixels)"
status=$(read_text "$work/play2.png" "$((w / 2))x22+$((w / 2))+$((h - 22))")
[[ $status == "Chapter 1: Introduction" ]] || e2e_fail "status pane while playing: \"$status\""

# The calculator from the side panel.
xdotool mousemove --window "$win" 102 337 click 1
sleep 1.5
import -window "$win" "$work/calculator.png"
status=$(read_text "$work/calculator.png" "$((w / 2))x22+$((w / 2))+$((h - 22))")
[[ $status == "Minimum Payment Calculator" ]] || e2e_fail "status pane on the calculator: \"$status\""
cp "$work/installed.png" "$work/play2.png" "$work/calculator.png" "${E2E_SHOTS:-$work}/" 2>/dev/null

close "the installed program"
[[ -z $(find "$temp" -name '*.pnk') ]] || e2e_fail "chapter files left in $temp"

# --- The user's own settings file ---
own=$home/.config/Penwick/penwick.ini
[[ -f $own && $(stat -c %U "$own") == "$user" ]] || e2e_fail "no settings file of the user's at $own"
[[ $(stat -c %a "$home/.config/Penwick") == 700 ]] || e2e_fail "the user's settings folder is not owner-only"
cmp -s "$shared" "$work/shared.before" || e2e_fail "the shared settings file was changed"
setting() { tr -d '\r' <"$own" | awk -F= -v s="[$1]" -v k="$2" '/^\[/ {c=$0} c==s && $1==k {print $2}'; }
[[ $(setting 102070 Height) == 777 ]] || e2e_fail "the user's file did not start as a copy of the shared one"
[[ $(setting MainForm Saved) == 1 ]] || e2e_fail "no window placement in the user's file"
left=$(setting MainForm Left) top=$(setting MainForm Top)
[[ "$left $top" == "$x $y" ]] || e2e_fail "stored corner $left,$top, the window was at $x,$y"

# The next start reads the user's file: the window opens where it was.
start as_user "$prefix/bin/penwick"
again=$(client_geometry "$win")
close "the second start"
[[ $again == "$x $y $w $h" ]] || e2e_fail "the second start opened at $again, the first at $x $y $w $h"

# --- Uninstalling ---
cmake -DPENWICK_MANIFEST="$manifest" -P "$here/../../desktop/Uninstall.cmake" >/dev/null ||
  e2e_fail "the uninstall script failed"
left_over=$(find "$prefix" -type f ! -path "$shared")
[[ -z $left_over ]] || e2e_fail "files left after the uninstall: $left_over"
echo "e2e_install: passed"
