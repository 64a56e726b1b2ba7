#!/usr/bin/env bash
# Sets up, builds and runs the furthest end-to-end path the suite has so far, and says what it did.
# The build is the one users make (Debian's g++, RelWithDebInfo); the road itself is
# scripts/demo-road.sh, which CI runs on its own build too.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
export RW_BUILD_DIR=${RW_BUILD_DIR:-build-demo}
RW_BUILD_TYPE=RelWithDebInfo RW_SANITIZE=OFF scripts/build.sh >/dev/null
exec scripts/demo-road.sh "$RW_BUILD_DIR"
