#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer (clang, address and undefined-behaviour sanitizers) and runs
# each for a bounded time:
#   save_reader     the save-file and settings readers
#   content_reader  the readers of scenes, templates and data assets, of headless input scripts and of
#                   replays
#
#   fuzz/run.sh                 60 seconds each
#   FUZZ_SECONDS=600 fuzz/run.sh
#   fuzz/run.sh content_reader  one target only
#
# Seeds: the save reader starts from the documents in fuzz/seeds, plus any save and settings files in
# PELLIMOR_SEED_DIR (for example a player's data directory); the content reader from the shipped scenes,
# templates, data assets and the test scripts. New interesting inputs collect in build/fuzz/<target>/corpus
# and are used again next time. Exits non-zero when a fuzzer finds a crash; the input is left in
# build/fuzz/<target>.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${FUZZ_OUT:-$ROOT/build/fuzz}"
SECONDS_TOTAL="${FUZZ_SECONDS:-60}"
CXX="${FUZZ_CXX:-clang++}"
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(save_reader content_reader)

build_and_run() {
  local name="$1"; shift
  local dir="$OUT/$name"
  mkdir -p "$dir/corpus" "$dir/seeds"
  echo "fuzz: building $dir/${name}_fuzz"
  "$CXX" -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$ROOT/src" "$@" -o "$dir/${name}_fuzz"
  echo "fuzz: running $name for ${SECONDS_TOTAL}s"
  (cd "$dir" && "./${name}_fuzz" -max_total_time="$SECONDS_TOTAL" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 corpus seeds)
}

for target in "${TARGETS[@]}"; do
  case "$target" in
    save_reader)
      rm -rf "$OUT/save_reader/seeds"; mkdir -p "$OUT/save_reader/seeds"
      cp "$ROOT"/fuzz/seeds/* "$OUT/save_reader/seeds/"
      if [ -n "${PELLIMOR_SEED_DIR:-}" ] && [ -d "$PELLIMOR_SEED_DIR" ]; then
        find "$PELLIMOR_SEED_DIR" -maxdepth 1 \( -name 'save*.json' -o -name 'settings.json' \) |
          while read -r f; do cp "$f" "$OUT/save_reader/seeds/seed-$(basename "$f")"; done
      fi
      build_and_run save_reader \
        "$ROOT/src/core/json.cpp" "$ROOT/src/core/log.cpp" "$ROOT/src/core/storage.cpp" \
        "$ROOT/src/progress/level_save.cpp" "$ROOT/src/progress/settings.cpp" "$ROOT/fuzz/save_reader_fuzz.cpp"
      ;;
    content_reader)
      rm -rf "$OUT/content_reader/seeds"; mkdir -p "$OUT/content_reader/seeds"
      find "$ROOT/assets" \( -name '*.scene' -o -name '*.template' -o -name '*.asset' \) -size -64k |
        while read -r f; do cp "$f" "$OUT/content_reader/seeds/$(echo "${f#"$ROOT"/assets/}" | tr / _)"; done
      cp "$ROOT"/tests/content/scripts/*.input "$OUT/content_reader/seeds/"
      cp "$ROOT"/fuzz/replay-seeds/*.replay "$OUT/content_reader/seeds/"
      build_and_run content_reader \
        "$ROOT/src/core/data_parser.cpp" "$ROOT/src/core/input/input_script.cpp" "$ROOT/src/core/input/action.cpp" \
        "$ROOT/src/core/input/replay_file.cpp" "$ROOT/src/core/input/key.cpp" \
        "$ROOT/src/core/storage.cpp" "$ROOT/src/core/log.cpp" \
        "$ROOT/fuzz/content_reader_fuzz.cpp"
      ;;
    *) echo "fuzz: unknown target '$target' (save_reader, content_reader)" >&2; exit 2 ;;
  esac
done
