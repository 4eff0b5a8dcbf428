#!/usr/bin/env bash
# Installs what building and running need, builds Penwick, makes the demo
# content when no installation is present, and starts the program.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/install-deps.sh" --run
build="$here/build"
# Configured once, without the tests; afterwards the build configures again
# by itself when a CMake file has changed.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPENWICK_BUILD_TESTS=OFF -DPENWICK_BUILD_BENCH=OFF
fi
cmake --build "$build" -j"$(nproc)" --target penwick penwick-content

# The common application-data folder: /var/lib unless PENWICK_COMMON_APPDATA
# says otherwise. An installed /var/lib/Penwick is used as it is; without one
# the program runs on demo content of its own.
if [[ -z "${PENWICK_COMMON_APPDATA:-}" && ! -d /var/lib/Penwick ]]; then
  export PENWICK_COMMON_APPDATA="$here/build/demo-data"
fi
if [[ -n "${PENWICK_COMMON_APPDATA:-}" && ! -d "$PENWICK_COMMON_APPDATA/Penwick" ]]; then
  mkdir -p "$PENWICK_COMMON_APPDATA"
  "$build/tools/contentbuilder/penwick-content" --demo "$PENWICK_COMMON_APPDATA/Penwick"
fi
exec "$build/penwick"
