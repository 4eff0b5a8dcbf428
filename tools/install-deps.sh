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
# windows and reports, ffmpeg for the demonstration videos, and xdg-open
# (xdg-utils), which opens the web pages in the user's browser and says when
# it cannot.
run_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins
  libgl-dev
  libsqlite3-dev
  libssl-dev
  libmpv-dev
  fonts-wine fonts-liberation
  ffmpeg
  xdg-utils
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
  locales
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

# A float-settings test runs under a German locale, whose decimal point is a
# comma; for the tests it is generated where it is missing.
if [[ "${1:-}" != --run ]] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
