# Shared helpers of the dev.sh tasks. Sourced, not run.

# Debian packages by what they serve. Each task installs only the groups it
# needs (task_packages), in one apt-get run.
TOOL_PACKAGES=(cmake g++ make)
TEST_PACKAGES=(libgtest-dev libgmock-dev)
GUI_PACKAGES=(qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core)
FORMAT_PACKAGES=(clang-format)
NAMING_PACKAGES=(clang-tidy-14 python3)
PACKAGING_PACKAGES=(dpkg-dev fakeroot file desktop-file-utils man-db lintian)
DISPLAY_PACKAGES=(xvfb xauth)
# The generator of the Windows tests' large scene is built with the benchmarks.
WINDOWS_PACKAGES=(googletest libbenchmark-dev g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 fonts-wine zip wixl msitools)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
BENCH_PACKAGES=(libbenchmark-dev assimp-utils)

# task_packages TASK: the packages the task needs, one a line.
task_packages() {
  local groups=()
  case $1 in
    demo) groups=(TOOL TEST GUI) ;;
    check) groups=(TOOL TEST GUI FORMAT NAMING PACKAGING) ;;
    test) groups=(TOOL TEST GUI FORMAT NAMING PACKAGING DISPLAY WINDOWS FUZZ) ;;
    bench) groups=(TOOL GUI BENCH) ;;
    fuzz) groups=(TOOL FUZZ) ;;
    package) groups=(TOOL GUI PACKAGING) ;;
    screenshots | windows) groups=(TOOL TEST GUI DISPLAY WINDOWS) ;;
    *) return 1 ;;
  esac
  local group
  for group in "${groups[@]}"; do
    local -n list="${group}_PACKAGES"
    printf '%s\n' "${list[@]}"
  done | sort -u
}

# ensure_packages TASK: installs what the task needs and the machine lacks.
ensure_packages() {
  local missing=()
  local pkg
  while read -r pkg; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done < <(task_packages "$1")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "dev.sh: installing ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Build and test jobs: one a core, or KESTRANE_JOBS on a machine shared with
# others.
jobs() { echo "${KESTRANE_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# configure_and_build DIR BUILD_TYPE [extra cmake arguments...]
configure_and_build() {
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

# write_run_fonts DIR: DIR/fonts.conf, a fontconfig file that names only the
# DejaVu faces the GUI packages install (linked into DIR/faces), with its
# cache in DIR. Given as FONTCONFIG_FILE, it keeps layouts and pictures the
# same whatever other fonts the machine has.
write_run_fonts() {
  local dir=$1
  mkdir -p "$dir/faces"
  dpkg-query -L fonts-dejavu-core | grep -E '\.ttf$' | xargs -I{} ln -sf {} "$dir/faces/"
  cat >"$dir/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$dir/faces</dir>
  <cachedir>$dir/cache</cachedir>
</fontconfig>
FONTS
}

# write_other_dialog_font DIR: DIR/fonts.conf, a fontconfig file that names
# only Wine's own fonts (the Windows package group installs them) and takes
# Tahoma for sans-serif: Qt's default font is then one of other widths and
# heights than DejaVu Sans, for the dialog tests to hold with it as well.
write_other_dialog_font() {
  local dir=$1
  mkdir -p "$dir"
  cat >"$dir/fonts.conf" <<FONTS
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/wine/fonts</dir>
  <cachedir>$dir/cache</cachedir>
  <alias binding="strong"><family>sans-serif</family><prefer><family>Tahoma</family></prefer></alias>
</fontconfig>
FONTS
}

# in_test_home SCRATCH COMMAND...: runs COMMAND with SCRATCH as its
# temporary folder and SCRATCH/home as the home folder, so that no test
# reads or writes the user's own configuration (Qt's file dialogs keep
# their history there).
in_test_home() {
  local scratch=$1
  shift
  mkdir -p "$scratch/home"
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$scratch/home" TMPDIR="$scratch" \
    TEST_TMPDIR="$scratch" "$@"
}

# The folders whose names the naming check (.clang-tidy) holds. The sources
# of the other platform (*Windows.cpp, platform/toolkit/win32/) are not in a
# Linux build's compile commands and are not checked by it.
NAMING_FOLDERS=(core/ase core/base core/convert core/preview core/settings core/t3d core/texture
  platform/cmdline platform/module platform/registry platform/settings
  platform/toolkit dialogs/preview dialogs/resources dialogs/texture dialogs/ui app)

# check_naming DIR: clang-tidy's naming check over NAMING_FOLDERS with the
# compile commands of the build in DIR, side by side; sources and headers
# that passed unchanged are not checked again. Fails, printing each name out
# of style and DIR/naming.log, when there is one.
check_naming() {
  local dir=$1
  if ! python3 scripts/naming.py "$dir" "$(jobs)" "${NAMING_FOLDERS[@]}" >"$dir/naming.log" 2>&1; then
    cat "$dir/naming.log" >&2
    return 1
  fi
  tail -n 1 "$dir/naming.log"
}

# check_format: fails, naming the files, when a C++ file of the tree differs
# from what .clang-format makes of it.
check_format() {
  local files
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
  clang-format --dry-run --Werror "${files[@]}"
}
