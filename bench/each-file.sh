#!/usr/bin/env bash
# each-file.sh TOOL OUT FILE...: runs one process of TOOL per file, in turn,
# the way a folder of scenes is converted. TOOL is "kestrane=PATH" (writes
# OUT), "cat" (copies to OUT) or "assimp" (assimp info). A file that fails
# to convert does not stop the run.
set -u
tool=$1 out=$2
shift 2
for file in "$@"; do
  case $tool in
    kestrane=*) "${tool#kestrane=}" "$file" "$out" ;;
    cat) cat "$file" >"$out" ;;
    assimp) assimp info "$file" >/dev/null ;;
  esac
done 2>/dev/null
exit 0
