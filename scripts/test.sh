# Builds the project, checks its names (.clang-tidy, over build/'s compile
# commands) and runs every test through CTest, six ways:
#   build/          the plain debug build;
#   build-plain/    the same without the window toolkit and with the reader's
#                   and the writer's fast paths switched off
#                   (KESTRANE_FAST_PATHS=OFF), so that the plain paths they
#                   fall back on meet every test too;
#   build-asan/     the same tests built with AddressSanitizer (LeakSanitizer
#                   included) and UndefinedBehaviorSanitizer; any report fails;
#   build-tsan/     the suites that run work side by side (reader, writer, preview,
#                   differential, hostile) under ThreadSanitizer, without the
#                   window toolkit; any data race fails;
#   build-windows/  the Windows build and its tests under Wine (scripts/windows.sh);
#   build-fuzz/     each libFuzzer target for FUZZ_SECONDS (default 60) seconds.
# The dialog tests of build/ run a second time with Wine's Tahoma as Qt's
# default font.
# The four test builds are made at the same time and their tests run side
# by side; the Windows build and the fuzzers run afterwards, one after the
# other, so that a busy machine cannot make an input look like a hang.
set -euo pipefail
source scripts/common.sh

fuzz_seconds=${FUZZ_SECONDS:-60}
# A test that waits for input it will never get fails instead of holding CI.
test_timeout=${TEST_TIMEOUT:-600}
half_jobs=$(( ($(jobs) + 1) / 2 ))
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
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
build_in build-plain Debug -DKESTRANE_GUI=OFF -DKESTRANE_FAST_PATHS=OFF &
plain_paths_build=$!
build_in build-asan Debug -DKESTRANE_SANITIZE=address,undefined &
asan_build=$!
# Optimised: unoptimised code runs several times slower under ThreadSanitizer,
# and the large side-by-side tests would then set the length of the whole run.
# Its test programs list their cases when the tests start, not straight after
# linking: a program under ThreadSanitizer starts slower, and with four builds
# loading the machine it can miss the five seconds the listing is given.
build_in build-tsan RelWithDebInfo -DKESTRANE_GUI=OFF -DKESTRANE_SANITIZE=thread \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST &
tsan_build=$!
failed=0
wait_for "the build" "$plain_build" build/build.log || failed=1
wait_for "the build of the plain paths" "$plain_paths_build" build-plain/build.log || failed=1
wait_for "the sanitizer build" "$asan_build" build-asan/build.log || failed=1
wait_for "the thread sanitizer build" "$tsan_build" build-tsan/build.log || failed=1
[ "$failed" -eq 0 ] || exit 1
echo "test: built all four in $((SECONDS - start)) s"
naming=$(check_naming build) || { echo "test: names out of style (.clang-tidy), see build/naming.log" >&2; exit 1; }
echo "test: $naming"

# run_tests DIR [SUITE...]: the tests of one build, or only those of the
# named folders of DIR/tests, one after the other, with a temporary folder of
# its own, so that the runs side by side never share a scratch file. Every
# suite runs, whatever the one before it gave.
run_tests() {
  local dir=$1
  shift
  local scratch=$PWD/$dir/tmp
  rm -rf "$scratch" 2>/dev/null || true  # a crashed run may leave a locked file
  mkdir -p "$scratch"
  local places=("$dir") suite place status=0
  [ $# -eq 0 ] || places=()
  for suite in "$@"; do
    places+=("$dir/tests/$suite")
  done
  : >"$dir/ctest.log"
  for place in "${places[@]}"; do
    in_test_home "$scratch" \
      ctest --test-dir "$place" --no-tests=error --output-on-failure --timeout "$test_timeout" -j "$half_jobs" >>"$dir/ctest.log" 2>&1 ||
      status=1
  done
  return "$status"
}

run_tests build &
plain_tests=$!
run_tests build-plain &
plain_paths_tests=$!
run_tests build-asan &
asan_tests=$!
run_tests build-tsan ase t3d preview differential hostile &
tsan_tests=$!
wait_for "the tests" "$plain_tests" build/ctest.log || failed=1
wait_for "the tests of the plain paths" "$plain_paths_tests" build-plain/ctest.log || failed=1
wait_for "the tests under the sanitizers" "$asan_tests" build-asan/ctest.log || failed=1
wait_for "the tests under the thread sanitizer" "$tsan_tests" build-tsan/ctest.log || failed=1
# One line a CTest run, named after the folder it ran in.
for dir in build build-plain build-asan build-tsan; do
  awk -v root="$PWD/" '/^Test project /{ place = substr($3, length(root) + 1) }
    /tests passed|tests failed/{ print "test: " place ": " $0 }' "$dir/ctest.log"
done
[ "$failed" -eq 0 ] || exit 1

# The dialog tests once more with another default font than the machine's,
# so that none of them holds for one font's widths only.
other_font=$PWD/build/other-font
write_other_dialog_font "$other_font"
if ! FONTCONFIG_FILE=$other_font/fonts.conf in_test_home "$other_font/tmp" \
  ctest --test-dir build -L gui --no-tests=error --output-on-failure --timeout "$test_timeout" -j "$(jobs)" \
  >build/ctest-other-font.log 2>&1; then
  echo "test: the dialog tests with Tahoma as the default font failed:" >&2
  cat build/ctest-other-font.log >&2
  exit 1
fi
echo "test: build, Tahoma as the default font: $(grep -E 'tests passed|tests failed' build/ctest-other-font.log)"
echo "test: tests done at $((SECONDS - start)) s"

bash scripts/windows.sh
echo "test: Windows build and tests done at $((SECONDS - start)) s"

bash scripts/fuzz.sh "$fuzz_seconds"
echo "test: everything passed in $((SECONDS - start)) s"
