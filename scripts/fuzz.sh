# Builds the libFuzzer targets with clang in build-fuzz/ and runs each of
# them, in parallel, for SECONDS seconds (default 60). Each target starts
# from its seed corpus in tests/fuzz/corpus/ (the ASE targets also from the
# test corpus and the sample scene) and keeps what it finds in
# build-fuzz/corpus/<target>/. Fails when any target reports a crash, a hang
# over 1 s, a leak or an allocation over 256 MB; the input that did it is
# left in build-fuzz/artifacts/<target>/.
set -euo pipefail
source scripts/common.sh

seconds=${1:-60}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: ./dev.sh fuzz SECONDS" >&2; exit 2; }
build=build-fuzz
seeds=tests/fuzz/corpus
ase_seeds="$seeds/ase tests/data/ase/corpus examples"

mkdir -p "$build"
if ! configure_and_build "$build" RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKESTRANE_FUZZ=ON \
    -DKESTRANE_TESTS=OFF -DKESTRANE_GUI=OFF -DKESTRANE_BENCH=OFF >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  exit 1
fi

declare -A target_options=(
  [parse]=-dict=tests/fuzz/ase.dict
  [convert]=-dict=tests/fuzz/ase.dict
)
declare -A target_seeds=(
  [parse]=$ase_seeds
  [convert]=$ase_seeds
  [pcx_header]=$seeds/pcx_header
  [registry_value]=$seeds/registry_value
)

run_target() {
  local target=$1
  local work=$build/corpus/$target artifacts=$build/artifacts/$target/
  mkdir -p "$work" "$artifacts"
  # shellcheck disable=SC2086 # the seed folders are a word list
  "$build/tests/fuzz/kestrane_fuzz_$target" "$work" ${target_seeds[$target]} \
    -max_total_time="$seconds" -timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" ${target_options[$target]:-} \
    >"$build/$target.log" 2>&1
}

declare -A pids
for target in "${!target_seeds[@]}"; do
  run_target "$target" &
  pids[$target]=$!
done

failed=0
for target in "${!pids[@]}"; do
  if wait "${pids[$target]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")
    echo "fuzz $target: ${seconds} s, ${runs:-?} inputs, nothing found"
  else
    failed=1
    echo "fuzz $target: FAILED, see $build/$target.log and $build/artifacts/$target/" >&2
    tail -n 40 "$build/$target.log" >&2
  fi
done
exit "$failed"
