# Shared helpers of the dev.sh tasks. Sourced, not run.

# Debian packages every task may need; kept in one list so a fresh machine
# is set up by one apt-get run.
KESTRANE_PACKAGES=(
  cmake g++ make libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core xvfb xauth
  clang libclang-rt-14-dev clang-format assimp-utils
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 zip wixl
  dpkg-dev fakeroot file desktop-file-utils man-db lintian
)

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${KESTRANE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "dev.sh: installing ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

jobs() { nproc 2>/dev/null || echo 2; }

# configure_and_build DIR BUILD_TYPE [extra cmake arguments...]
configure_and_build() {
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

# check_format: fails, naming the files, when a C++ file of the tree differs
# from what .clang-format makes of it.
check_format() {
  local files
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
  clang-format --dry-run --Werror "${files[@]}"
}
