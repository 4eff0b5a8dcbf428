# Shared helpers of the end-to-end scripts. Each script runs under its own
# Xvfb display with openbox as the window manager, on a screen of
# $PENWICK_E2E_SCREEN (WIDTHxHEIGHT, 1024x768 unless set); every script
# passes on any screen of at least 1024 x 768. The tests' font configuration
# ($FONTCONFIG_FILE, set by CTest) holds for everything a script starts.
#
# Whatever a script starts in the background it hands to e2e_track, and what
# it must undo to e2e_on_exit: both run when the script ends, also when it
# fails or is interrupted, so no program, window manager or throw-away user
# outlives it.

E2E_PIDS=()
E2E_EXIT_STEPS=()

# Ends process(es) $@ when the script ends.
e2e_track() {
  E2E_PIDS+=("$@")
}

# Runs the command text $1 when the script ends (the last given runs first).
e2e_on_exit() {
  E2E_EXIT_STEPS+=("$1")
}

_e2e_end() {
  local code=$? pid i
  trap - EXIT
  for pid in "${E2E_PIDS[@]}"; do
    kill -TERM "$pid" 2>/dev/null
  done
  for pid in "${E2E_PIDS[@]}"; do
    for ((i = 0; i < 30; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  for ((i = ${#E2E_EXIT_STEPS[@]} - 1; i >= 0; i--)); do
    eval "${E2E_EXIT_STEPS[i]}"
  done
  exit "$code"
}
trap _e2e_end EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Re-executes the calling script under xvfb-run unless a display is set up,
# then starts openbox and waits until it manages the screen. Sets
# E2E_SCREEN_W and E2E_SCREEN_H to the screen's size.
# E2E_XVFB_OPTIONS adds options of the X server (e.g. -ac).
e2e_under_xvfb() {
  local i
  if [[ -z "${PENWICK_E2E_DISPLAY:-}" ]]; then
    export PENWICK_E2E_DISPLAY=1
    trap - EXIT
    exec xvfb-run -a -s "-screen 0 ${PENWICK_E2E_SCREEN:-1024x768}x24 ${E2E_XVFB_OPTIONS:-}" \
      bash "$0" "$@"
  fi
  openbox >/dev/null 2>&1 &
  E2E_WM_PID=$!
  e2e_track "$E2E_WM_PID"
  for ((i = 0; i < 50; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  sleep 0.2
  read -r E2E_SCREEN_W E2E_SCREEN_H < <(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
}

# The available area of the screen (without panels) as "x y width height".
e2e_work_area() {
  local area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | cut -d, -f1-4 | tr -d ',')
  echo "${area:-0 0 $E2E_SCREEN_W $E2E_SCREEN_H}"
}

# Waits up to $2 seconds for a visible window whose name matches $1; prints its id.
e2e_wait_window() {
  local pattern=$1 limit=${2:-20} id i
  for ((i = 0; i < limit * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end; sets E2E_EXIT to its code.
e2e_wait_exit() {
  local pid=$1 limit=${2:-20} i
  for ((i = 0; i < limit * 10; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      E2E_EXIT=$?
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  E2E_EXIT=137
  return 1
}

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Makes a fresh work folder ($E2E_WORK, removed on exit) holding a copy of
# the program as $E2E_WORK/bin/penwick.
e2e_copy_program() {
  E2E_WORK=$(mktemp -d)
  e2e_on_exit 'rm -rf "$E2E_WORK"'
  mkdir -p "$E2E_WORK/bin"
  cp "$1" "$E2E_WORK/bin/penwick"
}

# The usual start of a script: takes the arguments every script gets (the
# built program, the scripts' folder, the program's build folder) into
# $program, $here and $build, goes under Xvfb and makes the work folder
# $work holding a copy of the program.
e2e_begin() {
  program=$1
  here=$2
  build=$3
  e2e_under_xvfb "$@"
  e2e_copy_program "$program"
  work=$E2E_WORK
}

# The start of a script that runs the program as other users: takes the
# same arguments as e2e_begin after $1, which says what root is needed for.
# Skipped with exit code 77 unless run as root; the X server is open to
# every local user (-ac).
e2e_begin_as_root() {
  local reason=$1
  shift
  program=$1
  here=$2
  build=$3
  if [[ $(id -u) -ne 0 ]]; then
    echo "$(basename "$0" .sh): skipped, needs root to $reason"
    exit 77
  fi
  E2E_XVFB_OPTIONS=-ac e2e_under_xvfb "$@"
  e2e_share_font_configuration
}

# Puts a copy of the tests' font configuration ($FONTCONFIG_FILE) where every
# user can read it, wherever the source tree lies, and uses the copy from
# now on: a user who cannot read it would get no fonts at all.
e2e_share_font_configuration() {
  local shared
  [[ -n ${FONTCONFIG_FILE:-} ]] || return 0
  shared=$(mktemp -d)
  e2e_on_exit "rm -rf '$shared'"
  chmod 755 "$shared"
  install -m 644 "$FONTCONFIG_FILE" "$shared/fonts.conf" || e2e_fail "no font configuration at $FONTCONFIG_FILE"
  export FONTCONFIG_FILE=$shared/fonts.conf
}

# Makes the throw-away user $1 (no home, no login; further options of
# useradd after it), removed when the script ends.
e2e_add_user() {
  local user=$1
  shift
  useradd -M -N -s /usr/sbin/nologin "$@" "$user" || e2e_fail "useradd $user failed"
  e2e_on_exit "userdel $user >/dev/null 2>&1"
}

# Makes the demo installation (short real videos) in $work/data/Penwick, or
# fails the run.
e2e_install_demo() {
  local builder="$build/tools/contentbuilder/penwick-content"
  [[ -x "$builder" ]] || e2e_fail "content builder missing"
  mkdir -p "$work/data"
  "$builder" --demo "$work/data/Penwick" >/dev/null || e2e_fail "demo content could not be made"
}

# Makes the standard installation in $work/data/Penwick, or fails the run.
e2e_install_data() {
  mkdir -p "$work/data"
  e2e_make_install "$build" "$work/data/Penwick" || e2e_fail "content builder failed or missing"
}

# Makes a small installation in $2 with the content builder of build folder
# $1 (eight tiny stand-in videos). Fails when the builder is missing.
e2e_make_install() {
  local builder="$1/tools/contentbuilder/penwick-content" target=$2 args=()
  [[ -x "$builder" ]] || return 1
  mkdir -p "$(dirname "$target")"
  printf 'video' >"$E2E_WORK/video.bin"
  for n in 1 2 3 4 5 6 7 8; do args+=("$E2E_WORK/video.bin" "Title $n"); done
  "$builder" "$target" "${args[@]}" >/dev/null
}
