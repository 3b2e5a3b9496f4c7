#pragma once

// Removes the stored options and says so in a message box without an owner;
// where some could not be removed, an error box names them instead. Returns
// the exit status: 0, or 1 after that failure. Precondition: the Qt
// application exists.
int removeSettingsAndShowBox();
