#pragma once

#include <string>

// Where file dialogs may start and which folders they may make current.
// Qt-free.
namespace tk {

// Whether path lies in a pseudo file system of the kernel (/proc, /sys,
// /dev, also reached through a link): a file dialog that lists such a
// folder looks into its files, and some of them (/proc/kmsg) block the
// reader until the kernel writes. Never true on Windows.
bool isPseudoFileSystemPath(const std::string& path);

// The folder a file dialog starts in when it is asked for wanted: wanted
// itself, or the home folder when wanted is empty or in a pseudo file
// system ("/" when the home folder is unknown or in one too).
std::string fileDialogFolder(const std::string& wanted);

}  // namespace tk
