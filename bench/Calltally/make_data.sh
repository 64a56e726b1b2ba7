#!/usr/bin/env bash
# Makes the benchmark inputs: a 5 Mb random reference, simulated reads, and their bwa mem
# alignment sorted as SAM, for each read count asked for.
#   make_data.sh OUT_DIR [READ_COUNT...]       (default read counts: 1000000 10000000)
# Large read counts are simulated in parallel slices of at most 2.5 M reads with their own seeds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
out=${1:?usage: make_data.sh OUT_DIR [READ_COUNT...]}
shift
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(1000000 10000000)
jobs=${RW_JOBS:-3}
simulate=("$source_root/samples/simulate_reads.py")

mkdir -p "$out"
cd "$out"
if [[ ! -s reference.fasta ]]; then
  python3 "${simulate[@]}" --make-reference 5000000 --reference reference.fasta --seed 5 \
    --reads 1 --out /dev/null
fi
[[ -s reference.fasta.bwt ]] || bwa index reference.fasta 2>/dev/null

slice=2500000
for count in "${counts[@]}"; do
  [[ -s "reads-$count.sam" ]] && continue
  if [[ ! -s "reads-$count.fastq" ]]; then
    pids=()
    part=0
    for ((done_reads = 0; done_reads < count; done_reads += slice)); do
      n=$((count - done_reads < slice ? count - done_reads : slice))
      python3 "${simulate[@]}" --reference reference.fasta --reads "$n" --seed $((100 + part)) \
        --out "reads-$count.part$part.fastq" &
      pids+=($!)
      part=$((part + 1))
      if (( ${#pids[@]} >= jobs )); then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
    done
    wait
    cat "reads-$count".part*.fastq > "reads-$count.fastq.tmp"
    rm -f "reads-$count".part*.fastq
    mv "reads-$count.fastq.tmp" "reads-$count.fastq"
  fi
  bwa mem -t "$jobs" reference.fasta "reads-$count.fastq" 2>/dev/null \
    | samtools sort -@ "$jobs" -O SAM -o "reads-$count.sam.tmp" -
  mv "reads-$count.sam.tmp" "reads-$count.sam"
done
ls -l "$out"
