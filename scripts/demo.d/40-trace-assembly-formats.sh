#!/usr/bin/env bash
# Demo step: brings a chromatogram (emboss-test's ABI trace, imported as it is) and the first demo
# reads in through the format registry, exports them as CAF with SCF traces beside it,
# and reads the CAF back, checking that the letters and qualities come through unchanged.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=${DEMO_WORK:?DEMO_WORK is not set}
tool="$RW_BUILD_DIR/bench/Formats/FormatTool"
run="$work/formats"
mkdir -p "$run/in" "$run/out"

cp /usr/share/EMBOSS/test/data/abiview.abi "$run/in/abiview.abi"
head -n 80 "$work/reads.fastq" > "$run/in/reads.fastq"

# What a round trip must keep: each item's name, letters and qualities, one line an item, sorted
# (loose reads come back from a CAF file newest first).
kept() { awk -F'\t' '$1=="item"{n=$2} $1=="bases"{b=$2} $1=="qualities"{print n"\t"b"\t"$2}' "$1" | sort; }

for input in abiview.abi reads.fastq; do
  "$tool" dump "$run/in/$input" > "$run/$input.dump"
  "$tool" convert --to CAF3 "$run/in/$input" "$run/out/${input%.*}.caf"
  "$tool" dump "$run/out/${input%.*}.caf" > "$run/$input.caf.dump"
  items=$(grep -c '^item	' "$run/$input.dump")
  if diff <(kept "$run/$input.dump") <(kept "$run/$input.caf.dump") >/dev/null; then
    echo "formats: $input: $items item(s) imported, written as CAF and read back unchanged"
  else
    echo "formats: $input: the CAF read back differs" >&2
    exit 1
  fi
done
echo "formats: CAF and SCF files in $run/out: $(cd "$run/out" && ls | tr '\n' ' ')"
