#!/usr/bin/env bash
# Demo step: aligns the simulated reads to the sample reference with bwa mem, sorts them, and lets
# Calltally call the consensus both ways; prints what each consensus covers and its insertions.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=${DEMO_WORK:?DEMO_WORK is not set}
calltally="$RW_BUILD_DIR/applications/Readweaver/PlugIns/Calltally"
run="$work/calltally"
mkdir -p "$run"

cp samples/reference.fasta "$run/reference.fasta"
bwa index "$run/reference.fasta" 2>/dev/null
bwa mem "$run/reference.fasta" "$work/reads.fastq" 2>/dev/null \
  | samtools sort -O SAM -o "$run/alignment.sam" - 2>/dev/null
length=$(grep -v '^>' "$run/reference.fasta" | tr -d '\n' | wc -c)
echo "calltally: aligned $(grep -vc '^@' "$run/alignment.sam") records against $length bases"

for method in byplurality byinclusivity; do
  mkdir -p "$run/$method"
  "$calltally" "$method" "$length" "$run/alignment.sam" "$run/$method/consensus.bin" 2>/dev/null
  python3 - "$method" "$length" "$run/$method/consensus.bin" "$run/$method/Inserts.txt" <<'PY'
import collections, sys
method, length, consensus, inserts = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
data = open(consensus, "rb").read()
first, one_past = int.from_bytes(data[:4], "little"), int.from_bytes(data[4:8], "little")
codes = collections.Counter(data[8:8 + one_past - first])
single = sum(codes[c] for c in (1, 2, 4, 8))
no_base = codes[16]
ambiguous = one_past - first - single - no_base
sites = int(open(inserts, "rb").read().split(maxsplit=4)[3])
print(f"calltally: {method}: positions {first + 1} to {one_past} of {length} covered; "
      f"{single} single bases, {ambiguous} ambiguous, {no_base} without a base; "
      f"{sites} insertion sites")
PY
done
