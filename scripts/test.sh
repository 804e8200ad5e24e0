#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELLIMOR_SANITIZE=ON >/dev/null
cmake --build build/debug
cd build/debug
ctest --output-on-failure -j "$(nproc)" "$@"
