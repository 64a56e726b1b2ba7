#!/usr/bin/env bash
# Configures and builds the suite. Settings come from the environment:
#   RW_BUILD_DIR (build), RW_BUILD_TYPE (Debug), RW_SANITIZE (OFF), RW_JOBS (all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${RW_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE="${RW_BUILD_TYPE:-Debug}" \
  -DRW_SANITIZE="${RW_SANITIZE:-OFF}" \
  ${RW_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j "${RW_JOBS:-$(nproc)}"
