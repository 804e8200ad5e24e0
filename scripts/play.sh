#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLIMOR_TESTS=OFF -DPELLIMOR_BENCH=OFF >/dev/null
cmake --build build/release --target pellimor
exec build/release/pellimor "$@"
