#!/usr/bin/env bash
# Checks that every source file of the tree (product, tests and benchmarks alike) compiles on its
# own with Debian's g++, as users build it: no unity batch, and none of the project's headers
# precompiled. A unity batch or a precompiled header supplies what a file forgets to include, or a
# helper that another file of the batch defines, and the build a user runs then fails where CI
# passed.
#
#   scripts/compile-alone.sh [build folder]      (default build-alone; RW_JOBS jobs, all cores)
#   RW_COMPILE_ALONE_ONLY=<regex> checks only the objects whose path in the build folder matches
#   ("Main/Variance/", say).
#   RW_COMPILE_ALONE_STRICT=1 precompiles nothing at all (see below): three times the work, for a
#   check before a change that moves the outside includes about.
#   scripts/compile-alone.sh --batches [build folder] reads the code in unity batches instead, a
#   fifth of the work: it shows what g++ refuses that clang takes, and no longer what a file
#   forgets to include. scripts/test.sh checks that in its clang build, which compiles every file on
#   its own, and runs this beside it.
#
# The folder is configured as a plain g++ build, and ninja makes every object of it through
# scripts/syntax-only.sh, which checks each file with -fsyntax-only and writes nothing: no code is
# generated and nothing is linked, so it costs the compiler's front end alone. Three quarters of
# that was reading the same outside headers (the standard library's, Qt's, Boost's, GoogleTest's)
# for every file, so the outside headers the files reach are precompiled (RW_ALONE_PCH,
# scripts/outside-headers.py), once for each set of compile flags the targets share
# (scripts/alone-pch-groups.py), and every check starts from them. What the check is for stays
# whole: a file that forgets one of the project's own headers, or borrows a helper of another file,
# still fails. What it no longer sees is a file that forgets an outside header which another file
# checked with the same flags includes; the strict mode does. Generated sources (Qt's moc output,
# the resources) are made first as the real build makes them. Every file that fails is listed, and
# the check fails. The answers go through ccache (see syntax-only.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
batches=0
if [[ ${1:-} == --batches ]]; then
  batches=1
  shift
fi
build=${1:-build-alone}
jobs=${RW_JOBS:-$(nproc)}
# The compiler cache is shared with every checkout, as in scripts/build.sh. The checks read
# precompiled headers, which ccache matches through the checksum scripts/pch-launcher.sh writes
# beside each.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_DEPEND=${CCACHE_DEPEND:-1}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM=true
# Each header hashed once a pass rather than once a check (see scripts/build.sh).
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-true}

alone_pch=$([[ ${RW_COMPILE_ALONE_STRICT:-0} == 1 || $batches == 1 ]] && echo OFF || echo ON)
unity=$([[ $batches == 1 ]] && echo ON || echo OFF)
configure() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= -DRW_SANITIZE=OFF -DRW_FUZZ=OFF -DRW_BENCH=ON -DRW_UNITY="$unity" -DRW_PCH=OFF \
    -DRW_ALONE_PCH="$alone_pch" -DRW_ALONE_PCH_GROUPS="$1" \
    -DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/scripts/syntax-only.sh" \
    -DCMAKE_C_COMPILER_LAUNCHER="$PWD/scripts/syntax-only.sh" >/dev/null
}
# Twice: the first configure shows the flags each target's files are checked with, and targets
# with the same flags then share one precompiled header (scripts/alone-pch-groups.py).
configure ""
if [[ $alone_pch == ON ]]; then
  /usr/bin/python3 scripts/alone-pch-groups.py "$build"
  configure "$(realpath "$build")/alone-pch-groups.cmake"
fi

# Moc runs without waiting for the libraries its target links (CMAKE_AUTOGEN_ORIGIN_DEPENDS), and
# the objects' and precompiled headers' order-only dependencies are dropped: they wait for every library a target links
# and for the resources its tests read (through tools that would have to be linked for real),
# none of which a compile reads. Generated sources (moc's, the resources' code) stay explicit
# inputs and are made first.
# Moc's and rcc's own edges keep order-only dependencies on the targets their target waits for
# (test executables wait for the programs they start): those go too, since they read only sources.
sed -E -e '/^build [^:]*\.(o|gch): C(XX)?_COMPILER__/ s/ \|\| .*$//' \
  -e '/: CUSTOM_COMMAND [^ ]*(\/(moc|rcc)|\.qrc)( |$)/ s/ \|\| .*$//' "$build/build.ninja" >"$build/compile-alone.ninja"

mapfile -t objects < <(ninja -C "$build" -f compile-alone.ninja -t targets all | sed -n 's/^\(.*\.o\): .*_COMPILER__.*/\1/p' \
  | grep -E -- "${RW_COMPILE_ALONE_ONLY:-.}")
if ((${#objects[@]} == 0)); then
  echo "compile-alone: the build folder $build lists no object to check" >&2
  exit 1
fi
log="$build/compile-alone.log"
what=$([[ $batches == 1 ]] && echo "unity batches and files of their own" || echo "files, each on its own,")
status=0
ninja -C "$build" -f compile-alone.ninja -j "$jobs" -k 0 "${objects[@]}" >"$log" 2>&1 || status=$?
mapfile -t failed < <(sed -n 's/^FAILED: \(.*\.o\) *$/\1/p' "$log")
if ((status != 0)); then
  # The errors and the failed edges only: the warnings of the files that compiled can fill
  # thousands of lines before them. (head closes the pipe early, which is no failure here.)
  { grep -E '^FAILED: |: error: |: fatal error: ' "$log" | head -n 200 >&2; } || true
  if ((${#failed[@]} > 0)); then
    echo "compile-alone: ${#failed[@]} of ${#objects[@]} $what do not compile with g++:" >&2
    printf '  %s\n' "${failed[@]}" >&2
  else
    echo "compile-alone: the check itself failed (see $log)" >&2
  fi
  exit 1
fi
warnings=$(grep -c ': warning: ' "$log" || true)
echo "compile-alone: all ${#objects[@]} $what compile with g++ ($warnings warnings, in $log)"
