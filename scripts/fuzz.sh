# Builds the libFuzzer targets with clang in build-fuzz/ and runs them all at
# once for SECONDS seconds (default 60). Each run starts from its seeds in
# tests/fuzz/corpus/ (the ASE targets also from the test corpus and the
# sample scene) and keeps what it finds in build-fuzz/corpus/<run>/. Fails
# when any run reports a crash, a hang over 1 s, a leak or an allocation over
# 256 MB; the input that did it is left in build-fuzz/artifacts/<run>/.
#
# One more run, convert_large, feeds the conversion generated scenes of a
# few megabytes, which the reader reads ahead and the writer formats side by
# side, paths the small inputs never reach. Such an input takes a few tenths
# of a second under the sanitizers and the corpus it keeps in memory grows by
# megabytes (near 1 GB after 15 minutes), so it allows 5 s per input and 4 GB
# in all, starts afresh each time, and keeps the limit of 256 MB on any one
# allocation.
set -euo pipefail
source scripts/common.sh

seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: ./dev.sh fuzz SECONDS" >&2; exit 2; }
build=build-fuzz
seeds=tests/fuzz/corpus
ase_seeds="$seeds/ase tests/data/ase/corpus examples"
small_limits="-timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256 -max_len=65536"

mkdir -p "$build"
if ! configure_and_build "$build" RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKESTRANE_FUZZ=ON \
    -DKESTRANE_TESTS=OFF -DKESTRANE_GUI=OFF -DKESTRANE_BENCH=OFF >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  exit 1
fi
rm -rf "$build/large-seeds" "$build/corpus/convert_large"
mkdir -p "$build/large-seeds"
"$build/tests/fuzz/kestrane_fuzz_large_seeds" "$build/large-seeds"

# Each run: the target it runs, then its options and seed folders.
declare -A runs=(
  [parse]="parse $small_limits -dict=tests/fuzz/ase.dict $ase_seeds"
  [convert]="convert $small_limits -dict=tests/fuzz/ase.dict $ase_seeds"
  [pcx_header]="pcx_header $small_limits $seeds/pcx_header"
  # A few doubles an input: the exact expansion of one can take milliseconds.
  [number_format]="number_format -timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256 -max_len=96 $seeds/number_format"
  [registry_value]="registry_value $small_limits $seeds/registry_value"
  [preview]="preview $small_limits -dict=tests/fuzz/t3d.dict $seeds/preview"
  [convert_large]="convert -timeout=5 -rss_limit_mb=4096 -malloc_limit_mb=256 -max_len=4000000
                   -dict=tests/fuzz/ase.dict $build/large-seeds"
)

run_one() {
  local run=$1 target arguments
  read -r target arguments <<<"${runs[$run]//$'\n'/ }"
  local work=$build/corpus/$run artifacts=$build/artifacts/$run/
  mkdir -p "$work" "$artifacts"
  # shellcheck disable=SC2086 # the options and seed folders are a word list
  "$build/tests/fuzz/kestrane_fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$work" $arguments >"$build/$run.log" 2>&1
}

declare -A pids
for run in "${!runs[@]}"; do
  run_one "$run" &
  pids[$run]=$!
done

failed=0
for run in "${!pids[@]}"; do
  if wait "${pids[$run]}"; then
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$run.log")
    echo "fuzz $run: ${seconds} s, ${inputs:-?} inputs, nothing found"
  else
    failed=1
    echo "fuzz $run: FAILED, see $build/$run.log and $build/artifacts/$run/" >&2
    tail -n 40 "$build/$run.log" >&2
  fi
done
exit "$failed"
