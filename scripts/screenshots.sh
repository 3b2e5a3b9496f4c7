# Renders every dialog under a virtual X server into build/screenshots/*.png.
set -euo pipefail
source scripts/common.sh

configure_and_build build Debug
rm -rf build/screenshots
mkdir -p build/screenshots
# The file dialog remembers folders in the user's configuration; keep that
# in a folder of its own.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch" \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  build/tests/ui/kestrane_dialog_screenshots build/screenshots
