# Builds the project and runs every test through CTest, three ways:
#   build/       the plain debug build;
#   build-asan/  the same tests built with AddressSanitizer (LeakSanitizer
#                included) and UndefinedBehaviorSanitizer; any report fails;
#   build-fuzz/  each libFuzzer target for FUZZ_SECONDS (default 60) seconds.
# The two test builds are made at the same time and their tests run side by
# side; the fuzzers run afterwards, so that a busy machine cannot make an
# input look like a hang.
set -euo pipefail
source scripts/common.sh

fuzz_seconds=${FUZZ_SECONDS:-60}
# A test that waits for input it will never get fails instead of holding CI.
test_timeout=${TEST_TIMEOUT:-600}
half_jobs=$(( ($(jobs) + 1) / 2 ))
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
start=$SECONDS

check_format || { echo "test: unformatted code (run clang-format -i on the files above)" >&2; exit 1; }

# build_in DIR TYPE [cmake arguments...]: builds, keeping the output in DIR/build.log.
build_in() {
  local dir=$1
  mkdir -p "$dir"
  configure_and_build "$@" >"$dir/build.log" 2>&1
}

# wait_for NAME PID LOG: waits for one background step; prints its log on failure.
wait_for() {
  if wait "$2"; then
    return 0
  fi
  echo "test: $1 failed:" >&2
  cat "$3" >&2
  return 1
}

build_in build Debug &
plain_build=$!
build_in build-asan Debug -DKESTRANE_SANITIZE=address,undefined &
asan_build=$!
failed=0
wait_for "the build" "$plain_build" build/build.log || failed=1
wait_for "the sanitizer build" "$asan_build" build-asan/build.log || failed=1
[ "$failed" -eq 0 ] || exit 1
echo "test: built both in $((SECONDS - start)) s"

# run_tests DIR: the tests of one build, with a temporary folder of its own,
# so that the two runs side by side never share a scratch file.
run_tests() {
  local scratch=$PWD/$1/tmp
  rm -rf "$scratch" 2>/dev/null || true  # a crashed run may leave a locked file
  mkdir -p "$scratch"
  TMPDIR=$scratch TEST_TMPDIR=$scratch \
    ctest --test-dir "$1" --output-on-failure --timeout "$test_timeout" -j "$half_jobs" >"$1/ctest.log" 2>&1
}

run_tests build &
plain_tests=$!
run_tests build-asan &
asan_tests=$!
wait_for "the tests" "$plain_tests" build/ctest.log || failed=1
wait_for "the tests under the sanitizers" "$asan_tests" build-asan/ctest.log || failed=1
for dir in build build-asan; do
  echo "test: $dir: $(grep -E 'tests passed|tests failed' "$dir/ctest.log" | tail -n 1)"
done
echo "test: tests done at $((SECONDS - start)) s"
[ "$failed" -eq 0 ] || exit 1

bash scripts/fuzz.sh "$fuzz_seconds"
echo "test: everything passed in $((SECONDS - start)) s"
