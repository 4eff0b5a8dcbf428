#!/usr/bin/env bash
# Installs the Debian 12 packages Penwick needs.
#   install-deps.sh          everything: build, run and test (tools/test.sh, CI)
#   install-deps.sh --run    only what building and running the program needs
#                            (tools/run.sh)
# Idempotent: packages already present are not fetched again.
set -euo pipefail

# Building and running the program and the content builder: the tool chain,
# Qt with its X11 platform plugin, SQLite, OpenSSL, libmpv (loaded at run
# time), Tahoma (Wine's fonts) and Arial's metric twin (Liberation) for the
# windows and reports, and ffmpeg for the demonstration videos.
run_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins
  libgl-dev
  libsqlite3-dev
  libssl-dev
  libmpv-dev
  fonts-wine fonts-liberation
  ffmpeg
)

# The tests and benchmarks on top: GoogleTest, Google Benchmark, an X server
# with a window manager and the tools the end-to-end runs drive and read it
# with, and the desktop entry's validator.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox xdotool wmctrl x11-utils
  imagemagick poppler-utils tesseract-ocr
  python3
  desktop-file-utils
)

packages=("${run_packages[@]}")
case "${1:-}" in
  --run) ;;
  "") packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: install-deps.sh [--run]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
