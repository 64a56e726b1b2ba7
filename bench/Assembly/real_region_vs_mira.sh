#!/bin/bash
# The assembly benchmark on a real sequence: the human HLA class I region (BA000025.2) of the EMBOSS
# test GenBank file (package emboss-test), its first READS * 700 / 8.8 bases cut into simulated Sanger
# reads (make_reads.py --slice, 8.8-fold), assembled by AssembleReads and by MIRA on the same
# processors, both scored against the region (run_vs_mira.sh's rows), then the breaks of our contigs
# put down to their causes (misjoin_causes.py), every join checked against the sequences joined and
# the genome (check_joins.py on AssembleReads --joins), and the pairs counted by how far the
# comparison took them (PairCensus, on every 100th read).
#   usage: real_region_vs_mira.sh [--threads N] [--reads N] OUT_DIR [BUILD_DIR]
# --reads defaults to 28000 (the region holds 2.23 Mb, enough for 28,300 reads); --threads (default
# 2) goes to both programs. Run it under taskset to choose the processors. BUILD_DIR is a release
# build holding bench/Assembly/AssembleReads and PairCensus (default: build). OUT_DIR keeps the reads,
# both assemblies, the rows (rows.txt), the breaks (breaks.txt), the joins (joins.tsv, about 70 MB at
# 28,000 reads, and their check in joins.txt) and the census (census.txt).
# CENSUS=no leaves the census out (about a minute a thousand reads at 28,000); MIRA=no leaves MIRA out.
set -euo pipefail
threads=2
reads=28000
while [[ ${1:-} == --* ]]; do
    case $1 in
    --threads) threads=$2; shift 2 ;;
    --reads) reads=$2; shift 2 ;;
    *) echo "usage: real_region_vs_mira.sh [--threads N] [--reads N] OUT_DIR [BUILD_DIR]" >&2; exit 2 ;;
    esac
done
[[ $# -ge 1 && $threads =~ ^[1-9][0-9]*$ && $reads =~ ^[1-9][0-9]*$ ]] || {
    echo "usage: real_region_vs_mira.sh [--threads N] [--reads N] OUT_DIR [BUILD_DIR]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
out=$(readlink -f "$1")
build=$(readlink -f "${2:-$here/../../build}")
source_file=/usr/share/EMBOSS/test/genbank/gbpri1.seq
[[ -r $source_file ]] || { echo "$source_file is missing: install emboss-test" >&2; exit 1; }
for program in AssembleReads PairCensus; do
    [[ -x $build/bench/Assembly/$program ]] || { echo "$build/bench/Assembly/$program is missing: build it" >&2; exit 1; }
done

/usr/bin/python3 - "$source_file" "$out/region.fasta" <<'PYTHON'
import sys
from Bio import SeqIO
for record in SeqIO.parse(sys.argv[1], "genbank"):
    if record.id == "BA000025.2":
        text = str(record.seq).upper()
        with open(sys.argv[2], "w") as out:
            out.write(">BA000025.2\n")
            for at in range(0, len(text), 70):
                out.write(text[at:at + 70] + "\n")
        break
else:
    sys.exit(f"{sys.argv[1]} holds no BA000025.2")
PYTHON
mkdir -p "$out/reads"
python3 "$here/make_reads.py" --genome "$out/region.fasta" --slice --coverage 8.8 --reads "$reads" --out "$out/reads"
set -- "$out/reads/reads.fasta" "$out/reads/reads.fasta.qual" "$out/reads/genome.fasta"

if [[ ${MIRA:-yes} == no ]]; then
    # run_vs_mira.sh always runs MIRA; without it the driver's row is taken here the same way.
    /usr/bin/time -v "$build/bench/Assembly/AssembleReads" --threads "$threads" --consensus confidence \
        --joins "$out/joins.tsv" "$1" "$2" "$out/ours" > "$out/ours.out" 2> "$out/ours.time"
    {
        awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,t,":"); s=0; for(i=1;i<=n;i++) s=s*60+t[i]; print "seconds", s}
                    /(User|System) time \(seconds\)/ {c+=$2} /Maximum resident set size/ {r=$2/1024}
                    END {printf "cpu_s %.1f\nRSS_MB %.0f\n", c, r}' "$out/ours.time"
        echo "contigs N50 total aligned errors misjoins identity dd_ident dd_misj dd_errors:"
        python3 "$here/evaluate.py" "$3" "$out/ours/contigs.fasta" 1000
    } > "$out/rows.txt"
else
    ASSEMBLE_OPTIONS="--consensus confidence --joins $out/joins.tsv" KEEP="$out/runs" THREADS=$threads "$here/run_vs_mira.sh" "$1" "$2" "$3" "$build/bench/Assembly/AssembleReads" \
        > "$out/rows.txt"
    rm -rf "$out/ours"
    cp -r "$out/runs/ours" "$out/ours"
    cp "$out/runs/ours.out" "$out/ours.out"
fi
cat "$out/rows.txt"
cat "$out/ours.out"
python3 "$here/misjoin_causes.py" "$out/ours/layout.tsv" "$out/reads/truth.tsv" "$3" "$1" > "$out/breaks.txt"
tail -1 "$out/breaks.txt"
# Biopython's aligner: Debian's python3-biopython is the system interpreter's.
/usr/bin/python3 "$here/check_joins.py" "$out/joins.tsv" "$out/reads/truth.tsv" --list 1000000 > "$out/joins.txt"
grep -v '^join ' "$out/joins.txt"
if [[ ${CENSUS:-yes} != no ]]; then
    "$build/bench/Assembly/PairCensus" --truth "$out/reads/truth.tsv" "$1" > "$out/census.txt"
    cat "$out/census.txt"
fi
