#!/usr/bin/env bash
# Builds the fuzz target for the save-file and settings readers with libFuzzer (clang, address and
# undefined-behaviour sanitizers) and runs it for a bounded time.
#
#   fuzz/run.sh                 60 seconds
#   FUZZ_SECONDS=600 fuzz/run.sh
#
# Seeds: the documents in fuzz/seeds, plus any save and settings files in PELLIMOR_SEED_DIR (for
# example a player's data directory). New interesting inputs collect in build/fuzz/corpus and are used
# again next time. Exits non-zero when the fuzzer finds a crash; the input is left in build/fuzz.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${FUZZ_OUT:-$ROOT/build/fuzz}"
SECONDS_TOTAL="${FUZZ_SECONDS:-60}"
CXX="${FUZZ_CXX:-clang++}"

mkdir -p "$OUT/corpus" "$OUT/seeds"
cp "$ROOT"/fuzz/seeds/* "$OUT/seeds/"
if [ -n "${PELLIMOR_SEED_DIR:-}" ] && [ -d "$PELLIMOR_SEED_DIR" ]; then
  find "$PELLIMOR_SEED_DIR" -maxdepth 1 \( -name 'save*.json' -o -name 'settings.json' \) |
    while read -r f; do cp "$f" "$OUT/seeds/seed-$(basename "$f")"; done
fi

SOURCES=(
  "$ROOT/src/core/json.cpp"
  "$ROOT/src/core/log.cpp"
  "$ROOT/src/core/storage.cpp"
  "$ROOT/src/progress/level_save.cpp"
  "$ROOT/src/progress/settings.cpp"
  "$ROOT/fuzz/save_reader_fuzz.cpp"
)
echo "fuzz: building $OUT/save_reader_fuzz"
"$CXX" -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I"$ROOT/src" "${SOURCES[@]}" -o "$OUT/save_reader_fuzz"

echo "fuzz: running for ${SECONDS_TOTAL}s"
cd "$OUT"
./save_reader_fuzz -max_total_time="$SECONDS_TOTAL" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 corpus seeds
