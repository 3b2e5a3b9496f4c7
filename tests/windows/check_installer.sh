#!/usr/bin/env bash
# The Windows installer under Wine, in the prefix the Windows tests run in:
# installed, the programs run from their folder, installed again, removed
# with the options of the user who removes it, replaced by a newer version.
# The MSI does not set PATH (wixl has no Environment element, and a plain
# registry value would replace PATH whole); checked here is only that PATH
# stays as it was.
# Usage: check_installer.sh MSI VERSION NEWER_MSI NEWER_VERSION
set -euo pipefail
trap 'echo "check_installer: line $LINENO failed: $BASH_COMMAND" >&2' ERR
: "${WINEPREFIX:?the throwaway Wine prefix to install into}"

# The Windows name of a file here: Wine's drive Z: is the root, so the name
# is worked out without starting a Wine process for it.
windows_path() {
  local file
  file=$(realpath "$1")
  echo "Z:${file//\//\\}"
}

msi=$(windows_path "$1")
version=$2
newer_msi=$(windows_path "$3")
newer_version=$4
folder=$WINEPREFIX/drive_c/Program\ Files/Kestrane
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
options='HKCU\Software\Orbisle\Kestrane'
environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
failures=0
fail() {
  echo "check_installer: $*" >&2
  failures=$((failures + 1))
}

# msiexec ARGUMENTS...: quiet, and within a minute: a box waiting for a
# click would hold the removal.
msiexec() { timeout 60 wine msiexec "$@" /qn || fail "msiexec $* ended with status $?"; }
registry() { wine reg query "$@" 2>/dev/null | tr -d '\r'; }
# The Apps & features entries named Kestrane: version, publisher and
# NoModify, one line each.
entries() {
  registry "$uninstall" /s | awk -F '    ' '
    function flush() { if (value["DisplayName"] == "Kestrane") print value["DisplayVersion"], value["Publisher"], value["NoModify"] }
    /^HKEY_/ { flush(); split("", value); next }
    { value[$2] = $4 }
    END { flush() }'
}
shortcuts() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Kestrane Convertor.lnk'; }
path_value() { registry "$environment" /v PATH; }

# expect_installed VERSION: the programs, the shortcut and one entry.
expect_installed() {
  [ -f "$folder/kestrane.exe" ] && [ -f "$folder/kestrane.com" ] || fail "the programs are not in $folder"
  local answer
  answer=$(cd "$folder" && wine kestrane.com --version | tr -d '\r') || fail "kestrane.com --version failed"
  [ "$answer" = "kestrane $version" ] || fail "kestrane.com --version answers: $answer"
  [ "$(shortcuts | wc -l)" -eq 1 ] || fail "no Start menu shortcut: $(shortcuts)"
  [ "$(entries)" = "$1 Orbisle 0x1" ] || fail "the Apps & features entries are: $(entries)"
}

expect_removed() {
  [ ! -e "$folder" ] || fail "$folder is left: $(ls "$folder")"
  [ -z "$(shortcuts)" ] || fail "the shortcut is left: $(shortcuts)"
  [ -z "$(entries)" ] || fail "the Apps & features entries left are: $(entries)"
  [ "$(path_value)" = "$path_before" ] || fail "PATH is changed: $(path_value)"
}

# The window program run once from the Start menu's folder: its dialog
# stores the options when it opens, and is then closed.
run_once() {
  (cd "$folder" && wine kestrane.exe) &
  local window=$!
  for _ in $(seq 60); do
    registry "$options" >/dev/null && break
    sleep 1
  done
  wine taskkill /im kestrane.exe >/dev/null || fail "kestrane.exe was not running to be closed"
  wait "$window" || true
}

path_before=$(path_value)
msiexec /i "$msi"
expect_installed "$version"
[ "$(path_value)" = "$path_before" ] || fail "installing changed PATH: $(path_value)"
msiexec /i "$msi"
expect_installed "$version"
run_once
registry "$options" >/dev/null || fail "the program stored no options under $options"
msiexec /x "$msi"
expect_removed
registry "$options" >/dev/null && fail "the options are left under $options"
registry 'HKCU\Software\Orbisle' >/dev/null || fail "HKCU\\Software\\Orbisle was removed"

# Whether the options outlive the upgrade is left unchecked: Wine removes
# the older version without setting UPGRADINGPRODUCTCODE, so that removal
# takes them, where Windows keeps them.
msiexec /i "$msi"
msiexec /i "$newer_msi"
expect_installed "$newer_version"
msiexec /x "$newer_msi"
expect_removed

[ "$failures" -eq 0 ] || exit 1
echo "check_installer: installed, replaced by $newer_version and removed without a trace;" \
  "PATH left alone (the MSI cannot set it: wixl has no Environment element)"
