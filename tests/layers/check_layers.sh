#!/usr/bin/env bash
# The include rules of cmake/Layers.cmake, held on a small project of its
# own: two libraries of the core layer (core/shown, core/user) and one of the
# platform layer (platform/above). Each case sets what core/shown names
# public, what its Public.h includes and what core/user's source includes,
# then configures and builds; it must pass, or fail at the step named with
# the words given. The cases run in order in one build folder, as a
# developer's changes meet one build tree: a header named public in one case
# and not in the next must be gone from the public root.
# Usage: check_layers.sh REPOSITORY CXX_COMPILER
set -euo pipefail
repo=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$work/project
mkdir -p "$project/core/shown" "$project/core/user" "$project/platform/above"

cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(LayersCase LANGUAGES CXX)
include($repo/cmake/Layers.cmake)
add_subdirectory(core/shown)
add_subdirectory(core/user)
add_subdirectory(platform/above)
kestrane_check_layers()
kestrane_layer_headers(core)
kestrane_layer_headers(platform)
CMAKE
cat >"$project/core/user/CMakeLists.txt" <<'CMAKE'
add_library(user User.cpp)
kestrane_layer(user core)
CMAKE
cat >"$project/platform/above/CMakeLists.txt" <<'CMAKE'
add_library(above Above.cpp)
kestrane_layer(above platform)
kestrane_public_headers(above Above.h)
CMAKE
echo '#pragma once' >"$project/core/shown/Private.h"
echo '#pragma once' >"$project/core/user/Own.h"
echo '#pragma once' >"$project/platform/above/Above.h"
echo '#include "platform/above/Above.h"' >"$project/platform/above/Above.cpp"
printf '#include "core/shown/Public.h"\n#include "core/shown/Private.h"\n' >"$project/core/shown/Shown.cpp"

# name | public headers of core/shown | what Public.h includes | what User.cpp includes | outcome
cases='
the public header of another library|Public.h|-|core/shown/Public.h|pass
a header of the own folder that is not public|Public.h|-|core/user/Own.h|pass
a header of another library named public|Public.h Private.h|-|core/shown/Private.h|pass
the same header, no longer named public|Public.h|-|core/shown/Private.h|build:core/shown/Private.h: No such file or directory
a public header of a layer above|Public.h|-|platform/above/Above.h|build:platform/above/Above.h: No such file or directory
a public header that includes a private one|Public.h|core/shown/Private.h|core/user/Own.h|build:core/shown/Private.h: No such file or directory
a public header that is not there|Public.h Gone.h|-|core/shown/Public.h|configure:there is no header core/shown/Gone.h
'

# run_case PUBLIC PUBLIC_INCLUDES USER_INCLUDES: the step that failed and its
# output in $work/log, or "pass".
run_case() {
  printf 'add_library(shown Shown.cpp)\nkestrane_layer(shown core)\nkestrane_public_headers(shown %s)\n' "$1" \
    >"$project/core/shown/CMakeLists.txt"
  printf '#pragma once\n' >"$project/core/shown/Public.h"
  [ "$2" = - ] || printf '#include "%s"\n' "$2" >>"$project/core/shown/Public.h"
  printf '#include "%s"\n' "$3" >"$project/core/user/User.cpp"
  if ! cmake -S "$project" -B "$work/build" -DCMAKE_CXX_COMPILER="$compiler" >"$work/log" 2>&1; then
    echo configure
  elif ! cmake --build "$work/build" >"$work/log" 2>&1; then
    echo build
  else
    echo pass
  fi
}

failures=0
while IFS='|' read -r name public public_includes user_includes outcome; do
  [ -n "$name" ] || continue
  step=$(run_case "$public" "$public_includes" "$user_includes")
  expected_step=${outcome%%:*}
  words=${outcome#*:}
  if [ "$step" != "$expected_step" ]; then
    echo "FAILED: $name: $step, expected $expected_step" >&2
    cat "$work/log" >&2
    failures=$((failures + 1))
  elif [ "$step" != pass ] && ! tr -s ' \n' ' ' <"$work/log" | grep -qF "$words"; then
    echo "FAILED: $name: $step failed without \"$words\"" >&2
    cat "$work/log" >&2
    failures=$((failures + 1))
  else
    echo "ok: $name ($step)"
  fi
done <<<"$cases"
[ "$failures" -eq 0 ]
