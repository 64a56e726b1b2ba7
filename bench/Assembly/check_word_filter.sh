#!/bin/bash
# Checks whether comparing only the pairs that share a word changes any contig: assembles the same
# Sanger-like reads (make_reads.py) with the filter (--word-filter) and with every pair compared and
# compares contigs.fasta, layout.tsv and the report's lines byte for byte.
#   usage: check_word_filter.sh ASSEMBLE_READS [READ_COUNT ...]   (default: 200 1000)
# More AssembleReads options in ASSEMBLE_OPTIONS (the filter is only used where the minimum match
# and overlap make it sure, e.g. ASSEMBLE_OPTIONS="--match-percent 95 --min-overlap 40"); THREADS
# (default 2) threads for both runs; GENOME, a FASTA file to cut the reads from instead of a random
# genome (its first reads * 700 / 8 bases).
set -euo pipefail
driver=$(readlink -f "$1")
shift
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(200 1000)
here=$(cd "$(dirname "$0")" && pwd)
read -r -a options <<< "${ASSEMBLE_OPTIONS:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for count in "${counts[@]}"; do
    mkdir -p "$work/$count"
    genome=()
    [[ -n ${GENOME:-} ]] && genome=(--genome "$GENOME" --slice)
    python3 "$here/make_reads.py" --reads "$count" --seed "$count" --out "$work/$count" "${genome[@]}"
    for mode in filtered all-pairs; do
        extra=(--all-pairs)
        [[ $mode == filtered ]] && extra=(--word-filter)
        start=$(date +%s.%N)
        "$driver" --threads "${THREADS:-2}" "${options[@]}" "${extra[@]}" "$work/$count/reads.fasta" \
            "$work/$count/reads.fasta.qual" "$work/$count/$mode" > "$work/$count/$mode.out"
        printf '%5d reads, %-9s %6.1f s: %s\n' "$count" "$mode" "$(echo "$(date +%s.%N) - $start" | bc)" \
            "$(head -1 "$work/$count/$mode.out")"
    done
    for file in contigs.fasta layout.tsv; do
        if ! cmp -s "$work/$count/filtered/$file" "$work/$count/all-pairs/$file"; then
            echo "$count reads: $file differs" >&2
            diff "$work/$count/filtered/$file" "$work/$count/all-pairs/$file" | head -5 >&2
            status=1
        fi
    done
    # The report's time lines differ from run to run; everything else must not.
    if ! diff -q <(grep -v -i -E 'time|second|date' "$work/$count/filtered/report.txt") \
                 <(grep -v -i -E 'time|second|date' "$work/$count/all-pairs/report.txt") > /dev/null; then
        echo "$count reads: report.txt differs" >&2
        status=1
    fi
    [[ $status -eq 0 ]] && echo "$count reads: contigs, layout and report identical"
done
exit $status
