/*
 * Takes the user from choosing files to a reported conversion. Choosing an ASE file enables the
 * T3D browse button, and choosing a T3D file enables Convert. OnConvert then builds one request
 * from the two stored paths and the options held by m_dlgAdvanced, runs it, and picks the box or
 * dialog to show by the status. In prompt mode the texture-size policy comes back to
 * promptForTextureSize for its answers. The full paths go to the conversion, while the bare names
 * serve display and messages.
 */
#include "dialogs/ui/CConvertorDlg.h"

#include "core/base/CutAtFirstDot.h"
#include "core/base/MessageEscape.h"
#include "core/convert/Conversion.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/resources/StringTable.h"
#include "dialogs/ui/CAboutDlg.h"
#include "dialogs/ui/ControlToolTip.h"
#include "dialogs/ui/ConvertCommand.h"
#include "platform/settings/SettingsStore.h"
#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/WindowSystem.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using res::IDC_ADVANCED;
using res::IDC_ASE_NAME;
using res::IDC_BROWSE_ASE;
using res::IDC_BROWSE_T3D;
using res::IDC_CONVERT;
using res::IDC_T3D_NAME;

// A multiple of 16, so the mask below leaves it whole: 0x10 & ~0xF is still 0x10, and a command
// arriving as 0x12 matches too.
constexpr int IDM_ABOUTBOX = 16;
// The low four bits of a system command are the system's own.
constexpr int SYSTEM_COMMAND_MASK = ~0xF;

constexpr std::string_view NO_FILE_CHOSEN = "empty";
// Descriptions and patterns alternate, separated by bars, and a double bar ends the list.
constexpr const char* ASE_FILTER = "3ds ASE Files (*.ase)|*.ase|All Files (*.*)|*.*||";
constexpr const char* T3D_FILTER = "Unreal T3D Files (*.t3d)|*.t3d|All Files (*.*)|*.*||";

// The order is free, since the lookup compares ids one by one. Keep the 7 in step with the rows:
// too small does not compile, too large adds rows of zeros.
constexpr std::array<ControlToolTip, 7> TOOL_TIPS{{
    {tk::IDCANCEL, 107},
    {IDC_T3D_NAME, 103},
    {IDC_ASE_NAME, 102},
    {IDC_BROWSE_ASE, 104},
    {IDC_ADVANCED, 106},
    {IDC_CONVERT, 108},
    {IDC_BROWSE_T3D, 105},
}};

}  // namespace

CConvertorDlg::CConvertorDlg()
    : CDialog(res::IDD_CONVERTOR), m_hIcon(tk::LoadIcon(res::IDI_MAINFRAME)), m_dlgTextureSize(this),
      m_dlgResults(this), m_dlgAdvanced(this)
{
    OnClicked(IDC_BROWSE_ASE, [this] { OnBrowseAse(); });
    OnClicked(IDC_BROWSE_T3D, [this] { OnBrowseT3d(); });
    OnClicked(IDC_CONVERT, [this] { OnConvert(); });
    OnClicked(IDC_ADVANCED, [this] { OnAdvanced(); });
}

bool CConvertorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (hasSystemMenu()) {
        const std::string_view about = res::loadString(res::IDS_ABOUTBOX);
        // Separator and item are added only together, so an absent string leaves no stray line in
        // the menu.
        if (!about.empty()) {
            appendSystemMenuSeparator();
            appendSystemMenuItem(IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    SetDlgItemText(IDC_T3D_NAME, NO_FILE_CHOSEN);
    SetDlgItemText(IDC_ASE_NAME, NO_FILE_CHOSEN);
    GotoDlgCtrl(IDC_BROWSE_ASE);
    // Loads straight into the record of the Advanced dialog, so the stored options apply to a
    // conversion even when Advanced is never opened.
    SettingsStore::load(m_dlgAdvanced.options());
    EnableToolTips();
    return false;
}

void CConvertorDlg::OnSysCommand(int command, long param)
{
    if ((command & SYSTEM_COMMAND_MASK) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
    } else {
        // The command is passed on unmasked, so the base class still sees the low four bits.
        CDialog::OnSysCommand(command, param);
    }
}

int CConvertorDlg::OnToolTipNeedText(int id)
{
    return toolTipStringOf(TOOL_TIPS, id);
}

// Cancelling leaves the earlier choice, its label and the buttons as they were.
void CConvertorDlg::OnBrowseAse()
{
    tk::CFileDialog dialog(true, "ase", nullptr, tk::OFN_FILEMUSTEXIST, ASE_FILTER, this);
    if (dialog.DoModal() != tk::IDOK)
        return;
    m_strAsePath = dialog.GetPathName();
    m_strAseName = dialog.GetFileName();
    // Only the label gets the escaped name; m_strAseName stays raw for warningsBox.
    SetDlgItemText(IDC_ASE_NAME, escapeForMessage(m_strAseName));
    // Convert is not touched here: a T3D file chosen earlier stays paired with the new ASE file.
    EnableWindow(IDC_BROWSE_T3D);
    GotoDlgCtrl(IDC_BROWSE_T3D);
    Invalidate();
}

void CConvertorDlg::OnBrowseT3d()
{
    // The target need not exist yet, so OFN_FILEMUSTEXIST is absent here, and an existing file is
    // confirmed in the file dialog rather than in OnConvert.
    tk::CFileDialog dialog(false, "t3d", nullptr, tk::OFN_HIDEREADONLY | tk::OFN_OVERWRITEPROMPT, T3D_FILTER, this);
    if (dialog.DoModal() != tk::IDOK)
        return;
    m_strT3dPath = dialog.GetPathName();
    m_strT3dName = dialog.GetFileName();
    SetDlgItemText(IDC_T3D_NAME, escapeForMessage(m_strT3dName));
    EnableWindow(IDC_CONVERT);
    GotoDlgCtrl(IDC_CONVERT);
    Invalidate();
}

void CConvertorDlg::OnAdvanced()
{
    // The result can be ignored, because the edited record stays inside m_dlgAdvanced, where
    // OnConvert reads it.
    m_dlgAdvanced.runModal();
}

void CConvertorDlg::ResetFiles()
{
    // Edit 1001 is read-only by its template already.
    SetDlgItemText(IDC_T3D_NAME, NO_FILE_CHOSEN);
    SetDlgItemText(IDC_ASE_NAME, NO_FILE_CHOSEN);
    // Disabling both buttons keeps the still stored paths from being converted again: an ASE file
    // must be chosen to get the T3D button back, and a T3D file to get Convert back.
    EnableWindow(IDC_CONVERT, false);
    EnableWindow(IDC_BROWSE_T3D, false);
    GotoDlgCtrl(IDC_BROWSE_ASE);
    Invalidate();
}

void CConvertorDlg::OnConvert()
{
    const tk::CWaitCursor wait;
    // The options are read now, so the last Advanced run applies.
    const ConversionOptions& options = m_dlgAdvanced.options();
    ConversionRequest request;
    request.asePath = m_strAsePath;
    request.t3dPath = m_strT3dPath;
    // The callback captures this, so the request must not outlive the dialog; it lives only as
    // long as this call.
    request.textureSizes =
        textureSizePolicy(options, [this](const std::string& caption) { return promptForTextureSize(caption); });
    // The flag set is passed in either mode; deriveFlags, the negation of useCustomFlags, carries
    // the choice between them.
    request.customFlags = options.polyFlags;
    request.deriveFlags = !options.useCustomFlags;
    request.lenient = options.lenient;
    request.pipes = PipeOpening::ReaderNeededNow;
    request.map = options.map;
    const ConversionResult result = runConversion(request);

    // A load failure resets the controls whatever options.resetFiles says, and returns before the
    // check at the end; the other outcomes reset only when that option is set. loadResult is
    // expected to hold a value with this status.
    if (result.status == ConversionStatus::LoadFailed) {
        const ConvertMessage message = loadFailureMessage(*result.loadResult);
        std::string text = message.text;
        if (result.lenientWouldConvert)
            text = text + "\n\n" + lenientReadingHint();
        tk::MessageBox(nullptr, text, message.caption, tk::MB_OK | tk::MB_ICONWARNING);
        ResetFiles();
        return;
    }
    if (result.status == ConversionStatus::Converted) {
        // The results dialog is modal, so the warnings box appears only after it is closed.
        showResults(result);
        showWarnings(result);
    } else if (result.status == ConversionStatus::SameFile) {
        const ConvertMessage message = sameFileMessage();
        tk::MessageBox(GetSafeHwnd(), message.text, message.caption, tk::MB_OKCANCEL);
    } else {
        // Each status without a branch above ends here, so a newly added one is reported as a
        // write failure until it gets its own branch.
        tk::MessageBox(GetSafeHwnd(), writeFailureBoxText(result.failureText, result.lenientWouldConvert),
                       writeFailureMessage().caption, tk::MB_OKCANCEL);
    }
    if (options.resetFiles)
        ResetFiles();
}

TextureSize CConvertorDlg::promptForTextureSize(const std::string& caption)
{
    // The dialog's values count however it was closed: after Escape they are
    // what it held at that moment.
    m_dlgTextureSize.caption = caption;
    // Width and height are not set before opening, so the dialog's own values from the previous
    // bitmap are not overwritten here.
    m_dlgTextureSize.DoModal();
    Invalidate();
    return {static_cast<std::int32_t>(m_dlgTextureSize.width), static_cast<std::int32_t>(m_dlgTextureSize.height)};
}

void CConvertorDlg::showResults(const ConversionResult& result)
{
    m_dlgResults.fileName = m_strT3dName;
    m_dlgResults.t3dPath = m_strT3dPath;
    m_dlgResults.brushName = CutAtFirstDot(result.sceneName);
    m_dlgResults.polygonCount = result.polygonCount;
    m_dlgResults.textureCount = result.textureCount;
    // Each object left out counts, and each kind of substitution, which is
    // one entry of the box that follows.
    const auto substitutions = std::count_if(result.warnings.begin(), result.warnings.end(),
                                             [](const ASE::LoadWarning& warning) { return !warning.leftObjectsOut(); });
    // Three objects left out and two substitution warnings give 3 + 2 = 5. Warnings about left-out
    // objects are filtered from the second number because skippedObjects covers them, and
    // fileWarnings are not counted.
    m_dlgResults.warningCount = result.skippedObjects + static_cast<std::int32_t>(substitutions);
    m_dlgResults.DoModal();
}

void CConvertorDlg::showWarnings(const ConversionResult& result)
{
    const WarningsBox box = warningsBox(m_strAseName, result.warnings, result.fileWarnings);
    if (!box.text.empty())
        tk::MessageBox(GetSafeHwnd(), box.text, box.caption, tk::MB_OK | tk::MB_ICONINFORMATION);
}
