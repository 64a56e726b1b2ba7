#!/usr/bin/env bash
# Runs one command (a GUI test executable, say) under an X server of its own and stops the server
# afterwards: with-xvfb.sh <program> [arguments...]. The server picks a free display itself and
# tells its number when it is ready (-displayfd), so several of these can start at once, as ctest -j
# starts them, without racing for a display number.
# -noreset: by default the server starts over whenever its last client leaves, which in a test
# executable is between two cases, each starting and ending its own programs; a program that
# connected while it started over was refused ("Failed to open the display", openbox or Qt).
set -euo pipefail

exec {display_fd}< <(exec Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp -noreset 2>/dev/null)
server=$!
trap 'kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; true' EXIT
if ! read -r -t 30 number <&"$display_fd"; then
  echo "with-xvfb: the X server did not start" >&2
  exit 1
fi
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
