# Builds the program in release mode with the window (the same build as the
# bench's default-build column, build-release-gui/) and makes its Debian
# package with CPack: build-release/kestrane_<version>_amd64.deb, its
# dependencies computed from the libraries the program and the dialogs
# module link.
set -euo pipefail
source scripts/common.sh

build=build-release-gui
out=build-release
mkdir -p "$build" "$out"
if ! configure_and_build "$build" Release -DKESTRANE_TESTS=OFF >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  exit 1
fi
if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  exit 1
fi
grep -o "$PWD/$out/[^ ]*\.deb" "$out/cpack.log" | sed "s|^$PWD/||" | sed 's/^/package: /'
