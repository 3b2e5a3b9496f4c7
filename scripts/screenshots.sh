# Renders every dialog under a virtual X server into build/screenshots/*.png.
set -euo pipefail
source scripts/common.sh

configure_and_build build Debug
rm -rf build/screenshots
mkdir -p build/screenshots
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  build/tests/ui/kestrane_dialog_screenshots build/screenshots
