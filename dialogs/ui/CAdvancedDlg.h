#pragma once

#include "core/settings/ConversionOptions.h"
#include "core/t3d/PolyFlags.h"
#include "platform/toolkit/CDialog.h"

#include <cstddef>

// "Advanced T3D Flags": edits the conversion options. It holds the program's
// one ConversionOptions record, which lives as long as this object.
//
// The flag mode and the texture-size mode change the record the moment their
// radio buttons are clicked; the custom size, the flag set, the
// after-conversion choice and the acceptance of other exporters' files only
// on OK. Cancel copies nothing more.
class CAdvancedDlg : public tk::CDialog {
public:
    explicit CAdvancedDlg(tk::CDialog* parent = nullptr);

    // Loads the stored options (falling back to the defaults of the flags and
    // the size when that fails), runs the dialog and saves the options,
    // whether it ended with OK or not. Returns the dialog's result.
    // Precondition: the Qt application exists.
    int runModal();

    ConversionOptions& options() { return m_options; }
    const ConversionOptions& options() const { return m_options; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    int OnToolTipNeedText(int id) override;

private:
    void fillControls();
    void OnFlagModeClicked(bool useCustomFlags);
    void OnTextureModeClicked(TextureSizeMode mode);
    void OnFlagBoxClicked(std::size_t row);
    void enableCustomSize(bool enable);
    PolyFlagBoxes readFlagBoxes() const;
    void showFlagBoxes(const PolyFlagBoxes& boxes);

    ConversionOptions m_options;
};
