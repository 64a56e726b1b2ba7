#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each for a fixed
# short time from its seed corpus. A crash fails the run and leaves its input in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${RW_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${RW_FUZZ_SECONDS:-60}
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fsized-deallocation"

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DRW_FUZZ=ON -DRW_BENCH=OFF -DRW_SANITIZE=OFF \
  -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build_dir" -j "${RW_JOBS:-$(nproc)}" --target ObjectStoreFuzzer

run_fuzzer() {
  local fuzzer=$1 seeds=$2
  local work="$build_dir/fuzz-corpus/$(basename "$fuzzer")"
  mkdir -p "$work" "$build_dir/fuzz-crashes"
  echo "fuzz.sh: $(basename "$fuzzer") for ${seconds} s"
  "$fuzzer" "$work" "$seeds" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build_dir/fuzz-crashes/" 2>&1 | tail -n 20
}

run_fuzzer "$build_dir/Main/ObjectStore/ObjectStoreFuzzer" Main/ObjectStore/tests/fuzz/corpus
