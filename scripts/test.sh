# Builds the project and runs every test through CTest.
set -euo pipefail
source scripts/common.sh

configure_and_build build Debug
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(jobs)"
