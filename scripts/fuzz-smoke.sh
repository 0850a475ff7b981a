#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each for a bounded time.
# Exits non-zero when a target crashes (libFuzzer leaves crash-* files in build-fuzz/fuzz-out).
# Usage: scripts/fuzz-smoke.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-20}
dir=build-fuzz
# The engine itself is instrumented too (coverage and sanitizers), not only the fuzz entry points.
cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DMIRAVEL_FUZZ=ON -DMIRAVEL_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
targets=()
for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"

out="$dir/fuzz-out"
mkdir -p "$out"
status=0
for t in "${targets[@]}"; do
  corpus="$out/corpus-$t"
  mkdir -p "$corpus"
  # Small seeds so the first seconds are spent inside the formats, not finding their headers.
  extra=()
  rss=2048
  if [ "$t" = fuzz_value_codec ]; then
    # Decoding may take a fixed multiple of its input (the target checks its peak): inputs up
    # to 64 KiB must fit well inside these, and amplified ones cannot.
    rss=768
    extra=(-max_len=65536 -malloc_limit_mb=64)
    printf '\x01\x00' >"$corpus/seed-nil"
    printf '\x01\x05\x02\x00\x00\x00hi' >"$corpus/seed-string"
    printf '\x01\x09\x01\x00\x00\x00\x01\x00\x00\x00k\x08\x01\x00\x00\x00\x03\x07\x00\x00\x00\x00\x00\x00\x00' \
      >"$corpus/seed-dict"
    # 200 arrays nested, each claiming every byte left, in 4 KiB.
    {
      printf '\x01'
      for i in $(seq 0 199); do
        left=$((4096 - 1 - 5 * i - 5))
        printf "\\x08\\x$(printf %02x $((left & 255)))\\x$(printf %02x $((left >> 8)))\\x00\\x00"
      done
      head -c $((4096 - 1 - 5 * 200)) /dev/zero
    } >"$corpus/seed-nested-claims"
  elif [ "$t" = fuzz_encrypted_file ]; then
    printf 'W\x2asave data' >"$corpus/seed-write"
    printf 'MVEF\x01\x10\x27\x00\x00' >"$corpus/seed-header"
    # A whole header is 45 bytes: let lengths past it be tried from the start.
    extra=(-len_control=0 -max_len=256)
  fi
  echo "== $t: ${secs}s"
  if ! (cd "$out" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1 \
        "../$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb="$rss" -print_final_stats=1 \
        "${extra[@]}" "corpus-$t" 2>"$t.log"); then
    echo "!! $t failed; see $out/$t.log"
    tail -n 40 "$out/$t.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$out/$t.log" | tail -n 2 || true
  fi
done
exit $status
