#include "app/DialogsEntry.h"

#include "app/ModuleEntries.h"

// The dialogs linked into the program, where they are not a module of their
// own: the entries are called directly and are always there.

std::optional<int> runDialogsEntry(dialogs_module::Mode mode, int argc, char** argv, std::string&)
{
    return mode == dialogs_module::Mode::Window ? kestrane_window_mode(argc, argv)
                                                : kestrane_uninstall_with_window(argc, argv);
}
