#pragma once

#include <cstdio>

// Removes the stored options and says so: in a message box without an owner
// when a window can be shown, otherwise as text on out. Returns the exit
// status, 0. Preconditions: out is writable; with a window, the Qt
// application exists.
int removeSettingsAndTell(bool showWindow, std::FILE* out);
