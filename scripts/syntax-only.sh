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
# read) is compiled for real, since the checks of the target's files read it, with a checksum of
# its headers beside it for ccache (scripts/pch-launcher.sh).
for argument; do
  [[ $argument == c++-header ]] && exec "$(dirname "$0")/pch-launcher.sh" "$@"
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
