#pragma once

// On Linux the dialogs are a module of their own that the program opens only
// to show a window, so that a conversion on the command line never loads the
// window toolkit. This is what the program and the dialogs agree on.
namespace dialogs_module {

// An entry of the dialogs: runs one mode to its end and returns the process
// exit status. Never throws. Preconditions: a display is at hand; argv holds
// argc null-terminated texts and outlives the call.
using Entry = int (*)(int argc, char** argv);

enum class Mode {
    Window,     // the main dialog, run modally
    Uninstall,  // remove the stored options and say so in a message box without owner
};

// The name under which the module exports the entry of mode.
constexpr const char* entryName(Mode mode)
{
    return mode == Mode::Window ? "kestrane_window_mode" : "kestrane_uninstall_with_window";
}

}  // namespace dialogs_module
