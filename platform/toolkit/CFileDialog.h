#pragma once

#include "platform/toolkit/NativeHandles.h"

#include <string>

namespace tk {

class CDialog;

// Options of a file dialog, combined with '|'.
enum FileDialogFlags : unsigned {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_NOCHANGEDIR = 0x8,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
};

// The system's file-open or file-save dialog. The filter is a text of
// "|"-separated description and pattern pairs ending in "||"; "*.*" means
// every file. The dialog starts in the process's current directory. A name
// without an extension gets the default one unless a file of that name
// exists as given. After a choice the chosen file's folder becomes the
// process's current directory, unless OFN_NOCHANGEDIR is given.
class CFileDialog {
public:
    // Preconditions: the texts are 0-terminated or nullptr; parent, when
    // given, is open while DoModal runs.
    CFileDialog(bool openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CDialog* parent = nullptr);

    // IDOK after a choice, IDCANCEL otherwise.
    int DoModal();
    // Makes a window that is no dialog of ours the owner, in place of
    // parent. Precondition: it is open while DoModal runs.
    void setOwnerWindow(WindowHandle owner) { m_ownerWindow = owner; }

    std::string GetPathName() const { return m_strPathName; }  // full path
    std::string GetFileName() const;                           // name with extension, no folder
    std::string GetFileExt() const;                            // extension without its dot
    std::string GetFileTitle() const;                          // name without extension

private:
    bool m_bOpenFileDialog;
    std::string m_strDefExt;
    std::string m_strFileName;
    unsigned m_flags;
    std::string m_strFilter;
    CDialog* m_pParentWnd;
    WindowHandle m_ownerWindow = nullptr;
    std::string m_strPathName;
};

}  // namespace tk
