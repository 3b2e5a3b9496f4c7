#pragma once

#include <optional>
#include <string>

#include "app/DialogsModule.h"

// Runs the dialogs' entry of mode: in the dialogs module (app/DialogsModuleLoader.cpp)
// or linked in (app/LinkedDialogs.cpp). Returns the entry's exit status, or
// nothing when the dialogs module cannot be opened or lacks the entry, with
// the reason in error. Precondition: as for dialogs_module::Entry.
std::optional<int> runDialogsEntry(dialogs_module::Mode mode, int argc, char** argv, std::string& error);
