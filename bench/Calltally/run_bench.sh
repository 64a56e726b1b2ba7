#!/usr/bin/env bash
# Makes the benchmark inputs (if missing) and times Calltally beside samtools on each of them.
#   run_bench.sh [DATA_DIR] [READ_COUNT...]   (defaults: /tmp/calltally-bench, 1000000 10000000)
# Build first with RW_BUILD_TYPE=Release (or RelWithDebInfo) and RW_SANITIZE=OFF; the build folder
# is $RW_BUILD_DIR (default build-release).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${RW_BUILD_DIR:-$here/../../build-release}
data=${1:-/tmp/calltally-bench}
shift || true
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(1000000 10000000)

"$here/make_data.sh" "$data" "${counts[@]}" >/dev/null
for count in "${counts[@]}"; do
  repeats=3
  (( count >= 10000000 )) && repeats=1
  "$build/bench/Calltally/CalltallyBench" "$data/reads-$count.sam" 5000000 "$repeats"
  echo
done
