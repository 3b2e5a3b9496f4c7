# Cross-builds the Windows program with mingw-w64 into build-windows/, with
# its installer build-windows/kestrane-VERSION-x64.msi (wixl), runs the
# Windows tests under Wine and packs build-windows/kestrane-win64.zip.
#
# GoogleTest for Windows is built once from Debian's source package
# (/usr/src/googletest) into build-windows/googletest/. The pictures of the
# Windows resources are drawn by our Qt program, and the Windows program is
# held to the Linux one: both are built for this machine, in
# build-windows/host-art/ and build-windows/linux/. The tests run in a
# throwaway Wine prefix (its registry included) that is removed afterwards;
# with KESTRANE_WINDOWS_SCREENSHOTS=1 the dialogs are also pictured into
# build-windows/screenshots/ (./dev.sh screenshots sets it). The Win32
# toolkit's tests (and the pictures) run again with the display at 144 dots per
# inch, the pictures into build-windows/screenshots/144dpi/. Wine is given a
# fixed set of fonts; the toolkit's tests then run once more at both sizes,
# and the other dialog tests at 96 dots per inch, with the fonts this machine
# happens to have.
# Environment: KEEP_WINEPREFIX=1 keeps the prefix, TEST_TIMEOUT (seconds).
set -euo pipefail
source scripts/common.sh

build=build-windows
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
googletest=$PWD/$build/googletest
art=$PWD/$build/host-art
linux=$PWD/$build/linux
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

quietly "$build/art.log" cmake -S . -B "$art" -DCMAKE_BUILD_TYPE=Release -DKESTRANE_TESTS=OFF
quietly "$build/art.log" cmake --build "$art" -j "$(jobs)" --target kestrane_art

# The Linux program and scene generator the Windows program is compared with.
quietly "$build/linux.log" cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release -DKESTRANE_GUI=OFF \
  -DKESTRANE_TESTS=OFF -DKESTRANE_BENCH=ON
quietly "$build/linux.log" cmake --build "$linux" -j "$(jobs)" --target kestrane kestrane_gen

quietly "$build/build.log" configure_and_build "$build" Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DKESTRANE_WINDOWS_PREFIX="$googletest/install" -DKESTRANE_ART_DIR="$art/dialogs/resources/art" \
  -DKESTRANE_GUI=ON -DKESTRANE_TESTS=ON \
  -DKESTRANE_LINUX_PROGRAM="$linux/kestrane" -DKESTRANE_LINUX_SCENE_GENERATOR="$linux/bench/kestrane_gen"
echo "windows: built in $((SECONDS - start)) s" >&2

# The tests open dialogs, so Wine runs on a virtual X server, with its
# windows inside one desktop window: without a window manager, Wine waits
# two seconds for every top-level window it hides. One Wine server serves
# each round, since starting Wine is what costs the time here. The tests
# run one after the other: dialogs side by side would take each other's
# focus, and several work on the same registry keys.
wineprefix=$(mktemp -d)
trap 'WINEPREFIX="$wineprefix" wineserver -k 2>/dev/null || true; [ -n "${KEEP_WINEPREFIX:-}" ] || rm -rf "$wineprefix"' EXIT
# Without winemenubuilder the installer's Start menu shortcut stays inside
# the prefix instead of reaching this machine's own menus.
export WINEPREFIX=$wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The fonts of the run: Wine's own (its dialog font among them) and the
# DejaVu faces this task installs, whatever else the machine has, so that
# layouts and pictures are the same on every machine. The dialog tests run
# again with the machine's own fonts: they must hold for any dialog font.
run_fonts=$wineprefix/run-fonts
write_run_fonts "$run_fonts"

quietly "$build/ctest.log" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  build=$0 timeout=$1 run_fonts=$2
  # restart_wine DPI [FONTCONFIG_FILE]: Wine reads the dots per inch and
  # the fonts when it starts; without a file, the machine'"'"'s own fonts.
  restart_wine() {
    if [ -n "${2:-}" ]; then export FONTCONFIG_FILE=$2; else unset FONTCONFIG_FILE; fi
    wineserver -k
    wineserver -w
    wine reg add "HKCU\Control Panel\Desktop" /v LogPixels /t REG_DWORD /d "$1" /f
    wineserver -k
    wineserver -w
    # The Wine services start with the first program and live on: started
    # here, they do not hold the output of a test that ctest waits for.
    wineserver -p
    wineboot
  }
  # dialog_tests DPI SUITES: those test programs at DPI, the dots per inch
  # they check.
  dialog_tests() {
    KESTRANE_TEST_DPI=$1 ctest --test-dir "$build" --output-on-failure --timeout "$timeout" -R "$2"
  }
  shoot() {
    [ -n "${KESTRANE_WINDOWS_SCREENSHOTS:-}" ] || return 0
    mkdir -p "$build/screenshots/$1"
    wine "$build/tests/win32/kestrane_win32_dialog_screenshots.exe" "Z:$PWD/$build/screenshots/$1"
  }
  status=0
  wineboot -i
  # Wine takes the fonts of its own package only from the prefix'"'"'s Fonts
  # folder here: without them its dialog font and the caption buttons'"'"'
  # Marlett are stood in for by fontconfig'"'"'s faces.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  wine reg add "HKCU\Software\Wine\Explorer" /v Desktop /d Default /f
  wine reg add "HKCU\Software\Wine\Explorer\Desktops" /v Default /d 1280x1024 /f
  rm -rf "$build/screenshots"
  restart_wine 96 "$run_fonts/fonts.conf"
  ctest --test-dir "$build" --output-on-failure --timeout "$timeout" || status=1
  shoot . || status=1
  echo "The Win32 toolkit at 144 dots per inch:"
  restart_wine 144 "$run_fonts/fonts.conf"
  dialog_tests 144 kestrane_win32_toolkit_tests || status=1
  shoot 144dpi || status=1
  echo "The dialog tests with the fonts of this machine:"
  restart_wine 96
  dialog_tests 96 "kestrane_win32_(toolkit|dialog)_tests" || status=1
  restart_wine 144
  dialog_tests 144 kestrane_win32_toolkit_tests || status=1
  wineserver -k
  exit $status' "$build" "${TEST_TIMEOUT:-600}" "$run_fonts"
echo "windows: $(grep -E 'tests passed|tests failed' "$build/ctest.log" | paste -sd ';' -) ($((SECONDS - start)) s)" >&2

package=$build/package
rm -rf "$package" "$build/kestrane-win64.zip"
mkdir -p "$package"
cp "$build/kestrane.exe" "$build/kestrane.com" "$package/"
sed "s/\$/\r/" packaging/windows/README.txt >"$package/README.txt"
(cd "$package" && zip -q -X ../kestrane-win64.zip kestrane.exe kestrane.com README.txt)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
msi=$build/kestrane-$version-x64.msi
[ -f "$msi" ] || { echo "windows: the build made no $msi" >&2; exit 1; }
echo "windows: $build/kestrane-win64.zip and $msi ($((SECONDS - start)) s)"
