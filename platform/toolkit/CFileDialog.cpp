/*
 * Turns the stored options into a FileDialogRequest, has userPrompts() put it to the person and
 * keeps the answer as a normalised full path. DoModal must return IDOK before the name getters
 * mean anything: they all cut their part out of m_strPathName, which a cancelled run leaves as it
 * was. The process's current directory links one run to the next, being read as the starting
 * folder and moved after a choice.
 */
#include "platform/toolkit/CFileDialog.h"

#include "core/base/PathParts.h"
#include "core/base/Utf8Path.h"

#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/FileDialogFolder.h"
#include "platform/toolkit/FileFilter.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/UserPrompts.h"

#include <filesystem>
#include <system_error>

namespace tk {
namespace {

std::string orEmpty(const char* text)
{
    return text ? std::string(text) : std::string();
}

}  // namespace

CFileDialog::CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName, unsigned flags,
                         const char* filter, CDialog* parent)
    : m_bOpenFileDialog(openFileDialog), m_strDefExt(orEmpty(defaultExtension)), m_strFileName(orEmpty(fileName)),
      m_flags(flags), m_strFilter(orEmpty(filter)), m_pParentWnd(parent)
{}

int CFileDialog::DoModal()
{
    FileDialogRequest request;
    CDialog* owner = m_pParentWnd ? m_pParentWnd : innermostOpenDialog();
    // An explicit owner window goes first, then the parent dialog, then the innermost open dialog;
    // with none of them the request has no owner.
    request.owner = m_ownerWindow ? m_ownerWindow : owner ? owner->GetSafeHwnd() : nullptr;
    request.open = m_bOpenFileDialog;
    request.defaultExtension = m_strDefExt;
    request.initialFileName = m_strFileName;
    std::error_code noFolder;
    // With the error_code overload an unreadable current directory gives an empty path instead of
    // an exception.
    request.initialFolder = fileDialogFolder(utf8_path::fromPath(std::filesystem::current_path(noFolder)));
    request.filters = parseFileFilter(m_strFilter);
    request.fileMustExist = (m_flags & OFN_FILEMUSTEXIST) != 0;
    // A file that must exist needs an existing path too, so either flag sets this.
    request.pathMustExist = request.fileMustExist || (m_flags & OFN_PATHMUSTEXIST) != 0;
    request.overwritePrompt = (m_flags & OFN_OVERWRITEPROMPT) != 0;
    request.hideReadOnly = (m_flags & OFN_HIDEREADONLY) != 0;

    const std::optional<std::string> chosen = userPrompts().chooseFile(request);
    if (!chosen || chosen->empty())
        return IDCANCEL;

    const std::string meant = chosenFileName(*chosen, m_strDefExt);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(utf8_path::toPath(meant), error);
    // Normalising works on the text alone: "/a/b/../c.txt" becomes "/a/c.txt" without a look at
    // the disk. If no absolute path can be formed, the chosen name is kept as it is.
    const std::string normal = error ? std::string() : utf8_path::fromPath(absolute.lexically_normal());
    m_strPathName = normal.empty() ? meant : normal;
    if ((m_flags & OFN_NOCHANGEDIR) == 0) {
        // A pseudo file system's folder would be where every later dialog
        // starts.
        const std::string folder(folderPath(m_strPathName));
        if (!folder.empty() && !isPseudoFileSystemPath(folder))
            std::filesystem::current_path(utf8_path::toPath(folder), error);
    }
    return IDOK;
}

std::string CFileDialog::GetFileName() const
{
    return std::string(fileNamePart(m_strPathName));
}

std::string CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName();
    const std::size_t dot = name.rfind('.');
    // Only the last dot counts: "a.tar.gz" gives "gz".
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName();
    // Without a dot rfind returns npos, and substr then takes the whole name; ".profile" gives an
    // empty title.
    return name.substr(0, name.rfind('.'));
}

}  // namespace tk
