#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
export RW_BUILD_DIR=${RW_BUILD_DIR:-build}
export RW_SANITIZE=${RW_SANITIZE:-ON}
start=$(date +%s)
scripts/build.sh
built=$(date +%s)
echo "test.sh: build took $((built - start)) s"

# Fuzz targets, where a folder has them, run for a short fixed time in their own clang build.
if [[ -x scripts/fuzz.sh ]]; then
  scripts/fuzz.sh
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$RW_BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 900
echo "test.sh: tests took $(( $(date +%s) - built )) s"
