#pragma once

// The stack of open dialogs, shared by the platform's CDialog
// implementation and the platform-neutral part.
namespace tk {

class CDialog;

void pushOpenDialog(CDialog& dialog);
// Removes the dialog wherever it stands; nothing when it is not open.
void removeOpenDialog(CDialog& dialog);

}  // namespace tk
