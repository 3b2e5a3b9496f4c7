#include "dialogs/texture/CTextureSizeDlg.h"

#include "core/base/MessageEscape.h"
#include "core/texture/PcxHeader.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/texture/TextureSideLimits.h"
#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/CSpinButtonCtrl.h"
#include "platform/toolkit/DataExchange.h"
#include "platform/toolkit/MessageBox.h"

namespace {

using Res::IDC_BROWSE_TEXTURE;
using Res::IDC_HEIGHT;
using Res::IDC_HEIGHT_SPIN;
using Res::IDC_WIDTH;
using Res::IDC_WIDTH_SPIN;

constexpr const char* kPcxFilter = "Unreal PCX Files (*.pcx)|*.pcx|All Files (*.*)|*.*||";
constexpr const char* kPcxErrorCaption = "PCX Error";

}  // namespace

CTextureSizeDlg::CTextureSizeDlg(tk::CDialog* parent) : CDialog(Res::IDD_TEXTURE_SIZE, parent)
{
    OnClicked(IDC_BROWSE_TEXTURE, [this] { OnBrowseForTexture(); });
}

bool CTextureSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(escapeForMessage(caption));
    GetSpinButton(IDC_WIDTH_SPIN)->SetRange(kMinTextureSide, kMaxTextureSide);
    GetSpinButton(IDC_HEIGHT_SPIN)->SetRange(kMinTextureSide, kMaxTextureSide);
    showSizeOnSpinners();
    return true;
}

void CTextureSizeDlg::DoDataExchange(tk::CDataExchange& dx)
{
    tk::DDX_Text(dx, IDC_HEIGHT, height);
    tk::DDV_MinMaxUInt(dx, height, kMinTextureSide, kMaxTextureSide);
    tk::DDX_Text(dx, IDC_WIDTH, width);
    tk::DDV_MinMaxUInt(dx, width, kMinTextureSide, kMaxTextureSide);
}

void CTextureSizeDlg::showSizeOnSpinners()
{
    // Each spinner takes the low 16 bits and shows the value limited to its
    // range; the fields keep what they hold.
    GetSpinButton(IDC_WIDTH_SPIN)->SetPos(static_cast<int>(width));
    GetSpinButton(IDC_HEIGHT_SPIN)->SetPos(static_cast<int>(height));
}

void CTextureSizeDlg::OnBrowseForTexture()
{
    tk::CFileDialog dialog(true, "pcx", nullptr, tk::OFN_FILEMUSTEXIST | tk::OFN_PATHMUSTEXIST, kPcxFilter, this);
    if (dialog.DoModal() != tk::IDOK)
        return;
    SetWindowText(escapeForMessage(dialog.GetFileName()));

    // The full path names the same file as the bare name does in the chosen
    // folder, which is now the current directory, and stays right should
    // that change have failed.
    PcxImageSize size;
    switch (readPcxImageSize(dialog.GetPathName(), size)) {
    case PcxCannotOpen:
        tk::MessageBox(GetSafeHwnd(), "Unable to open file for reading.", kPcxErrorCaption, tk::MB_OK);
        return;
    case PcxNotPcx:
        tk::MessageBox(GetSafeHwnd(), "The file does not appear to be a vaild PCX file format.", kPcxErrorCaption,
                       tk::MB_OK);
        return;
    case PcxOk:
        break;
    }
    width = static_cast<unsigned>(size.width);
    height = static_cast<unsigned>(size.height);
    showSizeOnSpinners();
    GotoDlgCtrl(tk::IDOK);
}
