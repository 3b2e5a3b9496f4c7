#pragma once

#include "core/settings/ConversionOptions.h"

#include <string>
#include <vector>

// Keeps the conversion options as seven REG_DWORD values under
// HKEY_CURRENT_USER\Software\Orbisle\Kestrane. Registry failures are never
// reported beyond load's result; at most one key handle is open at a time.
// Each call below holds the registry lock from start to end, so that a load,
// a save or a removal in another process never falls between its values: a
// load sees the values of one save, never some of two.
namespace SettingsStore {

// Fills `options` from the registry, creating the key and writing a value's
// default where the key cannot be opened. When the current user has no key
// yet, the values of one an earlier install left under HKEY_LOCAL_MACHINE
// are copied into a new one first. Returns true when the last value
// ("TxHeight") was read or written; "Lenient" and "Map", added later, are
// read when present, off when not, and never decide the result.
bool load(ConversionOptions& options);

// What a save tells beyond its values: whether it held the registry lock.
struct SaveOutcome {
    bool locked = true;
    std::string lockReason;  // why it did not, escaped for a message

    // The warning for a save without the lock, to show the user: another
    // program saving at the same moment may have left some of its values
    // beside these (each value stays whole).
    std::string warning() const;
};

// Writes all seven values, creating the key if needed; failures are ignored.
// Where the registry lock cannot be had, the values are written without it
// and the outcome says so.
SaveOutcome save(const ConversionOptions& options);

// What a removal left of the current user's options: the names of the
// values still stored, and whether the product key stayed (its values
// unknown when the key cannot even be opened). Nothing when all went.
struct Remains {
    std::vector<std::string> values;
    bool key = false;

    bool empty() const { return values.empty() && !key; }
};

// Deletes the seven values and the product key under the current user, then
// under HKEY_LOCAL_MACHINE where the rights allow; "Software\Orbisle" stays.
// Where the registry is this program's own folders, as everywhere but on
// Windows, a removal that leaves no value there takes those folders too,
// "Software\Orbisle" with them, and the rest of what the program keeps in
// the configuration folder (RegistryLock::removeProgramFolders). Returns what stayed under the current user; what stays under the local
// machine for want of rights is not counted, as a user who is no
// administrator cannot remove it.
Remains removeAll();

// The key's path below the current user's root, as messages name it.
inline constexpr const char* PRODUCT_KEY_NAME = "Software\\Orbisle\\Kestrane";

}  // namespace SettingsStore
