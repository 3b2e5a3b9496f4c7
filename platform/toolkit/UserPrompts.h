#pragma once

#include "platform/toolkit/FileFilter.h"
#include "platform/toolkit/NativeHandles.h"

#include <optional>
#include <string>
#include <vector>

// The two kinds of question the toolkit puts to a person: message boxes and
// file dialogs. The default answers them with the platform's real windows; tests install
// a scripted implementation (platform/toolkit/testing/ScriptedPrompts.h).
namespace tk {

struct MessageBoxRequest {
    WindowHandle owner = nullptr;  // nullptr: the box has no owner window
    std::string text;
    std::string caption;
    unsigned type = 0;  // MessageBoxType bits
};

struct FileDialogRequest {
    WindowHandle owner = nullptr;
    bool open = true;  // false: a save dialog
    std::string defaultExtension;
    std::string initialFileName;
    // Where the dialog starts. Empty or in a pseudo file system: the home
    // folder (on Windows, empty leaves it to the platform).
    std::string initialFolder;
    std::vector<FileFilterEntry> filters;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
    bool hideReadOnly = false;
};

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // Returns the button pressed (IDOK, IDCANCEL, IDYES or IDNO).
    virtual int showMessageBox(const MessageBoxRequest& request) = 0;
    // Returns the chosen path as the person gave it, or nothing on cancel.
    virtual std::optional<std::string> chooseFile(const FileDialogRequest& request) = 0;
};

// The prompts in force: the installed one, or the platform's.
UserPrompts& userPrompts();

// The platform's real message boxes and file dialogs.
UserPrompts& platformUserPrompts();

// Installs prompts (not owned; nullptr restores the platform's).
// Precondition: the installed object outlives its use.
void setUserPrompts(UserPrompts* prompts);

}  // namespace tk
