#!/usr/bin/env bash
# Developer entry point: installs what a fresh Debian 12 lacks, then builds and
# runs the chosen task. Each task lives in scripts/<task>.sh.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  cat >&2 <<'USAGE'
usage: ./dev.sh <task> [arguments]
  demo          set up, build and convert the bundled sample scene
  test          set up, build and run every test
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
ensure_packages
exec bash "scripts/$task.sh" "$@"
