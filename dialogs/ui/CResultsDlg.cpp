/*
 * Shows the figures of one conversion and opens the brush preview on request. The labels are
 * filled once, when the dialog opens, while Preview reads t3dPath and brushName at the moment of
 * the click.
 */
#include "dialogs/ui/CResultsDlg.h"

#include "core/base/MessageEscape.h"
#include "dialogs/preview/ShowBrushPreview.h"
#include "dialogs/resources/ResourceIds.h"
#include "platform/toolkit/MessageBox.h"

#include <string>

CResultsDlg::CResultsDlg(tk::CDialog* parent) : CDialog(res::IDD_RESULTS, parent)
{
    OnClicked(res::IDC_PREVIEW, [this] { OnPreview(); });
}

bool CResultsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(1046, escapeForMessage(fileName));
    SetDlgItemText(1040, escapeForMessage(brushName));
    SetDlgItemText(1045, std::to_string(textureCount));
    SetDlgItemText(1044, std::to_string(polygonCount));
    SetDlgItemText(1048, std::to_string(warningCount));
    // OnPreview relies on this: it does not ask again whether a preview is available.
    EnableWindow(res::IDC_PREVIEW, brushPreviewAvailable());
    return true;
}

void CResultsDlg::OnPreview()
{
    // The raw brush name is passed on; escaping is for the labels only.
    if (!showBrushPreview(t3dPath, brushName, *this))
        tk::MessageBox(GetSafeHwnd(), "Unable to read the brush back from the T3D file.", "Preview",
                       tk::MB_OK | tk::MB_ICONWARNING);
}
