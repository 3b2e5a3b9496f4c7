# Builds in release mode, generates the benchmark inputs once and prints the
# performance tables: kestrane on all cores, on two (taskset -c 0,1) and on
# one (taskset -c 0) against a plain copy (cat), against the safe copy of its
# own output (the T3D copied into a new file that is renamed over the old
# one, the floor of a safe write, on the same cores, the two in turn so that
# a busy machine moves their ratio little) and against assimp's ASE
# importer, with a row for the shared corpus converted one process a file;
# then the largest plain input converted to a new file each time; then the
# start-up of the default build (window toolkit included) against
# the KESTRANE_GUI=OFF build and assimp on the sample scene and each corpus
# file; then the micro-benchmarks.
# Environment: BENCH_RUNS (default 5), BENCH_SIZES (default "1 10 100", in
# MB), BENCH_START_RUNS (default 21, for the start-up table), BENCH_KESTRANE
# (another KESTRANE_GUI=OFF kestrane to time in place of this tree's, such as
# a build from before a change).
set -euo pipefail
source scripts/common.sh

runs=${BENCH_RUNS:-5}
start_runs=${BENCH_START_RUNS:-21}
sizes=${BENCH_SIZES:-"1 10 100"}
variants="plain last-material-bare many-materials no-normals-no-tverts many-keywords"
release=build-release
release_gui=build-release-gui
inputs=build/bench
corpus=tests/data/ase/corpus
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

build_or_show() {
  if ! configure_and_build "$@" >"$scratch/build.log" 2>&1; then
    cat "$scratch/build.log" >&2
    exit 1
  fi
}
build_or_show "$release" Release -DKESTRANE_BENCH=ON -DKESTRANE_TESTS=OFF -DKESTRANE_GUI=OFF
build_or_show "$release_gui" Release -DKESTRANE_TESTS=OFF

gen=$release/bench/kestrane_gen
measure=$release/bench/kestrane_measure
find_kestrane() { find "$1" -maxdepth 2 -type f -name kestrane -perm -u+x | head -n 1; }
kestrane=${BENCH_KESTRANE:-$(find_kestrane "$release")}
kestrane_gui=$(find_kestrane "$release_gui")
assimp=assimp
command -v assimp >/dev/null || assimp=

mkdir -p "$inputs"
for size in $sizes; do
  for variant in $variants; do
    file=$inputs/$variant-${size}MB.ase
    [ -s "$file" ] || "$gen" "$variant" "$size" 1 "$file"
  done
done
mapfile -t corpus_files < <(find "$corpus" -maxdepth 1 -type f -iname '*.ase' | sort)

# measure_cmd PROGRAM-OR-EMPTY RUNS [--stdout FILE] -- COMMAND...: seconds
# kilobytes status, or "- - -" when the program is missing. The programs'
# own messages (corpus files that do not convert) are not shown.
measure_cmd() {
  [ -n "$1" ] || { echo "- - -"; return; }
  "$measure" "$2" "${@:3}" 2>/dev/null
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { if (k == "-") print "-"; else printf "%.1f", k / 1024 }'; }
mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1e6 }'; }

echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC');" \
  "load average $(cut -d ' ' -f 1-3 /proc/loadavg) at the start; median of $runs runs"
echo
echo "| input | MB | T3D MB | kestrane s | 2 cores s | 1 core s | kestrane RSS MiB | exit | cat s | safe copy s | safe copy 2 cores s | assimp s | assimp 1 core s | assimp RSS MiB | kestrane/cat | kestrane/safe copy | 2 cores/safe copy 2 cores | 1 core/assimp 1 core | RSS/input |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"

# row NAME INPUT-BYTES T3D-FILE KESTRANE... ::: CAT... ::: ASSIMP...: one
# line of the table; a T3D-FILE of "-" is a run of many files, whose output
# size and memory are not one file's, and which has no safe copy. KESTRANE
# runs as it is, on two cores and on one; CAT is kestrane_measure's
# arguments after RUNS; ASSIMP runs as it is and on one core. The ratios to
# the safe copy and to assimp on one core are the medians of paired runs.
row() {
  local name=$1 bytes=$2 t3d=$3
  shift 3
  local k=() c=() a=()
  while [ "$1" != ::: ]; do k+=("$1"); shift; done
  shift
  while [ "$1" != ::: ]; do c+=("$1"); shift; done
  shift
  a=("$@")
  rm -f "$scratch/out.t3d"
  local floor=() floor2=()
  if [ "$t3d" != - ] && [ -n "$kestrane" ] && "${k[@]}" >/dev/null 2>&1 && cp "$t3d" "$scratch/kept.t3d"; then
    floor=(--vs sh -c 'cat "$0" > "$1.tmp" && exec mv "$1.tmp" "$1"' "$scratch/kept.t3d" "$t3d")
    floor2=(--vs taskset -c 0,1 "${floor[@]:1}")
  fi
  read -r ks kk kx fs fr < <(measure_cmd "$kestrane" "$runs" -- "${k[@]}" "${floor[@]}")
  local t3d_mb=-
  [ "$t3d" = - ] || t3d_mb=$(mb "$(stat -c %s "$t3d" 2>/dev/null || echo 0)")
  read -r k2 _ _ f2 f2r < <(measure_cmd "$kestrane" "$runs" -- taskset -c 0,1 "${k[@]}" "${floor2[@]}")
  local assimp1=()
  [ -z "$assimp" ] || assimp1=(--vs taskset -c 0 "${a[@]}")
  read -r k1 _ _ a1 a1r < <(measure_cmd "$kestrane" "$runs" -- taskset -c 0 "${k[@]}" "${assimp1[@]}")
  read -r cs _ _ < <(measure_cmd cat "$runs" "${c[@]}")
  read -r as ak _ < <(measure_cmd "$assimp" "$runs" -- "${a[@]}")
  [ "$t3d" != - ] || { kk=-; ak=-; }
  rss_ratio=$(awk -v k="$kk" -v b="$bytes" 'BEGIN { if (k == "-") print "-"; else printf "%.2f", k * 1024 / b }')
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' \
    "$name" "$(mb "$bytes")" "$t3d_mb" "$ks" "$k2" "$k1" "$(mib "$kk")" "$kx" "$cs" "${fs:--}" "${f2:--}" "$as" \
    "${a1:--}" "$(mib "$ak")" "$(ratio "$ks" "$cs")" "${fr:--}" "${f2r:--}" "${a1r:--}" "$rss_ratio"
  seconds[$name]=$ks
}

declare -A seconds
for size in $sizes; do
  for variant in $variants; do
    file=$inputs/$variant-${size}MB.ase
    row "$variant-$size" "$(stat -c %s "$file")" "$scratch/out.t3d" \
      "$kestrane" "$file" "$scratch/out.t3d" ::: \
      --stdout "$scratch/copy.ase" -- cat "$file" ::: \
      assimp info "$file"
  done
done
corpus_bytes=$(cat "${corpus_files[@]}" | wc -c)
each=bench/each-file.sh
row "corpus folder (${#corpus_files[@]} files, one process each)" "$corpus_bytes" - \
  "$each" "kestrane=$kestrane" "$scratch/out.t3d" "${corpus_files[@]}" ::: \
  -- "$each" cat "$scratch/copy.ase" "${corpus_files[@]}" ::: \
  "$each" assimp - "${corpus_files[@]}"
echo "(the first column of the table names the variant and its size in MB)"

# Above, every run writes over the output of the run before, as converting a
# scene again does; here the output is removed first, as for a first
# conversion, and cat's copy too.
largest=${sizes##* }
fresh_input=$inputs/plain-${largest}MB.ase
echo
echo "New T3D files: plain-$largest converted to a file removed before each run, median of $runs runs"
echo
echo "| cores | kestrane s | cat into a new file s | kestrane/cat |"
echo "|---|---|---|---|"
read -r fc _ _ < <(measure_cmd cat "$runs" -- sh -c 'rm -f "$1" && exec cat "$0" > "$1"' "$fresh_input" "$scratch/copy.ase")
for cores in all 0,1 0; do
  pin=()
  [ "$cores" = all ] || pin=(taskset -c "$cores")
  read -r fk _ _ < <(measure_cmd "$kestrane" "$runs" -- "${pin[@]}" sh -c 'rm -f "$2" && exec "$0" "$1" "$2"' \
    "$kestrane" "$fresh_input" "$scratch/out.t3d")
  printf '| %s | %s | %s | %s |\n' "$cores" "$fk" "$fc" "$(ratio "$fk" "$fc")"
done

echo
echo "Start-up: one small file converted, the median of three rounds' medians of $start_runs runs"
echo
echo "| input | KB | default build s | KESTRANE_GUI=OFF s | assimp info s | default/GUI=OFF | default/assimp |"
echo "|---|---|---|---|---|---|---|"
# The median of the numbers given, or "-" when one of them is.
median_of() {
  case " $* " in *" - "*) echo -; return ;; esac
  printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"
}
# The three programs take turns, three rounds of start_runs runs each, so that
# a minute of a busier machine does not fall on one of them only; each is
# run once before, so that the first file does not time loading it cold.
"$kestrane_gui" examples/room.ase "$scratch/small.t3d" >/dev/null 2>&1 || true
"$kestrane" examples/room.ase "$scratch/small.t3d" >/dev/null 2>&1 || true
[ -z "$assimp" ] || assimp info examples/room.ase >/dev/null 2>&1 || true
for file in examples/room.ase "${corpus_files[@]}"; do
  g=() n=() a=()
  for round in 1 2 3; do
    read -r s _ _ < <(measure_cmd "$kestrane_gui" "$start_runs" -- "$kestrane_gui" "$file" "$scratch/small.t3d")
    g+=("$s")
    read -r s _ _ < <(measure_cmd "$kestrane" "$start_runs" -- "$kestrane" "$file" "$scratch/small.t3d")
    n+=("$s")
    read -r s _ _ < <(measure_cmd "$assimp" "$start_runs" -- assimp info "$file")
    a+=("$s")
  done
  gs=$(median_of "${g[@]}") ns=$(median_of "${n[@]}") as=$(median_of "${a[@]}")
  printf '| %s | %.1f | %s | %s | %s | %s | %s |\n' "$(basename "$file")" \
    "$(awk -v b="$(stat -c %s "$file")" 'BEGIN { print b / 1e3 }')" "$gs" "$ns" "$as" \
    "$(ratio "$gs" "$ns")" "$(ratio "$gs" "$as")"
done

echo
for variant in $variants; do
  [ "$variant" = plain ] && continue
  echo "$variant / plain at ${largest} MB: $(ratio "${seconds[$variant-$largest]}" "${seconds[plain-$largest]}")"
done
set -- $sizes
if [ $# -ge 2 ]; then
  previous=$(echo "$sizes" | awk '{ print $(NF - 1) }')
  for variant in $variants; do
    echo "$variant ${largest} MB / ${previous} MB: $(ratio "${seconds[$variant-$largest]}" "${seconds[$variant-$previous]}")"
  done
fi
[ -n "$kestrane" ] || echo "kestrane executable not built: its columns are empty"

if [ -x "$release/bench/kestrane_microbench" ]; then
  echo
  "$release/bench/kestrane_microbench" --benchmark_counters_tabular=true
else
  echo "micro-benchmarks not built (their libraries do not exist yet)"
fi
