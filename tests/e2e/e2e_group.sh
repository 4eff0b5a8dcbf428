#!/usr/bin/env bash
# An installation made by root for a group, used by other users: members
# fetch chapters into the shared temporary folder and cannot remove each
# other's files; a user outside the group is told which group to join.
# Makes throw-away users and a group, and removes them at the end. Needs root
# (skipped with exit code 77 otherwise). Runs under an Xvfb display that
# every local user may use.
# Arguments: the built program, this folder, the build folder of the program.
set -uo pipefail
source "$2/lib.sh"
e2e_begin_as_root "make users and a group" "$@"
probe=${PENWICK_FETCH_PROBE:-}
[[ -x $probe ]] || e2e_fail "no fetch probe (PENWICK_FETCH_PROBE)"

tag=$$
group=pwk$tag
member=pwka$tag
other=pwkb$tag
outsider=pwkc$tag
work=$(mktemp -d)
e2e_on_exit 'rm -rf "$work"'
groupadd "$group" || e2e_fail "groupadd failed"
e2e_on_exit 'groupdel "$group" >/dev/null 2>&1'
e2e_add_user "$member" -G "$group"
e2e_add_user "$other" -G "$group"
e2e_add_user "$outsider"

# Everything on the way to the installation and the probe is open to all.
chmod 755 "$work"
mkdir -p "$work/data" "$work/home"
chmod 1777 "$work/home"
printf 'video' >"$work/video.bin"
# A copy of the probe where the users can run it, wherever the build lies.
cp "$probe" "$work/fetch_probe"
chmod 755 "$work/fetch_probe"
probe=$work/fetch_probe
args=()
for n in 1 2 3 4 5 6 7 8; do args+=("$work/video.bin" "Title $n"); done
"$build/tools/contentbuilder/penwick-content" --group "$group" "$work/data/Penwick" "${args[@]}" \
  >/dev/null || e2e_fail "the builder failed"

install=$work/data/Penwick
mode() { stat -c '%a %G' "$1"; }
[[ $(mode "$install/Penwick.key") == "640 $group" ]] || e2e_fail "key file: $(mode "$install/Penwick.key")"
[[ $(mode "$install/Temp") == "1770 $group" ]] || e2e_fail "Temp: $(mode "$install/Temp")"
[[ $(mode "$install") == "750 $group" ]] || e2e_fail "installation folder: $(mode "$install")"

# Runs the probe as a user, with the user's groups.
as_user() {
  local user=$1
  shift
  (cd "$work/home" && PENWICK_COMMON_APPDATA="$work/data" HOME="$work/home" \
    QT_QPA_PLATFORM=offscreen timeout 60 \
    setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups "$@")
}

out=$(as_user "$member" "$probe" 3 "$work/home/$member.ini") || e2e_fail "member could not fetch: $out"
[[ $out == *"title: Title 3"* ]] || e2e_fail "member fetched: $out"
[[ $out != *"start-up:"* ]] || e2e_fail "member got a start-up message: $out"
file=$(sed -n 's/^file: //p' <<<"$out")
[[ -f $file && $(stat -c %U "$file") == "$member" ]] || e2e_fail "no chapter file of the member: $file"
[[ $(cat "$file") == video ]] || e2e_fail "the chapter file does not hold the video"

out=$(as_user "$other" "$probe" 5 "$work/home/$other.ini") || e2e_fail "second member could not fetch: $out"
[[ $out == *"title: Title 5"* ]] || e2e_fail "second member fetched: $out"
# The sticky bit: a member cannot remove another member's chapter file.
as_user "$other" rm -f "$file" 2>/dev/null
[[ -f $file ]] || e2e_fail "a member removed another member's chapter file"

out=$(as_user "$outsider" "$probe" 3 "$work/home/$outsider.ini")
code=$?
[[ $code -eq 1 ]] || e2e_fail "the outsider's fetch ended with $code: $out"
for part in "start-up:" "fetch:" "Only members of the group \"$group\"" "usermod -aG $group $outsider"; do
  [[ $out == *"$part"* ]] || e2e_fail "the outsider's messages lack '$part': $out"
done
[[ $(grep -c "Only members" <<<"$out") -eq 2 ]] || e2e_fail "not one message each at start-up and fetch: $out"
[[ -z $(find "$install/Temp" -user "$outsider") ]] || e2e_fail "the outsider left a file"
echo "the outsider was told: $out"

# The program itself as a member: no message, the main window, exit code 0.
# As the outsider: one message first, then the main window all the same. Each
# runs a copy of its own, so its settings file can be written beside it.
window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null; }
run_program() {
  local user=$1 messages=$2 dir=$work/bin-$1 pid first main shown
  mkdir -p "$dir"
  cp "$program" "$dir/penwick"
  chown -R "$user" "$dir"
  PENWICK_COMMON_APPDATA="$work/data" HOME="$work/home" \
    setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups "$dir/penwick" &
  pid=$!
  e2e_track "$pid"
  first=$(e2e_wait_window '^Penwick$' 30) || e2e_fail "no window for $user"
  if [[ $messages -eq 1 ]]; then
    [[ $(window_type "$first") == *DIALOG* ]] || e2e_fail "no message first for $user"
    xdotool windowactivate --sync "$first" >/dev/null 2>&1
    xdotool key --clearmodifiers Return
    for ((i = 0; i < 300; i++)); do
      main=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$first" | head -n 1)
      [[ -n $main ]] && break
      sleep 0.1
    done
  else
    main=$first
  fi
  [[ -n $main && $(window_type "$main") != *DIALOG* ]] || e2e_fail "no main window for $user"
  sleep 1
  shown=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" | wc -l)
  [[ $shown -eq 0 ]] || e2e_fail "$shown more window(s) for $user"
  wmctrl -i -c "$main" || e2e_fail "wmctrl could not close the window of $user"
  e2e_wait_exit "$pid" 30 || e2e_fail "the program of $user did not end"
  [[ $E2E_EXIT -eq 0 ]] || e2e_fail "exit code $E2E_EXIT for $user"
  [[ -f "$dir/penwick.ini" ]] || e2e_fail "no settings file for $user"
}
run_program "$member" 0
run_program "$outsider" 1

# An installation made by root without a group stays root's alone, and a
# user is told so.
mkdir -p "$work/own"
"$build/tools/contentbuilder/penwick-content" "$work/own/Penwick" "${args[@]}" >/dev/null \
  || e2e_fail "the builder failed without a group"
# Owner-only throughout, whatever the umask: folders 0700, files 0600.
open=$(find "$work/own/Penwick" \( -type d ! -perm 700 \) -o \( -type f ! -perm 600 \))
[[ -z $open ]] || e2e_fail "not owner-only: $open"
out=$(cd "$work/home" && PENWICK_COMMON_APPDATA="$work/own" HOME="$work/home" QT_QPA_PLATFORM=offscreen \
  timeout 60 setpriv --reuid="$member" --regid="$(id -g "$member")" --init-groups \
  "$probe" 1 "$work/home/own.ini")
[[ $? -eq 1 && $out == *"installed for user \"root\" alone"* ]] || e2e_fail "the member was told: $out"
echo "e2e_group: passed"
