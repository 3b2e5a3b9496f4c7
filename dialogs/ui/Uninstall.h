#pragma once

// Removes the stored options and says so in a message box without an owner.
// Returns the exit status, 0. Precondition: the Qt application exists.
int removeSettingsAndShowBox();
