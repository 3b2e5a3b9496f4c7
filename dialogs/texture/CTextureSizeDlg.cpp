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

using res::IDC_BROWSE_TEXTURE;
using res::IDC_HEIGHT;
using res::IDC_HEIGHT_SPIN;
using res::IDC_WIDTH;
using res::IDC_WIDTH_SPIN;

constexpr const char* PCX_FILTER = "Unreal PCX Files (*.pcx)|*.pcx|All Files (*.*)|*.*||";
constexpr const char* PCX_ERROR_CAPTION = "PCX Error";

}  // namespace

CTextureSizeDlg::CTextureSizeDlg(tk::CDialog* parent) : CDialog(res::IDD_TEXTURE_SIZE, parent)
{
    OnClicked(IDC_BROWSE_TEXTURE, [this] { OnBrowseForTexture(); });
}

bool CTextureSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(escapeForMessage(caption));
    getSpinButton(IDC_WIDTH_SPIN)->SetRange(MIN_TEXTURE_SIDE, MAX_TEXTURE_SIDE);
    getSpinButton(IDC_HEIGHT_SPIN)->SetRange(MIN_TEXTURE_SIDE, MAX_TEXTURE_SIDE);
    showSizeOnSpinners();
    return true;
}

void CTextureSizeDlg::DoDataExchange(tk::CDataExchange& dx)
{
    tk::DDX_Text(dx, IDC_HEIGHT, height);
    tk::DDV_MinMaxUInt(dx, height, MIN_TEXTURE_SIDE, MAX_TEXTURE_SIDE);
    tk::DDX_Text(dx, IDC_WIDTH, width);
    tk::DDV_MinMaxUInt(dx, width, MIN_TEXTURE_SIDE, MAX_TEXTURE_SIDE);
}

void CTextureSizeDlg::showSizeOnSpinners()
{
    // Each spinner takes the low 16 bits and shows the value limited to its
    // range; the fields keep what they hold.
    getSpinButton(IDC_WIDTH_SPIN)->SetPos(static_cast<int>(width));
    getSpinButton(IDC_HEIGHT_SPIN)->SetPos(static_cast<int>(height));
}

void CTextureSizeDlg::OnBrowseForTexture()
{
    tk::CFileDialog dialog(true, "pcx", nullptr, tk::OFN_FILEMUSTEXIST | tk::OFN_PATHMUSTEXIST, PCX_FILTER, this);
    if (dialog.DoModal() != tk::IDOK)
        return;
    SetWindowText(escapeForMessage(dialog.GetFileName()));

    // The full path names the same file as the bare name does in the chosen
    // folder, which is now the current directory, and stays right should
    // that change have failed.
    PcxImageSize size;
    switch (readPcxImageSize(dialog.GetPathName(), size)) {
    case PcxCannotOpen:
        tk::MessageBox(GetSafeHwnd(), "Unable to open file for reading.", PCX_ERROR_CAPTION, tk::MB_OK);
        return;
    case PcxNotPcx:
        tk::MessageBox(GetSafeHwnd(), "The file does not appear to be a vaild PCX file format.", PCX_ERROR_CAPTION,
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
