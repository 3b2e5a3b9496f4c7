#pragma once

#include "core/settings/ConversionOptions.h"

// Keeps the conversion options as five REG_DWORD values under
// HKEY_LOCAL_MACHINE\Software\Orbisle\Kestrane. Registry failures are never
// reported beyond load's result; at most one key handle is open at a time.
namespace SettingsStore {

// Fills `options` from the registry, creating the key and writing a value's
// default where the key cannot be opened. Returns true when the last value
// ("TxHeight") was read or written.
bool load(ConversionOptions& options);

// Writes all five values, creating the key if needed; failures are ignored.
void save(const ConversionOptions& options);

// Deletes the five values and the product key; "Software\Orbisle" stays.
void removeAll();

}  // namespace SettingsStore
