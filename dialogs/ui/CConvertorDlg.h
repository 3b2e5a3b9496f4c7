#pragma once

#include "core/convert/Conversion.h"
#include "core/t3d/TextureSize.h"
#include "dialogs/texture/CTextureSizeDlg.h"
#include "dialogs/ui/CAdvancedDlg.h"
#include "dialogs/ui/CResultsDlg.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/NativeHandles.h"

#include <string>
#include <vector>

// "Kestrane Convertor", the main window: the user picks an ASE file, then a
// T3D file, may edit the options with Advanced, and converts. Closing it
// (Exit, Escape, the close box) ends the program; nothing is saved then.
//
// It owns the other dialogs of a conversion for its whole life, so the
// options and the last texture size persist between conversions.
class CConvertorDlg : public tk::CDialog {
public:
    // Precondition: the toolkit's application object exists.
    CConvertorDlg();

    // Puts the file controls back into their first state; the chosen paths
    // stay stored.
    void ResetFiles();

protected:
    bool OnInitDialog() override;
    void OnSysCommand(int command, long param) override;
    int OnToolTipNeedText(int id) override;

private:
    void OnBrowseAse();
    void OnBrowseT3d();
    void OnConvert();
    void OnAdvanced();
    TextureSize promptForTextureSize(const std::string& caption);
    void showResults(const ConversionResult& result);
    // One box listing the objects left out, every kind of substitution of
    // a lenient load and what the T3D file lacks of the old one; none when
    // there was none.
    void showWarnings(const ConversionResult& result);

    tk::Icon m_hIcon;
    CTextureSizeDlg m_dlgTextureSize;
    CResultsDlg m_dlgResults;
    CAdvancedDlg m_dlgAdvanced;
    std::string m_strT3dName;
    std::string m_strT3dPath;
    std::string m_strAseName;
    std::string m_strAsePath;
};
