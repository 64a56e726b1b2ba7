#!/usr/bin/env bash
# Compiler launcher of scripts/compile-alone.sh: runs the compile command it is given with
# -fsyntax-only in place of -c, so that the compiler reads and checks the whole file (every header,
# every template it uses) without writing code, and leaves an empty object behind for ninja. The
# dependency file (-MD) is still written, so ninja's view of the build stays whole. Through ccache
# when it is there: it keeps the answer of a file whose text and headers are unchanged, so a clone
# of a commit checked before costs next to nothing.
set -uo pipefail
launcher=()
command -v ccache >/dev/null && launcher=(ccache)

# A precompiled header (compile-alone.sh has each target precompile the outside headers its files
# read) is compiled for real: the checks of the target's files read it. The compiler writes a
# different file each time for the same headers, which ccache would hash into every key that reads
# it, so no clone would find another's answers; beside it goes a checksum of the headers' text
# (preprocessed without line markers, which name the build folder), which ccache hashes in its place
# (CCACHE_PCH_EXTERNAL_CHECKSUM).
for argument; do
  if [[ $argument == c++-header ]]; then
    preprocess=()
    header=
    for ((i = 1; i <= $#; i++)); do
      case ${!i} in
        -o) ((i++)); header=${!i} ;;
        -MT|-MF) ((i++)) ;;
        -c|-MD) ;;
        *) preprocess+=("${!i}") ;;
      esac
    done
    "${preprocess[@]}" -E -P | sha256sum | cut -d' ' -f1 >"$header.sum" || exit
    exec "${launcher[@]}" "$@"
  fi
done
arguments=()
object=
while (($#)); do
  case $1 in
    -c) arguments+=(-fsyntax-only) ;;
    -o) object=$2; shift ;;
    *) arguments+=("$1") ;;
  esac
  shift
done
"${launcher[@]}" "${arguments[@]}" || exit
[[ -z "$object" ]] || : >"$object"
