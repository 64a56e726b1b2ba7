#!/usr/bin/env bash
# Configures and builds the suite. Settings come from the environment:
#   RW_BUILD_DIR (build), RW_BUILD_TYPE (Debug), RW_SANITIZE (OFF), RW_JOBS (all cores),
#   RW_COMPILER (Debian's default c++; "clang" for the clang the tests are built with),
#   RW_CMAKE_ARGS (more cmake arguments). With --configure-only it stops after configuring.
set -euo pipefail
cd "$(dirname "$0")/.."

# ccache, when present, is shared by every checkout on the machine: paths below the checkout are
# hashed relative to it and the working folder not at all, so a fresh clone of a commit already
# built elsewhere finds the objects. Precompiled headers need the two pch sloppinesses.
export CCACHE_BASEDIR=$PWD
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# Depend mode takes the included files from the compiler's own dependency file (Ninja asks for
# one with -MD) instead of running the preprocessor once more on a miss: an empty cache (a fresh
# CI machine) then costs no more than building without ccache. Hits are found as before.
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}
# The inode cache keeps the digest of each header it has hashed, by its inode and times, so that the
# few hundred outside headers every compile lists (Qt's, Boost's, the standard library's) are read
# and hashed once a build rather than once a compile. Keys are unchanged: hits across clones stay.
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-true}

compilers=()
if [[ ${RW_COMPILER:-} == clang ]]; then
  compilers=(-DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19)
fi

build_dir=${RW_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja "${compilers[@]}" \
  -DCMAKE_BUILD_TYPE="${RW_BUILD_TYPE:-Debug}" \
  -DRW_SANITIZE="${RW_SANITIZE:-OFF}" \
  ${RW_CMAKE_ARGS:-} >/dev/null
[[ ${1:-} == --configure-only ]] && exit 0
cmake --build "$build_dir" -j "${RW_JOBS:-$(nproc)}"
