#!/usr/bin/env bash
# Developer entry point: installs what the chosen task needs and a fresh
# Debian 12 lacks, then runs the task. Each task lives in scripts/<task>.sh,
# its packages in scripts/common.sh. KESTRANE_JOBS caps the build and test
# jobs (default: one a core).
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  cat >&2 <<'USAGE'
usage: ./dev.sh <task> [arguments]
  demo          set up, build and convert the bundled sample scene
  check         set up, make the debug build in build/ and run its tests
  test          set up, build and run every test, every way
  bench         build in release mode and print the performance table
  fuzz SECONDS  run each fuzz target for SECONDS seconds
  package       build in release mode and make the Debian package
  screenshots   render every dialog under Xvfb into build/screenshots/ (Windows: build-windows/)
  windows       cross-build the Windows program, test it under Wine, pack the zip
USAGE
  exit 2
}

task=${1:-}
[ -n "$task" ] || usage
shift
[ -f "scripts/$task.sh" ] || usage

source scripts/common.sh
ensure_packages "$task"
exec bash "scripts/$task.sh" "$@"
