#!/usr/bin/env bash
# Demo step: what the user came for. Readweaver opens the demo's project, the contig that holds
# the ABI trace is opened in its editor from the project window and shows its bases, and Display >
# Show Chromatogram puts the trace beside it; the screen as the X server holds it is written to
# the demo folder and Readweaver quits. With a display set, Readweaver is simply started on the
# project for a person to use (quit it with Ctrl+Q).
set -euo pipefail
cd "$(dirname "$0")/../.."
work=${DEMO_WORK:?DEMO_WORK is not set}
program="$RW_BUILD_DIR/applications/Readweaver/Readweaver"
client="$RW_BUILD_DIR/tools/rwscript"
project="$work/demo.rwp"
run="$work/readweaver-shown"
shot="$work/readweaver.png"
[[ -e "$project" ]] || { echo "readweaver: no $project to show (the assembly step made none)" >&2; exit 1; }

if [[ -n "${DISPLAY:-}" && "${1:-}" != --inside ]]; then
  echo "readweaver: starting $program $project (quit it with Ctrl+Q)"
  exec "$program" "$project"
fi
if [[ "${1:-}" != --inside ]]; then
  rm -rf "$run"
  mkdir -p "$run/runtime" "$run/config"
  chmod 700 "$run/runtime"
  exec scripts/with-xvfb.sh bash "$0" --inside
fi

export XDG_RUNTIME_DIR="$run/runtime" XDG_CONFIG_HOME="$run/config" QT_XCB_GL_INTEGRATION=none RW_SCREEN_TRACE=1
socket="$XDG_RUNTIME_DIR/Readweaver.sock"
log="$run/readweaver.log"
scripts/openbox-session.sh >/dev/null 2>&1 &
wm=$!
app=
trap 'kill "$wm" 2>/dev/null || true; [[ -n "$app" ]] && kill "$app" 2>/dev/null || true' EXIT

# Every wait has its deadline (five minutes: a sanitizer build on two busy cores is slow) and
# says what it waited for when it gives up.
deadline() { echo $((SECONDS + ${DEMO_PATIENCE:-300})); }
wait_for() {
  local until
  until=$(deadline)
  while ((SECONDS < until)); do
    grep -qF -- "$1" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "readweaver: waited in vain for: $1" >&2
  tail -n 20 "$log" >&2
  return 1
}
ask() { "$client" -s "$socket" "$@"; }
# The window's place on the screen from the program's own account of it ("content "T" at X Y").
content_at() { grep -F "content \"$1\" at " "$log" | tail -n 1 | sed -E 's/.* at ([0-9]+) ([0-9]+).*/\1 \2/'; }
# Opens a menu of the window's bar with a click on its title, goes `count` times `key` through it
# and takes the item, waiting until the program says it chose `item`.
choose() {
  local title=$1 menu=$2 key=$3 count=$4 item=$5 line x y w h
  line=$(grep -F "bar \"$title\" $menu at " "$log" | tail -n 1)
  read -r x y w h <<<"${line##* at }"
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
  wait_for "menu \"$menu\" open"
  for ((i = 0; i < count; ++i)); do xdotool key "$key"; done
  xdotool key Return
  wait_for "menu \"$menu\" chose $item"
}
# xdotool takes a window's name as a pattern: "Contig[0001]" would match "Contig0".
whole_name() { printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$(){}?+|]/\\&/g')"; }
activate() {
  local until
  until=$(deadline)
  while ((SECONDS < until)); do
    xdotool search --name "$(whole_name "$1")" windowactivate --sync 2>/dev/null && return 0
    sleep 0.1
  done
  echo "readweaver: no window \"$1\" to bring forward" >&2
  return 1
}

# The window manager is up once it names itself on the root window.
wm_until=$(deadline)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  ((SECONDS < wm_until)) || { echo "readweaver: the window manager never came up" >&2; exit 1; }
  sleep 0.1
done

"$program" "$project" 2>"$log" &
app=$!
wait_for 'shown "demo.rwp"'
socket_until=$(deadline)
until [[ -S "$socket" ]]; do
  ((SECONDS < socket_until)) || { echo "readweaver: no scripting socket at $socket" >&2; exit 1; }
  sleep 0.1
done

# The contig that holds the trace, and its row in the project window: the contigs are its first
# rows, in the project's order.
contigs=$(ask count contigs)
row=
for ((contig = 1; contig <= contigs && ${#row} == 0; ++contig)); do
  for ((read = 1; ; ++read)); do
    name=$(ask get name fragment "$read" of contig "$contig" 2>/dev/null) || break
    [[ "$name" == abiview ]] && { row=$contig; break; }
  done
done
[[ -n "$row" ]] || { echo "readweaver: no contig of demo.rwp holds the trace" >&2; exit 1; }
contig=$(ask get name contig "$row")
echo "readweaver: $contig holds the ABI trace"

activate demo.rwp
read -r x y <<<"$(content_at demo.rwp)"
xdotool mousemove --sync $((x + 25)) $((y + 74 + 16 * (row - 1))) click --repeat 2 --delay 80 1
wait_for "shown \"$contig\""
activate "$contig"
# A new editor opens on its overview; the Bases button (110, 16 in the overview's strip) shows
# the rows, once the program has taken the editor as its front window.
front_until=$(deadline)
until [[ "$(ask get name window 1 2>/dev/null)" == "$contig" ]]; do
  ((SECONDS < front_until)) || { echo "readweaver: $contig never came to the front" >&2; exit 1; }
  sleep 0.1
done
presses() { grep -F "mouse down at " "$log" | grep -cF " in \"$contig\"" || true; }
pressed=$(presses)
read -r x y <<<"$(content_at "$contig")"
xdotool mousemove --sync $((x + 110)) $((y + 16)) click 1
press_until=$(deadline)
until (($(presses) > pressed)); do
  ((SECONDS < press_until)) || { echo "readweaver: the Bases button's click never reached $contig" >&2; exit 1; }
  sleep 0.1
done
# Show Chromatogram is the last item of the editor's Display menu.
choose "$contig" Display Up 1 "Show Chromatogram"
traces="Chromatograms from $contig"
wait_for "shown \"$traces\""
activate "$traces"

# The chromatogram window is drawn once its content holds the trace's coloured curves and looks
# the same twice running, as the X server shows it (until then it can still hold the picture of
# the menu that opened it).
rwrootshot="$RW_BUILD_DIR/tools/rwrootshot"
read -r x y w h <<<"$(grep -F "content \"$traces\" at " "$log" | tail -n 1 | sed -E 's/.* at ([0-9]+) ([0-9]+) size ([0-9]+) ([0-9]+).*/\1 \2 \3 \4/')"
look() {
  "$rwrootshot" "$run/look.png" "$x" "$y" "$w" "$h" || return 1
  python3 - "$run/look.png" <<'PY'
import hashlib, struct, sys, zlib
data = open(sys.argv[1], "rb").read()
width, height = struct.unpack(">II", data[16:24])
packed, at = b"", 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    if kind == b"IDAT":
        packed += data[at + 8:at + 8 + length]
    at += 12 + length
rows = zlib.decompress(packed)  # rwrootshot writes RGB rows without filters
coloured = 0
for row in range(height):
    line = rows[row * (1 + 3 * width) + 1:(row + 1) * (1 + 3 * width)]
    for column in range(0, len(line), 3):
        red, green, blue = line[column:column + 3]
        coloured += max(red, green, blue) - min(red, green, blue) > 120
print(coloured, hashlib.md5(rows).hexdigest())
PY
}
until=$(deadline)
previous=
while :; do
  current=$(look) || current=
  read -r coloured _ <<<"${current:-0 -}"
  ((coloured > 100)) && [[ "$current" == "$previous" ]] && break
  ((SECONDS < until)) || { echo "readweaver: the chromatogram window never showed its trace (last look: $current)" >&2; exit 1; }
  previous=$current
  sleep 0.3
done
"$rwrootshot" "$shot"
for window in "$contig" "$traces"; do
  xdotool search --onlyvisible --name "$(whole_name "$window")" >/dev/null || { echo "readweaver: \"$window\" is not on the screen" >&2; exit 1; }
done
echo "readweaver: $contig open in its editor beside its chromatogram window; the screen is in $shot"
ask quit discard
wait "$app"
app=
