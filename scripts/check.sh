# The short loop while working: the format check, the debug build in
# build/, the naming check over its compile commands, then every test of the
# build, side by side. What ./dev.sh test adds (the
# sanitizers, the plain paths, Windows, the fuzzers) is left out.
set -euo pipefail
source scripts/common.sh

start=$SECONDS
check_format || { echo "check: unformatted code (run clang-format -i on the files above)" >&2; exit 1; }
mkdir -p build
if ! configure_and_build build Debug >build/build.log 2>&1; then
  cat build/build.log >&2
  echo "check: the build failed, see build/build.log" >&2
  exit 1
fi
echo "check: built in $((SECONDS - start)) s"
naming=$(check_naming build) || { echo "check: names out of style (.clang-tidy), see build/naming.log" >&2; exit 1; }
echo "check: $naming"
scratch=$PWD/build/tmp
rm -rf "$scratch"
mkdir -p "$scratch"
status=0
QT_QPA_PLATFORM=offscreen in_test_home "$scratch" \
  ctest --test-dir build --no-tests=error --output-on-failure --timeout "${TEST_TIMEOUT:-600}" -j "$(jobs)" \
  >build/ctest.log 2>&1 || status=1
grep -E 'tests passed|tests failed' build/ctest.log | sed 's/^/check: /'
[ "$status" -eq 0 ] || { sed -n '/tests FAILED/,$p' build/ctest.log >&2; echo "check: see build/ctest.log" >&2; }
echo "check: done in $((SECONDS - start)) s"
exit "$status"
