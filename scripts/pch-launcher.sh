#!/usr/bin/env bash
# Compiler launcher of the builds whose targets precompile the outside headers their files read
# (RW_ALONE_PCH: scripts/test.sh's build, and scripts/compile-alone.sh through syntax-only.sh).
# It runs the compile through ccache when ccache is there, so that a clone finds the objects another
# clone of the same sources made.
#
# A precompiled header holds the path of the build folder it was made in, so ccache, which hashes
# the header that a compile reads into the compile's key, would find no object of another clone.
# Beside each precompiled header goes a checksum of the headers' text instead (preprocessed without
# line markers, which name the build folder), which ccache hashes in its place
# (CCACHE_PCH_EXTSUM). clang's precompiled header is made by the compiler every time: one
# restored from the cache would name the other clone's folder, and clang refuses a header whose
# inputs it cannot find. g++'s is taken from the cache like any object.
set -uo pipefail
launcher=()
command -v ccache >/dev/null && launcher=(ccache)
export CCACHE_PCH_EXTSUM=true

for argument; do
  if [[ $argument == c++-header ]]; then
    preprocess=()
    header=
    for ((i = 1; i <= $#; i++)); do
      case ${!i} in
        -o) ((i++)); header=${!i} ;;
        -MT|-MF) ((i++)) ;;
        -c|-MD) ;;
        # clang's way of asking for the header to be written, which preprocessing does not take.
        -Xclang)
          next=$((i + 1))
          if [[ ${!next} == -emit-pch ]]; then
            i=$next
          else
            preprocess+=("${!i}")
          fi
          ;;
        *) preprocess+=("${!i}") ;;
      esac
    done
    "${preprocess[@]}" -E -P | sha256sum | cut -d' ' -f1 >"$header.sum" || exit
    [[ $(basename "$1") == clang* ]] && exec "$@"
    exec "${launcher[@]}" "$@"
  fi
done
# CMake hands clang the header that stands for the precompiled one as "-Xclang -include -Xclang
# <path>", with the build folder's absolute path, which ccache does not make relative as it does
# the paths of the options it knows (CCACHE_BASEDIR): made relative here, to the build folder ninja
# runs the compile in.
arguments=()
while (($#)); do
  if [[ $1 == -Xclang && ${2:-} == -include && ${3:-} == -Xclang && ${4:-} == "$PWD"/* ]]; then
    arguments+=(-Xclang -include -Xclang "${4#"$PWD"/}")
    shift 4
    continue
  fi
  arguments+=("$1")
  shift
done
exec "${launcher[@]}" "${arguments[@]}"
