#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs every test.
# One clang build serves the tests and the fuzz targets; unity batches and a compiler cache shared
# between checkouts keep it short. A syntax pass with Debian's g++ keeps the
# code building with the compiler users have.
set -euo pipefail
cd "$(dirname "$0")/.."

step_start=$(date +%s)
step() {
  local now
  now=$(date +%s)
  echo "test.sh: $1 took $((now - step_start)) s"
  step_start=$now
}

scripts/install-deps.sh
step "installing"

export RW_BUILD_DIR=${RW_BUILD_DIR:-build-test}
export RW_SANITIZE=${RW_SANITIZE:-ON}
export RW_COMPILER=${RW_COMPILER:-clang}
# No precompiled headers here: a clang .pch holds its build folder's path, so the objects built on
# it would not be found again by the next clone's build, and the model's saves less than that.
export RW_CMAKE_ARGS="-DRW_FUZZ=ON -DRW_UNITY=ON -DRW_PCH=OFF -DRW_TEST_SHARDS=4 ${RW_CMAKE_ARGS:-}"
scripts/build.sh
step "the build"

# The product code with Debian's g++ too, on request: it costs a third of the build, and every
# developer's own build uses g++ already.
if [[ ${RW_GCC_CHECK:-0} == 1 ]]; then
  python3 scripts/gcc_check.py "$RW_BUILD_DIR" "$(nproc)"
  step "the g++ check"
fi

# Fuzz targets, where a folder has them, run from their seed corpora within a fixed time budget.
RW_FUZZ_BUILD_DIR=$RW_BUILD_DIR scripts/fuzz.sh
step "fuzzing"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Two kinds of test share the machine. One that drives windows waits on them, on the X server and
# on the outside tools for most of its run; one that computes all the way wants a core. ctest runs
# one more of each than there are cores side by side: every window-driving test takes one of the
# "displays" offered here besides its processor, so the others never wait behind them (the
# companion's protocol timeouts and gmap_build's pauses leave a core idle now and then too).
cores=$(nproc)
printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [{"id": "0", "slots": %d}]}]}\n' \
  "$(( cores + 1 ))" > "$RW_BUILD_DIR/test-resources.json"
# A test that fails is run once more before the run counts it as failed: the process roads drive
# real windows with xdotool while every core is busy, and on such a machine a window that comes up
# late now and then loses a click or a key. A fault of the program fails both times; the output
# keeps the first failure, so a retried pass is still seen.
(cd "$RW_BUILD_DIR" && ctest --output-on-failure -j "$(( 2 * (cores + 1) ))" --resource-spec-file test-resources.json \
  --timeout 900 --repeat until-pass:2)
step "the tests"
