#!/usr/bin/env bash
# The Windows installer under Wine, in the prefix the Windows tests run in:
# installed for the whole computer, the programs run from their folder,
# installed again, removed with the options of the user who removes it,
# replaced by a newer version; PATH left alone unless ADDTOPATH=1 is given,
# and then the folder put first on it and taken out again. Runs with the
# whole user interface, as a double-click starts them, show a progress
# window and a last word; runs with /qn show nothing.
# Usage: check_installer.sh MSI VERSION NEWER_MSI NEWER_VERSION INSTALLER_WINDOWS
# (INSTALLER_WINDOWS: the test program that runs msiexec and tells what its
# windows say, closing each with its button)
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
installer_windows=$(windows_path "$5")
folder=$WINEPREFIX/drive_c/Program\ Files/Kestrane
windows_folder='C:\Program Files\Kestrane\'
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
machine_products='HKLM\Software\Microsoft\Windows\CurrentVersion\Installer\UserData\S-1-5-18\Products'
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
# shows EXPECTED MSIEXEC-ARGUMENTS...: msiexec run with the arguments says
# in its windows what EXPECTED lists, one line each (see InstallerWindows.cpp).
shows() {
  local expected=$1 said
  shift
  said=$(timeout 90 wine "$installer_windows" "$@" | tr -d '\r') || fail "msiexec $* could not be watched"
  [ "$said" = "$expected" ] || fail "msiexec $* showed:"$'\n'"$said"$'\n'"instead of:"$'\n'"$expected"
}
# The Apps & features entries named Kestrane: version, publisher, NoModify
# and icon, one line each.
entries() {
  registry "$uninstall" /s | awk -F '    ' '
    function flush() { if (value["DisplayName"] == "Kestrane") print value["DisplayVersion"], value["Publisher"], value["NoModify"], value["DisplayIcon"] }
    /^HKEY_/ { flush(); split("", value); next }
    { value[$2] = $4 }
    END { flush() }'
}
# The products installed for the whole computer, not for one user, that are
# named Kestrane.
machine_installs() { registry "$machine_products" /s | grep -c 'DisplayName    REG_SZ    Kestrane$' || true; }
# Wine's msiexec can end before the registration of a product for the whole
# computer can be read back (seen once in many runs), so this is given a few
# seconds to appear.
expect_one_machine_install() {
  local installs
  for _ in $(seq 20); do
    installs=$(machine_installs)
    [ "$installs" -eq 1 ] && return 0
    sleep 0.25
  done
  fail "not installed once for the whole computer: $installs installs"
}
# Wine puts the shortcut of a package for the whole computer into the
# user's Start menu, where Windows takes the menu of all users.
shortcuts() { find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Kestrane Convertor.lnk'; }
# The system PATH: its type, a space and its list.
path_value() { registry "$environment" /v PATH | awk -F '    ' '$2 == "PATH" { print $3, $4 }'; }

# expect_installed VERSION: the programs, the shortcut and one entry.
expect_installed() {
  [ -f "$folder/kestrane.exe" ] && [ -f "$folder/kestrane.com" ] || fail "the programs are not in $folder"
  local answer
  answer=$(cd "$folder" && wine kestrane.com --version | tr -d '\r') || fail "kestrane.com --version failed"
  [ "$answer" = "kestrane $version" ] || fail "kestrane.com --version answers: $answer"
  [ "$(shortcuts | wc -l)" -eq 1 ] || fail "no Start menu shortcut: $(shortcuts)"
  [ "$(entries)" = "$1 Orbisle 0x1 ${windows_folder}kestrane.exe" ] || fail "the Apps & features entries are: $(entries)"
  expect_one_machine_install
}

# The system PATH is the one before with the folder first, and a console
# started afterwards finds the program by its name alone.
expect_on_path() {
  [ "$(path_value)" = "${path_before%% *} $windows_folder;${path_before#* }" ] ||
    fail "PATH with the folder is: $(path_value)"
  local answer
  answer=$(cd "$WINEPREFIX" && wine cmd /c kestrane --version | tr -d '\r') || fail "kestrane is not found on PATH"
  [ "$answer" = "kestrane $version" ] || fail "kestrane --version on PATH answers: $answer"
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
[ -n "$path_before" ] || fail "no system PATH to compare with"
shows "status: 0" /i "$msi" /qn
expect_installed "$version"
[ "$(path_value)" = "$path_before" ] || fail "installing changed PATH: $(path_value)"
shows "progress: Installing Kestrane $version...
window: Kestrane $version is already installed.
status: 0" /i "$msi"
expect_installed "$version"
run_once
registry "$options" >/dev/null || fail "the program stored no options under $options"
msiexec /x "$msi"
expect_removed
registry "$options" >/dev/null && fail "the options are left under $options"
registry 'HKCU\Software\Orbisle' >/dev/null || fail "HKCU\\Software\\Orbisle was removed"

# Whether the options outlive the upgrade is left unchecked: Wine removes
# the older version without setting UPGRADINGPRODUCTCODE, so that removal
# takes them, where Windows keeps them. The older version's removal takes
# its PATH entry, and the newer one, given ADDTOPATH=1 too, adds it again.
shows "progress: Installing Kestrane $version...
window: Kestrane $version is installed.
status: 0" /i "$msi" ADDTOPATH=1
expect_installed "$version"
expect_on_path
msiexec /i "$newer_msi" ADDTOPATH=1
expect_installed "$newer_version"
expect_on_path
# The older version over the newer: refused, in a box and the last window.
shows "window: A newer version of Kestrane is already installed.
window: Kestrane $version could not be installed or removed. Nothing was changed.
status: 1603" /i "$msi"
expect_installed "$newer_version"
shows "progress: Removing Kestrane $newer_version...
window: Kestrane $newer_version is removed.
status: 0" /x "$newer_msi"
expect_removed

[ "$failures" -eq 0 ] || exit 1
echo "check_installer: installed for the whole computer, replaced by $newer_version and removed" \
  "without a trace; the folder on PATH with ADDTOPATH=1 only; a progress window and a last word" \
  "without /qn only"
