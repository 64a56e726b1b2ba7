#!/usr/bin/env bash
# Runs one test program with a home of its own, made empty first: with-test-home.sh <folder>
# <program> [arguments...]. Without it the tests read and wrote the tester's own preferences,
# Documents and data folders, and test programs that ctest runs side by side changed each other's
# settings under their feet (one clearing a first-use flag another had just set).
set -euo pipefail

home=$1
shift
rm -rf "$home"
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/site-config/Readweaver"

# Every Readweaver and every bridge test listens for its companion on a port of the companion
# link's range. The program's range has 11 ports; with a test program on each core, each holding
# one for its whole run, the last to start found none free. Each test program gets a range of 20
# of its own instead, as the machine's site default (below the test's own preferences, which a
# test may point anywhere). Two programs that draw the same range still share 20 ports.
first_port=$(( 20000 + ($$ % 600) * 20 ))
cat > "$home/site-config/Readweaver/Readweaver.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CorvantPortInterval</key>
	<string>[$first_port, $(( first_port + 19 ))]</string>
</dict>
</plist>
PLIST

export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
export XDG_CONFIG_DIRS="$home/site-config:${XDG_CONFIG_DIRS:-/etc/xdg}"
exec "$@"
