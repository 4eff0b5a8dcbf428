#!/usr/bin/env bash
# Start-up time of the program against a bare Qt main window.
#
# Builds the bare window (startup_bare.cpp), makes a small installation with
# the content builder, then starts each program several times, alternating,
# under one Xvfb display with openbox. A start is timed from the launch to the
# moment the window manager maps the program's first window (seen as a
# MapNotify on the root window). Prints both medians and their ratio, and the
# median of the ratios of adjacent starts.
#
# Usage: bench/startup.sh [build-folder] [runs]   (default: build, 9)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-9}

if [[ -z "${PENWICK_BENCH_DISPLAY:-}" ]]; then
  export PENWICK_BENCH_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$runs"
fi

work=$(mktemp -d)
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
sleep 0.5

# The bare window, built the way the program is (same compiler, -O2).
flags=$(pkg-config --cflags --libs Qt6Widgets)
g++ -std=c++20 -O2 -fPIC "$here/startup_bare.cpp" -o "$work/bare" $flags

# The program in a folder of its own (its settings file goes beside it) with
# an installation of eight tiny videos.
mkdir -p "$work/bin" "$work/data"
cp "$build/penwick" "$work/bin/penwick"
printf 'video' >"$work/video.bin"
args=()
for n in 1 2 3 4 5 6 7 8; do args+=("$work/video.bin" "Title $n"); done
"$build/tools/contentbuilder/penwick-content" "$work/data/Penwick" "${args[@]}" >/dev/null

python3 - "$work/bare" "$work/bin/penwick" "$work/data" "$runs" <<'PY'
import os, queue, signal, statistics, subprocess, sys, threading, time

bare, program, data, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
events = queue.Queue()
xev = subprocess.Popen(['stdbuf', '-oL', 'xev', '-root', '-event', 'substructure'],
                       stdout=subprocess.PIPE, text=True, bufsize=1)

def reader():
    for line in xev.stdout:
        if line.startswith('MapNotify'):
            events.put(time.monotonic())

threading.Thread(target=reader, daemon=True).start()
time.sleep(0.5)

def start(command, env):
    while not events.empty():
        events.get_nowait()
    begin = time.monotonic()
    process = subprocess.Popen([command], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        mapped = events.get(timeout=30)
    except queue.Empty:
        process.kill()
        sys.exit(f'{command}: no window within 30 s')
    time.sleep(0.3)
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    time.sleep(0.2)
    return mapped - begin

env = dict(os.environ, PENWICK_COMMON_APPDATA=data, LC_ALL='C.UTF-8')
start(bare, env)  # warms the file cache for both
start(program, env)
times = {'bare': [], 'penwick': []}
for _ in range(runs):
    times['bare'].append(start(bare, env))
    times['penwick'].append(start(program, env))
xev.kill()
medians = {name: statistics.median(values) for name, values in times.items()}
for name, values in times.items():
    print(f'{name:8} median {medians[name] * 1000:7.1f} ms   runs: '
          + ' '.join(f'{v * 1000:.0f}' for v in values))
print(f'ratio    {medians["penwick"] / medians["bare"]:.2f}   (of the medians)')
# Each penwick start follows a bare one: the median of these pairs' ratios
# is steadier on a machine whose load changes during the runs.
pairs = [p / b for b, p in zip(times['bare'], times['penwick'])]
print(f'pairs    {statistics.median(pairs):.2f}   (median of the ratios of adjacent starts)')
PY
