#pragma once

// The entries of the dialogs (DialogsModule.h), under the names
// dialogs_module::entryName gives. Qt is started in them and nowhere earlier.
#if defined(__ELF__)
#define KESTRANE_DIALOGS_ENTRY extern "C" __attribute__((visibility("default")))
#else
#define KESTRANE_DIALOGS_ENTRY extern "C"
#endif

KESTRANE_DIALOGS_ENTRY int kestrane_window_mode(int argc, char** argv);
KESTRANE_DIALOGS_ENTRY int kestrane_uninstall_with_window(int argc, char** argv);
