#!/usr/bin/env bash
# Player benchmark: plays a 1280 x 720, 30 fps, 10 s clip in our display at
# 1280 x 720 (bench_player) and in the mpv command-line player at the same size
# (--vo=x11), in the same run under Xvfb, and prints the CPU time (user + system)
# of each and their ratio for each render mode. Target: ratio <= 1.5 for cubic
# and fast. Installs the mpv player when it is missing. PENWICK_BENCH_ROUNDS
# sets how many times each side runs (default 2; the lower CPU time counts).
# Usage: bench/player_cpu.sh [BUILD_DIR]   (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
program="$build/bench/bench_player"
[[ -x "$program" ]] || { echo "build bench_player first: $program" >&2; exit 2; }

if ! command -v mpv >/dev/null; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends mpv
fi

if [[ -z "${PENWICK_BENCH_DISPLAY:-}" ]]; then
  export PENWICK_BENCH_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip="$work/clip.mp4"
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=30:duration=10" \
  -c:v libx264 -pix_fmt yuv420p "$clip"

# Prints the CPU seconds (user + system) the command and its children used.
cpu_seconds() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{usage.ru_utime + usage.ru_stime:.2f}")
PY
}

export PENWICK_AUDIO_OUTPUT=null QT_QPA_PLATFORM=xcb
# Each side runs twice, alternating, and keeps its lower figure, so a burst of
# other work on the machine weighs less.
rounds=${PENWICK_BENCH_ROUNDS:-2}
lower() { python3 -c "print(min(float(x) for x in '$1'.split()))"; }
printf '%-6s %-14s %10s %10s %7s\n' mode scaler ours_cpu_s mpv_cpu_s ratio
for mode in super cubic fast; do
  case $mode in
    super) scaler=lanczos ;;
    cubic) scaler=bicubic ;;
    fast) scaler=fast-bilinear ;;
  esac
  ours_all="" theirs_all=""
  for ((round = 0; round < rounds; round++)); do
    ours_all+=" $(cpu_seconds "$program" "$clip" "$mode" 1280 720 30)"
    theirs_all+=" $(cpu_seconds mpv --no-config --really-quiet --vo=x11 --ao=null --hwdec=no \
      --geometry=1280x720 --autofit=1280x720 --sws-scaler="$scaler" --sws-allow-zimg=no "$clip")"
  done
  ours=$(lower "$ours_all")
  theirs=$(lower "$theirs_all")
  ratio=$(python3 -c "print(f'{$ours / $theirs:.2f}')")
  printf '%-6s %-14s %10s %10s %7s\n' "$mode" "$scaler" "$ours" "$theirs" "$ratio"
done
