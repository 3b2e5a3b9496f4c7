#pragma once

#include "core/t3d/TextureSize.h"
#include "platform/toolkit/CDialog.h"

#include <string>

namespace tk {
class CDataExchange;
}

// "Get Texture Dimensions": asks for the pixel width and height of one
// texture, typed, stepped with the spinners or read from a PCX header. The
// fields keep their values between openings; the caller sets caption before
// each opening and reads width and height afterwards, whatever the result.
// The title, a texture's name or the chosen file's, shows its control
// characters escaped.
class CTextureSizeDlg : public tk::CDialog {
public:
    explicit CTextureSizeDlg(tk::CDialog* parent = nullptr);

    unsigned height = DEFAULT_TEXTURE_SIDE;  // exchanged with edit 1060
    unsigned width = DEFAULT_TEXTURE_SIDE;   // exchanged with edit 1061
    std::string caption;                     // the title while the dialog is open

protected:
    bool OnInitDialog() override;
    void DoDataExchange(tk::CDataExchange& dx) override;

private:
    void OnBrowseForTexture();
    void showSizeOnSpinners();
};
