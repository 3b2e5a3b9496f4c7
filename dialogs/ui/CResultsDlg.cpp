#include "dialogs/ui/CResultsDlg.h"

#include "dialogs/resources/ResourceIds.h"

#include <string>

CResultsDlg::CResultsDlg(tk::CDialog* parent) : CDialog(Res::IDD_RESULTS, parent) {}

bool CResultsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(1046, fileName);
    SetDlgItemText(1040, brushName);
    SetDlgItemText(1045, std::to_string(textureCount));
    SetDlgItemText(1044, std::to_string(polygonCount));
    SetDlgItemText(1048, std::to_string(warningCount));
    return true;
}
