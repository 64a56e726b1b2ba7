#!/usr/bin/env bash
# Checks the library map, installs what is missing, builds with AddressSanitizer and UBSan, runs
# every test, checks that every file compiles on its own with Debian's g++, and runs the demo's
# road on the build.
# One clang build serves the tests, the fuzz targets and the demo's road. It compiles every file on
# its own, as users build, so that a file that forgets one of the project's headers fails here; the
# outside headers (the standard library's, Qt's, Boost's, GoogleTest's) are precompiled once for each
# set of compile flags the targets share, and a compiler cache shared between checkouts keeps the
# rest short. A second pass (scripts/compile-alone.sh --batches) checks all the code with Debian's
# g++, in unity batches, beside the build, the fuzzing and the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

step_start=$(date +%s)
step() {
  local now
  now=$(date +%s)
  echo "test.sh: $1 took $((now - step_start)) s"
  step_start=$now
}

# The library map first: it takes a second and needs nothing built. A link cycle, an include of a
# library that its user does not link, or a stale ARCHITECTURE.md ends the run here, with its
# reasons printed.
if ! /usr/bin/python3 scripts/architecture.py --check; then
  echo "test.sh: the library map's check failed (scripts/architecture.py --check, above)"
  exit 1
fi
step "checking the library map"

scripts/install-deps.sh
step "installing"

export RW_BUILD_DIR=${RW_BUILD_DIR:-build-test}
export RW_SANITIZE=${RW_SANITIZE:-ON}
export RW_COMPILER=${RW_COMPILER:-clang}
# No folder's own precompiled headers (they hold project headers, which would hide a missing
# include) and no unity batches: the outside headers alone are precompiled (RW_ALONE_PCH), through
# a launcher that lets ccache find the objects built on them from another clone
# (scripts/pch-launcher.sh). On two cores this build and the g++ pass in batches cost three
# quarters of what a unity build and a g++ check of every file on its own did. The libraries whose
# code the tests run longest are compiled at -O1 (RW_PRODUCT_OPTIMIZATION, cmake/RwTargets.cmake):
# the same checks, in a quarter less of the unit tests' processor time.
launcher=$PWD/scripts/pch-launcher.sh
build_args="-DRW_FUZZ=ON -DRW_UNITY=OFF -DRW_PCH=OFF -DRW_ALONE_PCH=ON -DRW_TEST_SHARDS=4 -DRW_PRODUCT_OPTIMIZATION=-O1 \
  -DCMAKE_CXX_COMPILER_LAUNCHER=$launcher -DCMAKE_C_COMPILER_LAUNCHER=$launcher ${RW_CMAKE_ARGS:-}"

# The g++ pass reads the code in unity batches, a fifth of the work of reading each file on its
# own, which the clang build does. It runs at the lowest priority from the start, beside the build
# (whose configure and links leave a processor idle), the fuzzing and the tests (which leave one
# idle while windows draw and outside tools start), and is waited for at the end.
mkdir -p "$RW_BUILD_DIR"
alone_log="$RW_BUILD_DIR/compile-alone.out"
alone_start=$(date +%s)
# A process group of its own (job control, for this one job), so that a run that stops early (a
# failed build) stops the pass with it. Not a session of its own: the scheduler shares the
# processors out between sessions first, and the pass would then take a whole core from the build
# and the tests whatever its priority.
set -m
nice -n 19 scripts/compile-alone.sh --batches "${RW_ALONE_BUILD_DIR:-build-alone}" >"$alone_log" 2>&1 &
alone=$!
set +m
trap 'kill -- -"$alone" 2>/dev/null || true' EXIT

# Twice configured: the first shows the flags each target's files are compiled with, and the
# targets with the same flags then share one precompiled header (scripts/alone-pch-groups.py).
RW_CMAKE_ARGS="$build_args -DRW_ALONE_PCH_GROUPS=" scripts/build.sh --configure-only
/usr/bin/python3 scripts/alone-pch-groups.py "$RW_BUILD_DIR"
RW_CMAKE_ARGS="$build_args -DRW_ALONE_PCH_GROUPS=$(realpath "$RW_BUILD_DIR")/alone-pch-groups.cmake" scripts/build.sh
step "the build"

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
# late now and then loses a click or a key. A fault of the program fails both times. A pass on the
# second try is no pass to overlook: the run ends by naming every test that needed one, with the
# cases that failed first (the output keeps their failure).
# ctest starts the tests it knows to be longest first, but a fresh build knows none: the times of
# CI's last runs (scripts/test-costs.txt) stand in for them.
/usr/bin/python3 scripts/test-costs.py seed "$RW_BUILD_DIR"
tests_log="$RW_BUILD_DIR/ctest.out"
tests=0
(cd "$RW_BUILD_DIR" && ctest --output-on-failure -j "$(( 2 * (cores + 1) ))" --resource-spec-file test-resources.json \
  --timeout 900 --repeat until-pass:2) 2>&1 | tee "$tests_log" || tests=$?
step "the tests"

# The main road a user takes, on the programs just built: a broken demo fails the run.
demo=0
scripts/demo-road.sh "$RW_BUILD_DIR" || demo=$?
step "the demo's road"

alone_status=0
wait "$alone" || alone_status=$?
cat "$alone_log"
echo "test.sh: the g++ pass ran $(( $(date +%s) - alone_start )) s beside the rest and ended $(( $(date +%s) - step_start )) s after it"
step "waiting for the g++ pass"

python3 scripts/retried-tests.py "$tests_log"
((demo == 0)) || echo "test.sh: the demo's road failed"
((alone_status == 0)) || echo "test.sh: g++ does not compile some of the code"
((tests == 0)) || echo "test.sh: some tests failed"
exit $(( tests || demo || alone_status ))
