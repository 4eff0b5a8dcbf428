# Shared helpers of the end-to-end scripts. Each script runs under its own
# Xvfb display with openbox as the window manager.

# Re-executes the calling script under xvfb-run unless a display is set up.
# E2E_XVFB_OPTIONS adds options of the X server (e.g. -ac).
e2e_under_xvfb() {
  if [[ -z "${PENWICK_E2E_DISPLAY:-}" ]]; then
    export PENWICK_E2E_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24 ${E2E_XVFB_OPTIONS:-}" bash "$0" "$@"
  fi
  openbox >/dev/null 2>&1 &
  E2E_WM_PID=$!
  sleep 0.5
}

# Waits up to $2 seconds for a visible window whose name matches $1; prints its id.
e2e_wait_window() {
  local pattern=$1 limit=${2:-20} id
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
  local pid=$1 limit=${2:-20}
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
  trap 'rm -rf "$E2E_WORK"; kill $E2E_WM_PID 2>/dev/null' EXIT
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
