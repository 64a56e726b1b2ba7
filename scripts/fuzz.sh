#!/usr/bin/env bash
# Runs every libFuzzer target from its seed corpus with a fixed seed, so that a CI run is
# repeatable: it guards against regressions on the inputs it has always tried. Each target stops
# after a fixed number of inputs or its share of a fixed time budget for all of them, whichever
# comes first; the targets run side by side, one a core. A crash fails the run and leaves its input
# in the build folder. To hunt for new faults, run longer with another seed:
#   RW_FUZZ_SEED=$RANDOM RW_FUZZ_SCALE=50 scripts/fuzz.sh
# Settings: RW_FUZZ_SEED (1), RW_FUZZ_SCALE (1: multiplies inputs and time), RW_FUZZ_SECONDS (120:
# the budget of the whole step, before scaling), RW_JOBS (all cores), RW_FUZZ_BUILD_DIR (the build
# to take the targets from; scripts/test.sh passes its own, which builds them. Alone, this script
# makes build-fuzz with clang).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${RW_FUZZ_BUILD_DIR:-build-fuzz}
seed=${RW_FUZZ_SEED:-1}
scale=${RW_FUZZ_SCALE:-1}
budget=$(( ${RW_FUZZ_SECONDS:-120} * scale ))
jobs=${RW_JOBS:-$(nproc)}

if ! grep -qs '^RW_FUZZ:BOOL=ON' "$build_dir/CMakeCache.txt"; then
  RW_BUILD_DIR=$build_dir RW_SANITIZE=ON RW_COMPILER=clang \
    RW_CMAKE_ARGS="-DRW_FUZZ=ON -DRW_BENCH=OFF ${RW_CMAKE_ARGS:-}" scripts/build.sh --configure-only
fi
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
  "Main/Variance/ChromatogramArchiveFuzzer Main/Variance/ChromatogramArchive/fuzz/corpus 200000"
  "BridgeGateWay/BridgeItemFuzzer BridgeGateWay/tests/data/items 20000"
  "UI/Cluster/BridgeEventFuzzer BridgeGateWay/tests/data/items 20000"
  "BridgeGateWay/Services/ConfigSerFuzzer BridgeGateWay/Services/fuzz/corpus 20000"
  "DeroraraduvGUI/Packets/DeroraraduvPacketsFuzzer DeroraraduvGUI/Packets/fuzz/corpus 200000"
  "DeroraraduvGUI/Searches/DeroraraduvBlastXmlFuzzer DeroraraduvGUI/Searches/fuzz/corpus 20000"
  "Main/FileFormats/Formats/FastaFastqFuzzer Main/FileFormats/Formats/fuzz/corpus/text 4000"
  "Main/FileFormats/Formats/GenBankEmblFuzzer Main/FileFormats/Formats/fuzz/corpus/genbank 4000"
  "Main/FileFormats/Formats/MacBinaryFuzzer Main/FileFormats/Formats/fuzz/corpus/macbinary 4000"
  "Main/FileFormats/Formats/AbiFuzzer Main/FileFormats/Formats/fuzz/corpus/abi 2000"
  "Main/FileFormats/Formats/LegacyFormatsFuzzer Main/FileFormats/Formats/fuzz/corpus/legacy 20000"
  "Main/FileFormats/Formats/AssemblyImportFuzzer Main/FileFormats/Formats/fuzz/corpus/assembly 20000"
  "Main/FileFormats/Exchange/ScfFuzzer Main/FileFormats/Exchange/fuzz/corpus 200000"
  "Main/FileFormats/Exchange/CafAceFuzzer Main/FileFormats/Exchange/fuzz/corpus 100000"
  "Main/FileFormats/Exchange/MegaBaceFuzzer Main/FileFormats/Exchange/fuzz/corpus 200000"
  "Main/FileFormats/Exchange/ContigExpressFuzzer Main/FileFormats/Exchange/fuzz/corpus 200000"
  "Main/Restriction/EnzymeFileFuzzer Main/Restriction/fuzz/corpus 20000"
  "Main/ToolFrontEnds/Services/ToolFrontEndsFuzzer Main/ToolFrontEnds/Services/fuzz/corpus 200000"
  "Main/External/ReadweaverBrowser/GlancerReportFuzzer Main/External/ReadweaverBrowser/fuzz/corpus 20000"
  "Main/Trimming/VectorSitesFuzzer Main/Trimming/fuzz/corpus 20000"
  "Main/Features/FeatureTextFuzzer Main/Features/fuzz/corpus 40000"
  "Main/Preferences/PreferenceTextFuzzer Main/Preferences/fuzz/corpus 40000"
)
targets=()
for entry in "${fuzzers[@]}"; do
  read -r binary _ _ <<<"$entry"
  targets+=("$(basename "$binary")")
done
cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}"

# Each target's share of the budget: the targets run $jobs at a time.
seconds=$(( budget * (jobs < ${#fuzzers[@]} ? jobs : ${#fuzzers[@]}) / ${#fuzzers[@]} ))
((seconds > 0)) || seconds=1
logs="$build_dir/fuzz-logs"
mkdir -p "$logs" "$build_dir/fuzz-crashes"

run_fuzzer() {
  local fuzzer=$1 seeds=$2 runs=$(($3 * scale))
  local work="$build_dir/fuzz-corpus/$(basename "$fuzzer")"
  mkdir -p "$work"
  [[ -d "$seeds" ]] || seeds=""
  "$fuzzer" "$work" ${seeds:+"$seeds"} -seed="$seed" -runs="$runs" -max_total_time="$seconds" \
    -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build_dir/fuzz-crashes/" >"$logs/$(basename "$fuzzer").log" 2>&1
}

echo "fuzz.sh: ${#fuzzers[@]} targets from seed $seed, at most ${seconds} s each, $jobs at a time"
declare -A running=()
failed=()
finish_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  local name=${running[$pid]}
  unset "running[$pid]"
  echo "fuzz.sh: $name: $(grep -E '^(Done|stat::number_of_executed_units)' "$logs/$name.log" | tail -n 1)"
  if ((status != 0)); then
    tail -n 40 "$logs/$name.log"
    failed+=("$name")
  fi
}
for entry in "${fuzzers[@]}"; do
  read -r binary seeds runs <<<"$entry"
  while ((${#running[@]} >= jobs)); do finish_one; done
  run_fuzzer "$build_dir/$binary" "$seeds" "$runs" &
  running[$!]=$(basename "$binary")
done
while ((${#running[@]} > 0)); do finish_one; done
# A target that crashed or ran out of time ended without removing its scratch folder (the input
# that did it is kept in fuzz-crashes/): the folders of targets no longer running go now.
for scratch in "${TMPDIR:-/tmp}"/rw-fuzz-*; do
  [[ -d $scratch ]] || continue
  kill -0 "${scratch##*-}" 2>/dev/null || rm -rf -- "$scratch"
done

if ((${#failed[@]} > 0)); then
  echo "fuzz.sh: failed: ${failed[*]} (inputs in $build_dir/fuzz-crashes/)"
  exit 1
fi
