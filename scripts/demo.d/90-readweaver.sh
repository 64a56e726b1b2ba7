#!/usr/bin/env bash
# Demo step: starts Readweaver itself on the demo's project (a new one while the demo makes none)
# and quits it after a look. With no display set, it runs under an X server of its own with a
# window manager, writes a screenshot of its windows to the demo folder and quits with Ctrl+Q.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=${DEMO_WORK:?DEMO_WORK is not set}
program="$RW_BUILD_DIR/applications/Readweaver/Readweaver"
projects=()
for project in "$work"/*.rwp; do
  [[ -e "$project" ]] && projects+=("$project")
done

if [[ -n "${DISPLAY:-}" ]]; then
  echo "readweaver: starting ${program} ${projects[*]:-} (quit it with Ctrl+Q)"
  "$program" "${projects[@]}"
  exit 0
fi

shot="$work/readweaver.png"
scripts/with-xvfb.sh bash -c '
  scripts/openbox-session.sh >/dev/null 2>&1 &
  wm=$!
  sleep 1
  RW_SCREENSHOT="$1" QT_XCB_GL_INTEGRATION=none "${@:2}" 2>"$(dirname "$1")/readweaver.log" &
  app=$!
  for _ in $(seq 1 100); do
    grep -q "screenshot written" "$(dirname "$1")/readweaver.log" 2>/dev/null && break
    sleep 0.2
  done
  xdotool key --clearmodifiers ctrl+q
  status=0
  wait "$app" || status=$?
  kill "$wm" 2>/dev/null || true
  exit "$status"
' bash "$shot" "$program" "${projects[@]}"
echo "readweaver: started and quit under its own X server; its windows are in $shot"
