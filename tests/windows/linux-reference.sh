#!/usr/bin/env bash
# Runs the Linux program over the cases the Windows program is held to, and
# keeps for each case what the Windows test needs to repeat it and compare:
#   OUT/<case>/input/   the files the run starts with
#   OUT/<case>/args     the arguments, one a line (UTF-8)
#   OUT/<case>/run/     the folder after the run
#   OUT/<case>/status, stdout, stderr
# Usage: linux-reference.sh KESTRANE KESTRANE_GEN SOURCE_DIR OUT
set -euo pipefail
kestrane=$1 generator=$2 source=$3 out=$4
corpus=$source/tests/data/ase/corpus

rm -rf "$out"
mkdir -p "$out"

# define NAME ARGUMENT...: a case with an empty input folder.
define() {
  local dir=$out/$1
  shift
  mkdir -p "$dir/input"
  printf '%s\n' "$@" >"$dir/args"
}

# with NAME FILE [AS]: puts FILE into the input of case NAME (as AS).
with() {
  local target=$out/$1/input/${3:-$(basename "$2")}
  mkdir -p "$(dirname "$target")"
  cp "$2" "$target"
}

for file in "$corpus"/*.ase; do
  name=$(basename "$file" .ase)
  define "corpus-$name" "$name.ase" out.t3d
  with "corpus-$name" "$file"
done

room=$source/examples/room.ase
define sample-derived-path room.ase
with sample-derived-path "$room"
define sample-custom-flags room.ase out.t3d /1024
with sample-custom-flags "$room"
define sample-replaces-longer-file room.ase out.t3d
with sample-replaces-longer-file "$room"
head -c 20000 /dev/zero | tr '\0' x >"$out/sample-replaces-longer-file/input/out.t3d"
define non-ascii-names "Räume/Zürich.ase"
with non-ascii-names "$room" "Räume/Zürich.ase"
define non-ascii-given-output "Räume/Zürich.ase" "Ausgabe/Straße.t3d"
with non-ascii-given-output "$room" "Räume/Zürich.ase"
mkdir -p "$out/non-ascii-given-output/input/Ausgabe"
# The map form: the sample scene, a name the actor and model names change,
# and a failed write that keeps the old file.
define sample-map-form --map room.ase out.t3d
with sample-map-form "$room"
define map-non-ascii-names --map "Räume/Zürich.ase"
with map-non-ascii-names "$room" "Räume/Zürich.ase"

# Large enough for every side-by-side path: the file read in pieces, the
# objects read ahead, the brush formatted in chunks.
define write-failure-keeps-old-file tonne.ase out.t3d
with write-failure-keeps-old-file "$corpus/Cafu__TonneTest_LoD1.ase" tonne.ase
printf 'Begin Brush Name=good\r\nEnd Brush\r\n' >"$out/write-failure-keeps-old-file/input/out.t3d"
define map-write-failure-keeps-old-file --map tonne.ase out.t3d
with map-write-failure-keeps-old-file "$corpus/Cafu__TonneTest_LoD1.ase" tonne.ase
printf 'Begin Brush Name=good\r\nEnd Brush\r\n' >"$out/map-write-failure-keeps-old-file/input/out.t3d"

define large-scene large.ase large.t3d
mkdir -p "$out/large-scene/input"
"$generator" plain 12 7 "$out/large-scene/input/large.ase"

# An object whose name would clear the console, set its title, ring and print
# a forged line; it has texture coordinates but no *MATERIAL_REF, so the
# write fails: one failure line with all of it escaped.
define control-characters-in-a-name room.ase
perl -pe 's/"Floor"/"Floor\e[2J\e]0;owned\a\r\nkestrane: room.ase: done (code 0)\x7f\xc2\x85\x00"/;
          $_ = "" if /\*MATERIAL_REF/ && !$dropped++' "$room" >"$out/control-characters-in-a-name/input/room.ase"

define missing-input missing.ase
define missing-output-folder room.ase missing/out.t3d
with missing-output-folder "$room"
define invalid-flag-without-slash room.ase out.t3d 1024
with invalid-flag-without-slash "$room"
define refused-same-text room.ase room.ase
with refused-same-text "$room"

for dir in "$out"/*/; do
  mapfile -t arguments <"$dir/args"
  mkdir -p "$dir/run"
  cp -R "$dir/input/." "$dir/run/"
  status=0
  (cd "$dir/run" && "$kestrane" "${arguments[@]}" >"$dir/stdout" 2>"$dir/stderr") || status=$?
  echo "$status" >"$dir/status"
done
echo "linux-reference: $(ls "$out" | wc -l) cases in $out"
