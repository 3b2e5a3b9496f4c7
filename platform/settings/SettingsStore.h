#pragma once

#include "core/settings/ConversionOptions.h"

// Keeps the conversion options as six REG_DWORD values under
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
// ("TxHeight") was read or written; "Lenient", added later, is read when
// present, off when not, and never decides the result.
bool load(ConversionOptions& options);

// Writes all six values, creating the key if needed; failures are ignored.
void save(const ConversionOptions& options);

// Deletes the six values and the product key under the current user, then
// under HKEY_LOCAL_MACHINE where the rights allow; "Software\Orbisle" stays.
void removeAll();

}  // namespace SettingsStore
