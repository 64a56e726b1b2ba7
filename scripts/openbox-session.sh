#!/usr/bin/env bash
# Starts openbox the way the suite's sessions run it (the demo, the process tests): with the
# system's own openbox configuration, except that its mouse bindings take the Super key where
# openbox has the Alt key. Alt is Readweaver's option key, and an Option-drag moves bases in the
# contig editor; openbox otherwise grabs every Alt-drag in any window to move that window, so the
# press never reached the program. Super-drag now moves and resizes windows instead.
# openbox-session.sh [openbox arguments...]; RW_OPENBOX_SYSTEM_CONFIG names another base file.
# The script becomes openbox, so whoever started it can stop openbox by the script's process.
set -euo pipefail

system=${RW_OPENBOX_SYSTEM_CONFIG:-/etc/xdg/openbox/rc.xml}
folder="${TMPDIR:-/tmp}/rw-openbox-$(id -u)"
mkdir -p "$folder"
# Every session writes the same file; a rename puts it in place whole, so sessions starting side by
# side never read a half-written one.
draft=$(mktemp "$folder/rc.XXXXXX")
# A binding's modifiers come before the button, joined by dashes ("A-Left", "C-A-Up", "A-S-Down").
sed -E 's/(button="([A-Z]-)*)A-/\1W-/' "$system" >"$draft"
mv -f "$draft" "$folder/rc.xml"
exec openbox --sm-disable --config-file "$folder/rc.xml" "$@"
