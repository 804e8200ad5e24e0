#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test through CTest, then runs the
# fuzz targets (the save and settings readers, the content and input-script readers) for a bounded time
# each (FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLIMOR_SANITIZE=ON >/dev/null
cmake --build build/debug
(cd build/debug && ctest --output-on-failure -j "$(nproc)" "$@")
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" fuzz/run.sh
