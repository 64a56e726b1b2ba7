#!/usr/bin/env bash
# Demo step: the main road through Readweaver itself, scripted under an X server of its own with a
# window manager. Readweaver starts on a new project; the simulated reads and a chromatogram
# (emboss-test's ABI trace) are imported through its scripting socket; every item is selected and
# assembled from the Project and Assemble menus with real clicks and keys; the report is
# photographed and dismissed; the project is saved as demo.rwp with Ctrl+S and the save dialog, and
# Readweaver quits. Started again on the file, it is asked over the socket what the file holds.
# The next step shows demo.rwp on screen.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=${DEMO_WORK:?DEMO_WORK is not set}
program="$RW_BUILD_DIR/applications/Readweaver/Readweaver"
client="$RW_BUILD_DIR/tools/rwscript"
run="$work/readweaver-road"
project="$work/demo.rwp"

if [[ "${1:-}" != --inside ]]; then
  rm -rf "$run" "$project"
  mkdir -p "$run/runtime" "$run/config"
  chmod 700 "$run/runtime"
  exec scripts/with-xvfb.sh bash "$0" --inside
fi

export XDG_RUNTIME_DIR="$run/runtime" XDG_CONFIG_HOME="$run/config" QT_XCB_GL_INTEGRATION=none RW_SCREEN_TRACE=1
socket="$XDG_RUNTIME_DIR/Readweaver.sock"
scripts/openbox-session.sh >/dev/null 2>&1 &
wm=$!
app=
trap 'kill "$wm" 2>/dev/null || true; [[ -n "$app" ]] && kill "$app" 2>/dev/null || true' EXIT

log=
# Every wait has a deadline (five minutes: a sanitizer build on two busy cores assembles slowly)
# and says what it waited for when it gives up.
patience=${DEMO_PATIENCE:-300}
wait_for() {
  local until=$((SECONDS + patience))
  while ((SECONDS < until)); do
    grep -qF -- "$1" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "readweaver: waited in vain for: $1" >&2
  tail -n 20 "$log" >&2
  return 1
}
ask() { "$client" -s "$socket" "$@"; }
# Waits until the socket gives the wanted answer (imports and the assembly finish on their own time).
wait_answer() {
  local wanted=$1 until=$((SECONDS + patience))
  shift
  while ((SECONDS < until)); do
    [[ "$(ask "$@" 2>/dev/null)" == "$wanted" ]] && return 0
    sleep 0.2
  done
  echo "readweaver: '$*' never answered $wanted (last: $(ask "$@" 2>&1))" >&2
  return 1
}
wait_socket() {
  local until=$((SECONDS + patience))
  until [[ -S "$socket" ]]; do
    ((SECONDS < until)) || { echo "readweaver: no scripting socket at $socket" >&2; return 1; }
    sleep 0.1
  done
}
# Opens a menu of the window's bar with a click on its title and chooses its first item with keys.
choose_first() {
  local line x y w h
  line=$(grep -F "bar \"$1\" $2 at " "$log" | tail -n 1)
  read -r x y w h <<<"${line##* at }"
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
  wait_for "menu \"$2\" open"
  xdotool key Down Return
  wait_for "menu \"$2\" chose"
}

# The window manager is up once it names itself on the root window.
wm_until=$((SECONDS + patience))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  ((SECONDS < wm_until)) || { echo "readweaver: the window manager never came up" >&2; exit 1; }
  sleep 0.1
done

log="$run/first.log"
RW_SCREENSHOT="$run/assembly.png" "$program" 2>"$log" &
app=$!
wait_for 'shown "Untitled Project"'
wait_socket
reads=$(($(wc -l <"$work/reads.fastq") / 4))
cp /usr/share/EMBOSS/test/data/abiview.abi "$run/abiview.abi"
# Reads of the trace's own clone, so that the trace joins a contig of its own beside the reads of
# the reference: simulated from the bases the suite's reader calls in it (its first and last 60
# are mostly N).
"$RW_BUILD_DIR/bench/Formats/FormatTool" dump "$run/abiview.abi" \
  | awk -F'\t' '$1 == "bases" { print ">abiview-clone"; print substr($2, 61, length($2) - 120) }' >"$run/clone.fasta"
python3 samples/simulate_reads.py --reference "$run/clone.fasta" --reads 24 --length 150 --seed 11 \
  --substitution-rate 0 --indel-rate 0 --out "$run/clone.raw.fastq" >/dev/null
awk 'NR % 4 == 1 { sub(/^@read/, "@clone") } { print }' "$run/clone.raw.fastq" >"$run/clone.fastq"
clones=$(($(wc -l <"$run/clone.fastq") / 4))
ask open "$work/reads.fastq" "$run/clone.fastq" "$run/abiview.abi"
wait_answer $((reads + clones + 1)) count fragments
echo "readweaver: a new project; imported $reads reads of the reference, $clones of the trace's clone and the ABI trace through the scripting socket"

xdotool search --sync --name '^Untitled Project$' windowactivate --sync
choose_first "Untitled Project" Project
choose_first "Untitled Project" Assemble
wait_for 'shown "Assembly Completed"'
kill -USR1 "$app"
wait_for "assembly-1.png"
# The report takes Return on its Done button. Should the key go astray, its Done button (the
# right one at content 290..380 x 210..230) is clicked; the step stops rather than waiting for ever.
close_report() {
  local report line x y
  report=$(xdotool search --sync --onlyvisible --name '^Assembly Completed$' | head -n 1)
  xdotool windowactivate --sync "$report" 2>/dev/null || true
  xdotool key Return
  for _ in $(seq 1 25); do
    xdotool search --onlyvisible --name '^Assembly Completed$' >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  line=$(grep -F 'content "Assembly Completed" at ' "$log" | tail -n 1)
  read -r x y <<<"${line##* at }"
  echo "readweaver: Return did not close the report; clicking its Done button" >&2
  xdotool mousemove --sync $((x + 335)) $((y + 220)) click 1
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Assembly Completed$' >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  echo "readweaver: the report would not close" >&2
  return 1
}
# Finds (and with "activate" activates) the window whose name matches. A window that goes away
# while xdotool walks the window tree (a report that has just closed, the window a save remakes)
# makes it fail with BadWindow; it is asked again.
find_window() {
  for _ in 1 2 3 4 5; do
    xdotool search --sync --name "$@" 2>/dev/null && return 0
    sleep 0.2
  done
  xdotool search --sync --name "$@"
}
activate() { find_window "$1" windowactivate --sync; }
# Keys reach the project window only once the report's modal loop has ended.
close_report
contigs=$(ask count contigs)
echo "readweaver: assembled from the Assemble menu: $contigs contig(s), $(ask count fragments) item(s) left alone; the report is in $run/assembly-1.png"

activate '^Untitled Project$'
xdotool key --clearmodifiers ctrl+s
wait_for "file dialog save open"
xdotool type --delay 10 "$project"
xdotool key Return
wait_for "file dialog save chose $project"
find_window '^demo\.rwp$' >/dev/null
xdotool key --clearmodifiers ctrl+q
wait "$app"
app=
echo "readweaver: saved $project and quit"

log="$run/second.log"
"$program" "$project" 2>"$log" &
app=$!
wait_for 'shown "demo.rwp"'
wait_socket
[[ "$(ask count contigs)" == "$contigs" ]] || { echo "readweaver: the reopened project lost contigs" >&2; exit 1; }
placed=0
for ((contig = 1; contig <= contigs; ++contig)); do
  members=0
  while ask get name fragment $((members + 1)) of contig "$contig" >/dev/null 2>&1; do
    members=$((members + 1))
  done
  placed=$((placed + members))
  if ((contig <= 3)); then
    echo "readweaver: reopened: $(ask get name contig "$contig") holds $members reads"
  fi
done
echo "readweaver: reopened demo.rwp: $contigs contig(s) holding $placed of the $((reads + clones + 1)) reads and traces, $(ask count fragments) item(s) outside"
ask quit discard
wait "$app"
app=
