# Renders every dialog under a virtual X server into build/screenshots/*.png,
# and again at twice the size into build/screenshots/scale-2/.
set -euo pipefail
source scripts/common.sh

configure_and_build build Debug
rm -rf build/screenshots
mkdir -p build/screenshots/scale-2
# The file dialog remembers folders in the user's configuration; keep that
# in a folder of its own. The pictures are drawn with a fixed set of fonts.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
write_run_fonts "$scratch/fonts"
# shoot FOLDER [VARIABLE=VALUE...]: every picture into FOLDER.
shoot() {
  local folder=$1
  shift
  env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch" FONTCONFIG_FILE="$scratch/fonts/fonts.conf" "$@" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    build/tests/ui/kestrane_dialog_screenshots "$folder"
}
shoot build/screenshots
shoot build/screenshots/scale-2 QT_SCALE_FACTOR=2

KESTRANE_WINDOWS_SCREENSHOTS=1 bash scripts/windows.sh
