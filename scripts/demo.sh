#!/usr/bin/env bash
# Sets up, builds and runs the furthest end-to-end path the suite has so far, and says what it did.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
export RW_BUILD_DIR=${RW_BUILD_DIR:-build-demo}
RW_BUILD_TYPE=RelWithDebInfo RW_SANITIZE=OFF scripts/build.sh >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/readweaver-demo.XXXXXX")
echo "demo: working in $work"

echo "demo: simulating reads from samples/reference.fasta"
python3 samples/simulate_reads.py --reference samples/reference.fasta \
  --reads 400 --length 150 --seed 7 --indel-rate 0.003 --out "$work/reads.fastq" --truth "$work/truth.fasta"
echo "demo: wrote $(($(wc -l < "$work/reads.fastq") / 4)) reads to $work/reads.fastq"

for step in scripts/demo.d/*.sh; do
  [[ -e "$step" ]] || continue
  DEMO_WORK="$work" RW_BUILD_DIR="$RW_BUILD_DIR" bash "$step"
done
echo "demo: done"
