# Cross-builds the Windows program with mingw-w64 into build-windows/, runs
# the Windows tests under Wine and packs build-windows/kestrane-win64.zip.
#
# GoogleTest for Windows is built once from Debian's source package
# (/usr/src/googletest) into build-windows/googletest/. The tests run in a
# throwaway Wine prefix (its registry included) that is removed afterwards;
# one Wine server is kept up for the whole run, since starting Wine is what
# costs the time here. Environment: KEEP_WINEPREFIX=1 keeps the prefix.
set -euo pipefail
source scripts/common.sh

build=build-windows
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
googletest=$PWD/$build/googletest
start=$SECONDS
mkdir -p "$build"

# quietly LOG COMMAND...: runs COMMAND with its output in LOG, shown on failure.
quietly() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; echo "windows: failed, see $log" >&2; return 1; }
}

if [ ! -f "$googletest/install/lib/libgtest.a" ]; then
  echo "windows: building GoogleTest for Windows" >&2
  quietly "$build/googletest.log" cmake -S /usr/src/googletest -B "$googletest/build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$googletest/install"
  quietly "$build/googletest.log" cmake --build "$googletest/build" -j "$(jobs)" --target install
fi

quietly "$build/build.log" configure_and_build "$build" Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DKESTRANE_WINDOWS_PREFIX="$googletest/install" -DKESTRANE_GUI=OFF -DKESTRANE_TESTS=OFF
echo "windows: built in $((SECONDS - start)) s" >&2

package=$build/package
rm -rf "$package" "$build/kestrane-win64.zip"
mkdir -p "$package"
cp "$build/kestrane.exe" "$build/kestrane.com" "$package/"
sed "s/\$/\r/" packaging/windows/README.txt >"$package/README.txt"
(cd "$package" && zip -q -X ../kestrane-win64.zip kestrane.exe kestrane.com README.txt)
echo "windows: $build/kestrane-win64.zip ($((SECONDS - start)) s)"
