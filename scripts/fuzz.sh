#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each from its seed
# corpus for a fixed number of inputs with a fixed seed, so that a CI run is repeatable: it
# guards against regressions on the inputs it has always tried. A crash fails the run and leaves
# its input in the build folder. To hunt for new faults, run longer with another seed:
#   RW_FUZZ_SEED=$RANDOM RW_FUZZ_SCALE=50 scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${RW_FUZZ_BUILD_DIR:-build-fuzz}
seed=${RW_FUZZ_SEED:-1}
scale=${RW_FUZZ_SCALE:-1}
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fsized-deallocation"

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DRW_FUZZ=ON -DRW_BENCH=OFF -DRW_SANITIZE=OFF \
  -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# Each reader of outside bytes that has a fuzz target, the folder of its seed inputs (an absent
# folder means libFuzzer starts from nothing), and how many inputs it tries: about half a minute
# each on one core here.
fuzzers=(
  "Platform/PlatformFuzzer Platform/fuzz/corpus 400000"
  "Calltally/CalltallySamFuzzer Calltally/fuzz/corpus 4000"
  "Main/ObjectStore/ObjectStoreFuzzer Main/ObjectStore/tests/fuzz/corpus 8000"
  "Utilities/UtilitiesFuzzer Utilities/fuzz/corpus 400000"
  "Platform/UI/AppleEventFuzzer Platform/UI/fuzz/corpus 40000"
  "Main/Variance/TraceSamplePackingFuzzer Main/Variance/Packing/fuzz/corpus 400000"
  "BridgeGateWay/BridgeItemFuzzer BridgeGateWay/tests/data/items 20000"
  "BridgeGateWay/Services/ConfigSerFuzzer BridgeGateWay/Services/fuzz/corpus 20000"
  "DeroraraduvGUI/Packets/DeroraraduvPacketsFuzzer DeroraraduvGUI/Packets/fuzz/corpus 200000"
  "DeroraraduvGUI/Searches/DeroraraduvBlastXmlFuzzer DeroraraduvGUI/Searches/fuzz/corpus 20000"
)
targets=()
for entry in "${fuzzers[@]}"; do
  read -r binary _ _ <<<"$entry"
  targets+=("$(basename "$binary")")
done
cmake --build "$build_dir" -j "${RW_JOBS:-$(nproc)}" --target "${targets[@]}"

run_fuzzer() {
  local fuzzer=$1 seeds=$2 runs=$(($3 * scale))
  local work="$build_dir/fuzz-corpus/$(basename "$fuzzer")"
  mkdir -p "$work" "$build_dir/fuzz-crashes"
  [[ -d "$seeds" ]] || seeds=""
  echo "fuzz.sh: $(basename "$fuzzer"), $runs inputs from seed $seed"
  "$fuzzer" "$work" ${seeds:+"$seeds"} -seed="$seed" -runs="$runs" -max_len=65536 -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build_dir/fuzz-crashes/" 2>&1 | tail -n 20
}

for entry in "${fuzzers[@]}"; do
  read -r binary seeds runs <<<"$entry"
  run_fuzzer "$build_dir/$binary" "$seeds" "$runs"
done
