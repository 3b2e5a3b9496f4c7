#!/usr/bin/env bash
# Packages a built tree the way a user gets it and checks the result: the
# files `cmake --install` gives, the Debian package CPack makes of them, and
# the packaged program run from an unpacked copy, which must answer
# --version and open its window with the dialogs module of that copy.
# Usage: check_package.sh BUILD_FOLDER VERSION
set -euo pipefail

build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "check_package: $*" >&2
  failures=$((failures + 1))
}

installed_files=(
  bin/kestrane
  lib/kestrane/kestrane-dialogs.so
  share/applications/kestrane.desktop
  share/man/man1/kestrane.1.gz
  share/doc/kestrane/README.md
  share/doc/kestrane/changelog.gz
  share/doc/kestrane/copyright
)
for size in 16 32 48 64 128 256; do
  installed_files+=("share/icons/hicolor/${size}x$size/apps/kestrane.png")
done

# The files under a prefix, one relative path a line, sorted.
files_under() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }
expected=$(printf '%s\n' "${installed_files[@]}" | LC_ALL=C sort)

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
[ "$(files_under "$scratch/prefix")" = "$expected" ] ||
  fail "cmake --install gave other files:"$'\n'"$(files_under "$scratch/prefix")"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; exit 1; }
deb=$scratch/package/kestrane_${version}_amd64.deb
[ -f "$deb" ] || { fail "no $(basename "$deb") was made"; exit 1; }

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the package lists other files:"$'\n'"$listed"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6; do
  [[ "$depends" == *"$library "* ]] || fail "the package does not depend on $library: $depends"
done

root=$scratch/unpacked
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/kestrane
answer=$("$program" --version) || fail "the packaged program's --version failed"
[ "$answer" = "kestrane $version" ] || fail "the packaged program answers --version with: $answer"

# Debian's policy as lintian checks it: no error and no warning; the
# informational tags README lists are allowed. Lintian says it runs as root.
lintian_tags=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$lintian_tags" ] || fail "lintian reports:"$'\n'"$lintian_tags"
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
[[ "$control_files" != *post* ]] || fail "the package has maintainer scripts: $control_files"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Kestrane developers <kestrane@orbisle.example>" ] ||
  fail "the package's Maintainer is: $(dpkg-deb -f "$deb" Maintainer)"

desktop-file-validate "$root/usr/share/applications/kestrane.desktop" || fail "desktop-file-validate refuses the entry"
man_warnings=$(man --warnings -l "$root/usr/share/man/man1/kestrane.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man warns about the page: $man_warnings"

# Window mode of the unpacked copy, on a virtual display: it must map the
# module of that copy. It is then ended; nothing else is checked here.
module=$root/usr/lib/kestrane/kestrane-dialogs.so
(cd "$scratch" && exec env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" \
  "$program" </dev/null >"$scratch/window.log" 2>&1) &
window=$!
mapped=""
for _ in $(seq 600); do
  if grep -qF "$module" "/proc/$window/maps" 2>/dev/null; then
    mapped=yes
    break
  fi
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
[ -n "$mapped" ] || fail "window mode of the unpacked copy did not open its module: $(cat "$scratch/window.log")"

[ "$failures" -eq 0 ] || exit 1
echo "check_package: $(basename "$deb") holds ${#installed_files[@]} files and runs from an unpacked copy"
