#pragma once

#include <cstdio>

// The message of an uninstall run: shown in a box, or printed where no window
// can be shown.
inline constexpr const char* kUninstalledText = "All registry entries for this application have \n"
                                                "been removed. Running this application\n"
                                                "again will restore them.";
inline constexpr const char* kUninstalledCaption = "Kestrane Uninstalled";

// Uninstall for an installer, which runs it unattended: removes the stored
// options and says nothing, so that no box waits for a click.
void uninstallQuietly();

// Uninstall where no window can be shown: removes the stored options and
// prints the message and a line end on out. A failed removal is not told
// apart. Precondition: out is writable.
void uninstallWithoutWindow(std::FILE* out);
