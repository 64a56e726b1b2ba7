#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each for a fixed
# short time from its seed corpus. A crash fails the run and leaves its input in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${RW_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${RW_FUZZ_SECONDS:-45}
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fsized-deallocation"

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DRW_FUZZ=ON -DRW_BENCH=OFF -DRW_SANITIZE=OFF \
  -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# Each reader of outside bytes that has a fuzz target, with the folder of its seed inputs (an
# absent folder means libFuzzer starts from nothing).
fuzzers=(
  "Platform/PlatformFuzzer Platform/fuzz/corpus"
  "Calltally/CalltallySamFuzzer Calltally/fuzz/corpus"
  "Main/ObjectStore/ObjectStoreFuzzer Main/ObjectStore/tests/fuzz/corpus"
  "Utilities/UtilitiesFuzzer Utilities/fuzz/corpus"
)
targets=()
for entry in "${fuzzers[@]}"; do
  read -r binary _ <<<"$entry"
  targets+=("$(basename "$binary")")
done
cmake --build "$build_dir" -j "${RW_JOBS:-$(nproc)}" --target "${targets[@]}"

run_fuzzer() {
  local fuzzer=$1 seeds=$2
  local work="$build_dir/fuzz-corpus/$(basename "$fuzzer")"
  mkdir -p "$work" "$build_dir/fuzz-crashes"
  [[ -d "$seeds" ]] || seeds=""
  echo "fuzz.sh: $(basename "$fuzzer") for ${seconds} s"
  "$fuzzer" "$work" ${seeds:+"$seeds"} -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build_dir/fuzz-crashes/" 2>&1 | tail -n 20
}

for entry in "${fuzzers[@]}"; do
  read -r binary seeds <<<"$entry"
  run_fuzzer "$build_dir/$binary" "$seeds"
done
