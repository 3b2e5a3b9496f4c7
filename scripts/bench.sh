# Builds in release mode, generates the benchmark inputs once and prints the
# performance table: kestrane against a plain copy (cat) and against
# assimp's ASE importer, then the micro-benchmarks.
# Environment: BENCH_RUNS (default 5), BENCH_SIZES (default "1 10 100", in MB).
set -euo pipefail
source scripts/common.sh

runs=${BENCH_RUNS:-5}
sizes=${BENCH_SIZES:-"1 10 100"}
variants="plain last-material-bare many-materials no-normals-no-tverts"
release=build-release
inputs=build/bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! configure_and_build "$release" Release -DKESTRANE_BENCH=ON -DKESTRANE_TESTS=OFF -DKESTRANE_GUI=OFF \
    >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log" >&2
  exit 1
fi

gen=$release/bench/kestrane_gen
measure=$release/bench/kestrane_measure
kestrane=$(find "$release" -maxdepth 2 -type f -name kestrane -perm -u+x | head -n 1)

mkdir -p "$inputs"
for size in $sizes; do
  for variant in $variants; do
    file=$inputs/$variant-${size}MB.ase
    [ -s "$file" ] || "$gen" "$variant" "$size" 1 "$file"
  done
done

# seconds kilobytes status, or "- - -" when the program is missing.
measure_cmd() {
  [ -n "$1" ] || { echo "- - -"; return; }
  "$measure" "$runs" "${@:2}"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { if (k == "-") print "-"; else printf "%.1f", k / 1024 }'; }

echo "Machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC'); median of $runs runs"
echo
echo "| input | MB | T3D MB | kestrane s | kestrane RSS MiB | exit | cat s | cat RSS MiB | assimp s | assimp RSS MiB | kestrane/cat | kestrane/assimp | RSS/input |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|"
declare -A seconds
for size in $sizes; do
  for variant in $variants; do
    file=$inputs/$variant-${size}MB.ase
    bytes=$(stat -c %s "$file")
    rm -f "$scratch/out.t3d"
    read -r ks kk kx < <(measure_cmd "$kestrane" -- "$kestrane" "$file" "$scratch/out.t3d")
    t3d_mb=$(awk -v b="$(stat -c %s "$scratch/out.t3d" 2>/dev/null || echo 0)" 'BEGIN { printf "%.1f", b / 1e6 }')
    read -r cs ck _ < <(measure_cmd cat --stdout "$scratch/copy.ase" -- cat "$file")
    read -r as ak _ < <(measure_cmd assimp -- assimp info "$file")
    seconds[$variant-$size]=$ks
    rss_ratio=$(awk -v k="$kk" -v b="$bytes" 'BEGIN { if (k == "-") print "-"; else printf "%.2f", k * 1024 / b }')
    printf '| %s | %.1f | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' \
      "$variant" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" "$t3d_mb" "$ks" "$(mib "$kk")" "$kx" \
      "$cs" "$(mib "$ck")" "$as" "$(mib "$ak")" "$(ratio "$ks" "$cs")" "$(ratio "$ks" "$as")" "$rss_ratio"
  done
done

largest=${sizes##* }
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
