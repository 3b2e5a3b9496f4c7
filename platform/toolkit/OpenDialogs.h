#pragma once

// The stack of open dialogs and the hook tests answer them with, shared by
// the platform's CDialog implementation and the platform-neutral part.
namespace tk {

class CDialog;

void pushOpenDialog(CDialog& dialog);
// Removes the dialog wherever it stands; nothing when it is not open.
void removeOpenDialog(CDialog& dialog);
// Runs the hook of setDialogShownHook with the dialog, if one is set.
void runDialogShownHook(CDialog& dialog);

}  // namespace tk
