#!/bin/bash
# Assembles the same reads with AssembleReads and with MIRA, and prints one row for each:
# wall seconds, CPU seconds (user and system), peak RSS, contigs (>= 1 kb), N50, consensus errors, misjoins and identity
# against the genome by bwa mem, and identity, misjoins and consensus errors (SNPs plus indels) by dnadiff.
#   usage: run_vs_mira.sh [--threads N] READS.fasta READS.qual GENOME.fasta [ASSEMBLE_READS]
# --threads (or THREADS; default 2, MIRA's -GE:not) gives both programs the same number of threads;
# run the script under taskset to give them the same processors too. ASSEMBLE_OPTIONS go to
# AssembleReads: by default "--consensus confidence", so that our consensus weighs the quality
# values as MIRA's does.
# KEEP=FOLDER keeps both assemblies there instead of in a temporary folder.
# DRIVER=no leaves AssembleReads out (with READWEAVER, the road already measures the same assembly;
# at 28,000 reads the driver's row would add most of an hour).
# READWEAVER=PROGRAM (with RWSCRIPT=its rwscript) adds a row for Readweaver's own road before the
# others (readweaver_road.py: started unseen, the reads opened with READS.fasta.qual beside them, the
# whole project assembled, every contig exported): its seconds and CPU are those of the import and
# the assembly together, with the program's own default parameters, on all the processors the script
# runs on.
set -euo pipefail
threads=${THREADS:-2}
if [[ ${1:-} == --threads ]]; then
    [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "usage: run_vs_mira.sh [--threads N] READS.fasta READS.qual GENOME.fasta [ASSEMBLE_READS]" >&2; exit 2; }
    threads=$2
    shift 2
fi
reads=$(readlink -f "$1")
qual=$(readlink -f "$2")
genome=$(readlink -f "$3")
here=$(cd "$(dirname "$0")" && pwd)
driver=${4:-$here/../../build/bench/Assembly/AssembleReads}
read -r -a options <<< "${ASSEMBLE_OPTIONS---consensus confidence}"
if [[ -n ${KEEP:-} ]]; then
    work=$(readlink -f "$KEEP")
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

printf '%-14s %8s %8s %9s %7s %7s %7s %8s %8s %8s %8s %8s\n' program seconds cpu_s RSS_MB contigs N50 errors misjoins identity \
    dd_ident dd_misj dd_errors
row() {
    local name=$1 log=$2 contigs=$3
    local seconds cpu rss
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,t,":"); s=0; for(i=1;i<=n;i++) s=s*60+t[i]; print s}' "$log")
    cpu=$(awk -F': ' '/(User|System) time \(seconds\)/ {s+=$2} END {printf "%.1f", s}' "$log")
    rss=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2/1024}' "$log")
    read -r count n50 total aligned errors misjoins identity dd_identity dd_misjoins dd_errors < <(python3 "$here/evaluate.py" "$genome" "$contigs" 1000)
    printf '%-14s %8s %8s %9s %7s %7s %7s %8s %8s %8s %8s %8s\n' "$name" "$seconds" "$cpu" "$rss" "$count" "$n50" "$errors" "$misjoins" "$identity" \
        "$dd_identity" "$dd_misjoins" "$dd_errors"
}

if [[ -n ${READWEAVER:-} ]]; then
    mkdir -p "$work/road"
    cp "$reads" "$work/road/reads.fasta"
    cp "$qual" "$work/road/reads.fasta.qual"
    python3 "$here/readweaver_road.py" --program "$READWEAVER" --client "${RWSCRIPT:?RWSCRIPT names rwscript}" \
        "$work/road/reads.fasta" "$work/road/out" > "$work/road.txt"
    read -r _ seconds cpu _ < <(grep '^import+asm' "$work/road.txt")
    rss=$(awk '/^peak RSS/ {printf "%.0f", $3}' "$work/road.txt")
    read -r count n50 total aligned errors misjoins identity dd_identity dd_misjoins dd_errors < <(python3 "$here/evaluate.py" "$genome" \
        "$work/road/out/contigs.fasta" 1000)
    printf '%-14s %8s %8s %9s %7s %7s %7s %8s %8s %8s %8s %8s\n' Readweaver "$seconds" "$cpu" "$rss" "$count" "$n50" "$errors" \
        "$misjoins" "$identity" "$dd_identity" "$dd_misjoins" "$dd_errors"
    sed 's/^/    /' "$work/road.txt"
fi

if [[ ${DRIVER:-yes} != no ]]; then
    /usr/bin/time -v "$driver" --threads "$threads" "${options[@]}" "$reads" "$qual" "$work/ours" > "$work/ours.out" \
        2> "$work/ours.time"
    row AssembleReads "$work/ours.time" "$work/ours/contigs.fasta"
fi

mkdir -p "$work/mira"
cp "$reads" "$work/mira/reads.fasta"
cp "$qual" "$work/mira/reads.fasta.qual"
cat > "$work/mira/manifest.conf" <<MANIFEST
project = bench
job = genome,denovo,accurate
parameters = -GE:not=$threads -NW:cmrnl=warn -NW:cac=warn SANGER_SETTINGS -CL:bsqc=no:qc=no
readgroup = sanger
technology = sanger
data = fasta::reads.fasta
MANIFEST
(cd "$work/mira" && /usr/bin/time -v mira manifest.conf > mira.out 2> ../mira.time) || {
    echo "mira failed:"; tail -20 "$work/mira/mira.out"; exit 1; }
row MIRA "$work/mira.time" "$work/mira/bench_assembly/bench_d_results/bench_out.unpadded.fasta"
