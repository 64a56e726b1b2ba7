#!/bin/bash
# The assembly benchmark on a bacterial chromosome, at several read counts: the chromosome (the first
# record) of the HS11286 genome in Debian's kleborate-examples package, its first COUNT * 700 / 8
# bases cut into simulated Sanger reads for each count (make_reads.py --slice, 8-fold, so that the
# genome grows with the reads and its repeats with it), each set assembled by AssembleReads and by
# MIRA on the same processors and scored against its slice (run_vs_mira.sh's rows).
#   usage: chromosome_vs_mira.sh [--threads N] OUT_DIR ASSEMBLE_READS [COUNT...]
# The counts default to 7000 14000 28000 (the chromosome holds 5.3 Mb, enough for 60,000 reads).
# Run it under taskset to choose the processors, e.g.
#   taskset -c 10-13 bench/Assembly/chromosome_vs_mira.sh --threads 4 /tmp/chromosome build-rel/bench/Assembly/AssembleReads
# The environment of run_vs_mira.sh passes through: READWEAVER=PROGRAM RWSCRIPT=RWSCRIPT adds the row
# of the program's own road (its own defaults: the consensus by plurality), DRIVER=no leaves the
# driver's row out. The driver's row takes "--consensus confidence" unless ASSEMBLE_OPTIONS says
# otherwise. That consensus keeps a single read's extra base wherever the base's quality is as high
# as the best the gaps of the other reads score (a gap scores the mean of its two neighbours; only
# each strand's best score counts, however many reads agree, and a gap tied with a base drops
# out). In these reads the alignment often puts an inserted base's column on a good base beside the
# two low-quality ones, so the driver's error counts under it are many times the road's.
# OUT_DIR keeps the reads of each count (COUNT/) and the rows (rows-COUNT.txt).
set -euo pipefail
threads=2
if [[ ${1:-} == --threads ]]; then
    [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "usage: chromosome_vs_mira.sh [--threads N] OUT_DIR ASSEMBLE_READS [COUNT...]" >&2; exit 2; }
    threads=$2
    shift 2
fi
[[ $# -ge 2 ]] || { echo "usage: chromosome_vs_mira.sh [--threads N] OUT_DIR ASSEMBLE_READS [COUNT...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
out=$(readlink -f "$1")
driver=$(readlink -f "$2")
shift 2
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(7000 14000 28000)
source_file=/usr/share/doc/kleborate/examples/data/Klebs_HS11286.fna.xz
[[ -r $source_file ]] || { echo "$source_file is missing: install kleborate-examples" >&2; exit 1; }
[[ -x $driver ]] || { echo "$driver is missing: build AssembleReads" >&2; exit 1; }

# The chromosome alone: the plasmids after it would join the slice only past its end.
xz -dc "$source_file" | awk '/^>/ {records++} records == 1 {print}' > "$out/chromosome.fasta"
for count in "${counts[@]}"; do
    [[ $count =~ ^[1-9][0-9]*$ ]] || { echo "not a read count: $count" >&2; exit 2; }
    mkdir -p "$out/$count"
    /usr/bin/python3 "$here/make_reads.py" --reads "$count" --genome "$out/chromosome.fasta" --slice --out "$out/$count" >/dev/null
    echo "== $count reads"
    "$here/run_vs_mira.sh" --threads "$threads" "$out/$count/reads.fasta" "$out/$count/reads.fasta.qual" \
        "$out/$count/genome.fasta" "$driver" | tee "$out/rows-$count.txt"
done
