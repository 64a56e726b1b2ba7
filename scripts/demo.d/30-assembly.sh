#!/usr/bin/env bash
# Demo step: cuts Sanger-like reads (500-900 bases, both strands, errors rising at the ends, a few
# chimeras) from the sample reference, assembles them with the assembly engine's driver, and
# measures the contigs against the reference with dnadiff: contig count, consensus identity,
# misjoins and read placement. Fails when the consensus identity falls below 99.5 %.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=${DEMO_WORK:?DEMO_WORK is not set}

/usr/bin/python3 bench/Assembly/check_assembly.py --driver "$RW_BUILD_DIR/bench/Assembly/AssembleReads" \
  --genome samples/reference.fasta --reads 120 --seed 7 --work "$work/assembly" --label assembly \
  --min-identity 99.5
