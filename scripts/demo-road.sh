#!/usr/bin/env bash
# The demo's road on programs already built: simulates reads from samples/reference.fasta and runs
# each step of scripts/demo.d/ in turn on them, saying what each did; stops at the first step that
# fails. scripts/demo.sh builds first and calls it; scripts/test.sh calls it on the tests' build,
# so a broken main road fails CI.
#
#   scripts/demo-road.sh [build folder]      (default: $RW_BUILD_DIR, else build-demo)
set -euo pipefail
cd "$(dirname "$0")/.."
export RW_BUILD_DIR=${1:-${RW_BUILD_DIR:-build-demo}}
work=$(mktemp -d "${TMPDIR:-/tmp}/readweaver-demo.XXXXXX")
echo "demo: working in $work"

echo "demo: simulating reads from samples/reference.fasta"
python3 samples/simulate_reads.py --reference samples/reference.fasta \
  --reads 400 --length 150 --seed 7 --indel-rate 0.003 --out "$work/reads.fastq" --truth "$work/truth.fasta"
echo "demo: wrote $(($(wc -l < "$work/reads.fastq") / 4)) reads to $work/reads.fastq"

for step in scripts/demo.d/*.sh; do
  [[ -e "$step" ]] || continue
  if ! DEMO_WORK="$work" bash "$step"; then
    echo "demo: the step $(basename "$step") failed (its files are in $work)" >&2
    exit 1
  fi
done
echo "demo: done"
