#pragma once

#include <cstdio>
#include <string>

// The message of an uninstall run: shown in a box, or printed where no window
// can be shown.
inline constexpr const char* UNINSTALLED_TEXT = "All registry entries for this application have \n"
                                                "been removed. Running this application\n"
                                                "again will restore them.";
inline constexpr const char* UNINSTALLED_CAPTION = "Kestrane Uninstalled";
// The caption of the box that says what could not be removed.
inline constexpr const char* UNINSTALL_FAILED_CAPTION = "Kestrane Uninstall Failed";

// Removes the stored options. Returns nothing when all of them went, else
// one line (no line end) that names what stayed and where, for a failure
// line or a box.
std::string removeStoredOptions();

// Uninstall for an installer, which runs it unattended: removes the stored
// options and says nothing, so that no box waits for a click, unless some
// could not be removed: that failure is one line on standard error. Returns
// whether all were removed.
bool uninstallQuietly();

// Uninstall where no window can be shown: removes the stored options and
// prints the message and a line end on out; where some could not be removed,
// prints the failure line on standard error instead. Returns whether all
// were removed. Whether out took the message is for the caller to check.
bool uninstallWithoutWindow(std::FILE* out);
