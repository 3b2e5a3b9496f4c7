#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/UserPrompts.h"
#include "platform/toolkit/win32/QuietToolTips.h"

#include <vector>

namespace tk {
namespace {

// The filter as the common dialogs take it: description and patterns, each
// ended by a 0 character, the list ended by one more.
std::wstring nativeFilter(const std::vector<FileFilterEntry>& entries)
{
    std::wstring filter;
    for (const FileFilterEntry& entry : entries) {
        filter += win32::widen(entry.description);
        filter += L'\0';
        filter += win32::widen(entry.patterns);
        filter += L'\0';
    }
    filter += L'\0';
    return filter;
}

DWORD nativeFlags(const FileDialogRequest& request)
{
    // The current directory is left alone here: CFileDialog changes it after
    // a choice, the one rule for every platform.
    DWORD flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (request.fileMustExist)
        flags |= OFN_FILEMUSTEXIST;
    if (request.pathMustExist)
        flags |= OFN_PATHMUSTEXIST;
    if (request.overwritePrompt)
        flags |= OFN_OVERWRITEPROMPT;
    if (request.hideReadOnly)
        flags |= OFN_HIDEREADONLY;
    return flags;
}

// The open dialog moves the current directory whatever it is told; this puts
// it back when the dialog has closed.
class CurrentDirectoryKept {
public:
    CurrentDirectoryKept() : m_folder(MAX_PATH, L'\0')
    {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(m_folder.size()), m_folder.data());
        m_folder.resize(length < m_folder.size() ? length : 0);
    }
    ~CurrentDirectoryKept()
    {
        if (!m_folder.empty())
            SetCurrentDirectoryW(m_folder.c_str());
    }
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

private:
    std::wstring m_folder;
};

// A path of up to the wide API's limit fits the answer buffer.
constexpr std::size_t PATH_BUFFER_LENGTH = 32768;

class Win32UserPrompts final : public UserPrompts {
public:
    int showMessageBox(const MessageBoxRequest& request) override
    {
        const ModalCursorScope arrow;
        const win32::ToolTipsQuiet quiet;
        const UINT type = request.type & (MB_BUTTONS_MASK | MB_ICON_MASK);
        return MessageBoxW(request.owner, win32::widen(request.text).c_str(), win32::widen(request.caption).c_str(),
                           type);
    }

    std::optional<std::string> chooseFile(const FileDialogRequest& request) override
    {
        const std::wstring filter = nativeFilter(request.filters);
        const std::wstring extension = win32::widen(request.defaultExtension);
        std::wstring file = win32::widen(request.initialFileName);
        const std::wstring startFolder = win32::widen(request.initialFolder);
        file.resize(PATH_BUFFER_LENGTH, L'\0');

        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof(dialog);
        dialog.hwndOwner = request.owner;
        dialog.lpstrFilter = request.filters.empty() ? nullptr : filter.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = file.data();
        dialog.nMaxFile = static_cast<DWORD>(file.size());
        dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
        dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
        dialog.Flags = nativeFlags(request);

        const ModalCursorScope arrow;
        const win32::ToolTipsQuiet quiet;
        const CurrentDirectoryKept folder;
        const BOOL chosen = request.open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
        if (!chosen)
            return std::nullopt;
        return win32::narrow(file.c_str());
    }
};

}  // namespace

UserPrompts& platformUserPrompts()
{
    static Win32UserPrompts prompts;
    return prompts;
}

}  // namespace tk
