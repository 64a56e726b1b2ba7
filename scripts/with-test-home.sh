#!/usr/bin/env bash
# Runs one test program with a home of its own, made empty first: with-test-home.sh <folder>
# <program> [arguments...]. Without it the tests read and wrote the tester's own preferences,
# Documents and data folders, and test programs that ctest runs side by side changed each other's
# settings under their feet (one clearing a first-use flag another had just set).
set -euo pipefail

home=$1
shift
rm -rf "$home"
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
exec "$@"
