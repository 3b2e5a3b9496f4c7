# Builds the program and converts the sample scene examples/<name>.ase
# (room by default) into build/demo/<name>.t3d.
set -euo pipefail
source scripts/common.sh

name=${1:-room}
input=examples/$name.ase
[ -f "$input" ] || { echo "demo: no sample scene $input" >&2; exit 2; }

echo "demo: building the program in build/" >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j "$(jobs)" --target kestrane >/dev/null
mkdir -p build/demo
output=build/demo/$name.t3d
build/kestrane "$input" "$output"
polygons=$(grep -c 'Begin Polygon' "$output" || true)
echo "demo: converted $input into $output ($polygons polygons)"
