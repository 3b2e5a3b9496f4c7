#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: wine-run.sh WINE PROGRAM
# [ARGUMENTS...]. Under load Wine now and then ends at once with a failure
# before the program has written a byte (seen once in a few whole test runs,
# never for the same program twice); every test program writes GoogleTest's
# first line before anything else, so a failed run with no output at all is
# Wine's, and the program is started once more, which is said on standard
# error. A run that wrote anything, or failed silently twice, gives its own
# status.
set -uo pipefail
wine=$1
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in 1 2; do
  "$wine" "$@" 2>&1 | tee "$output"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 0 ] || [ -s "$output" ] || [ "$attempt" -eq 2 ]; then
    exit "$status"
  fi
  echo "wine-run: Wine ended with status $status before $1 wrote anything; starting it once more" >&2
done
