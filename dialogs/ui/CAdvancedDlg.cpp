/*
 * Lets the user edit the conversion options and keeps them in the settings store. runModal loads
 * the record m_options, shows the dialog and saves the record; in between, fillControls copies
 * record to controls and OnOK copies controls back. The two mode choices are the exception: a
 * click writes useCustomFlags or txOpt to the record at once, and later steps read the record, not
 * the radio buttons.
 */
#include "dialogs/ui/CAdvancedDlg.h"

#include "core/base/ReadDecimalFlags.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/texture/TextureSideLimits.h"
#include "dialogs/ui/BoxText.h"
#include "dialogs/ui/ControlToolTip.h"
#include "dialogs/ui/FlagCheckboxes.h"
#include "platform/settings/SettingsStore.h"
#include "platform/toolkit/CSpinButtonCtrl.h"
#include "platform/toolkit/MessageBox.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using res::IDC_ASSUME_256;
using res::IDC_CUSTOM_FLAGS;
using res::IDC_CUSTOM_SIZE;
using res::IDC_CUSTOM_SIZE_BOX;
using res::IDC_DERIVE_FLAGS;
using res::IDC_HEIGHT;
using res::IDC_HEIGHT_LABEL;
using res::IDC_HEIGHT_SPIN;
using res::IDC_LENIENT;
using res::IDC_MAP;
using res::IDC_PROMPT_SIZE;
using res::IDC_RESET_FILES;
using res::IDC_REUSE_FILES;
using res::IDC_WIDTH;
using res::IDC_WIDTH_LABEL;
using res::IDC_WIDTH_SPIN;

// The controls of the custom size; the spinners stay enabled throughout.
constexpr std::array<int, 5> CUSTOM_SIZE_CONTROLS{IDC_HEIGHT, IDC_CUSTOM_SIZE_BOX, IDC_WIDTH, IDC_HEIGHT_LABEL,
                                                  IDC_WIDTH_LABEL};

// The boxes whose clicks tick or clear others: the members of a combination
// and the two combinations.
constexpr std::array<std::size_t, 9> LINKED_ROWS{ROW_Invisible,   ROW_Masked,    ROW_Translucent,
                                                 ROW_Environment, ROW_Modulated, ROW_FakeBackdrop,
                                                 ROW_Unlit,       ROW_NoOcclude, ROW_NoShadows};

// Pairs of control number and string-table number, for the controls that are not flag boxes.
constexpr std::array<ControlToolTip, 9> OPTION_TOOL_TIPS{{
    {IDC_DERIVE_FLAGS, 140},
    {IDC_CUSTOM_FLAGS, 141},
    {IDC_ASSUME_256, 142},
    {IDC_PROMPT_SIZE, 143},
    {IDC_CUSTOM_SIZE, 144},
    {IDC_HEIGHT, 145},
    {IDC_WIDTH, 146},
    {IDC_LENIENT, 147},
    {IDC_MAP, 148},
}};

int radioOfMode(TextureSizeMode mode)
{
    switch (mode) {
    case TxAssume256:
        return IDC_ASSUME_256;
    case TxPrompt:
        return IDC_PROMPT_SIZE;
    case TxCustom:
        return IDC_CUSTOM_SIZE;
    }
    // Reached when the stored number matches no enumerator; 0 is no radio button's number, and
    // fillControls tests for it.
    return 0;
}

}  // namespace

CAdvancedDlg::CAdvancedDlg(tk::CDialog* parent) : CDialog(res::IDD_ADVANCED, parent)
{
    // Each handler reads its own button's state, so the derive button passes the opposite: ticked
    // means no custom flags.
    OnClicked(IDC_DERIVE_FLAGS, [this] { OnFlagModeClicked(!IsDlgButtonChecked(IDC_DERIVE_FLAGS)); });
    OnClicked(IDC_CUSTOM_FLAGS, [this] { OnFlagModeClicked(IsDlgButtonChecked(IDC_CUSTOM_FLAGS)); });
    OnClicked(IDC_ASSUME_256, [this] { OnTextureModeClicked(TxAssume256); });
    OnClicked(IDC_PROMPT_SIZE, [this] { OnTextureModeClicked(TxPrompt); });
    OnClicked(IDC_CUSTOM_SIZE, [this] { OnTextureModeClicked(TxCustom); });
    // The row is captured by value, because the loop variable is gone by the time a click arrives.
    for (const std::size_t row : LINKED_ROWS)
        OnClicked(flagCheckboxId(row), [this, row] { OnFlagBoxClicked(row); });
    EnableToolTips();
}

int CAdvancedDlg::runModal()
{
    // Must come before DoModal, which fills the controls from this record while opening.
    if (!SettingsStore::load(m_options))
        applyFailedLoadFallback(m_options);
    const int result = DoModal();
    // Runs whatever the result, so a mode clicked before Cancel is saved too, while boxes and
    // sizes reach the record only through OnOK.
    const SettingsStore::SaveOutcome saved = SettingsStore::save(m_options);
    if (!saved.locked) {
        const std::string warning = saved.warning();
        std::fprintf(stderr, "kestrane: warning: %s\n", warning.c_str());
        tk::AfxMessageBox(asBoxText(warning), tk::MB_OK | tk::MB_ICONWARNING);
    }
    return result;
}

bool CAdvancedDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    fillControls();
    return true;
}

void CAdvancedDlg::fillControls()
{
    // The ranges go in before the positions, as a position is limited to the range in force when
    // it is set.
    for (const int spin : {IDC_WIDTH_SPIN, IDC_HEIGHT_SPIN})
        getSpinButton(spin)->SetRange(MIN_TEXTURE_SIDE, MAX_TEXTURE_SIDE);
    // Each spinner takes the low 16 bits and shows the size limited to its
    // range, also while the custom size is not in use.
    getSpinButton(IDC_WIDTH_SPIN)->SetPos(m_options.txWidth);
    // The spinner also writes its value into the edit beside it. A stored 5000 shows as 2048, and
    // OK in custom mode then stores 2048; in the other modes the record keeps 5000.
    getSpinButton(IDC_HEIGHT_SPIN)->SetPos(m_options.txHeight);

    // A stored mode of no known value ticks nothing and leaves the enabling
    // as the template has it.
    if (const int radio = radioOfMode(m_options.txOpt); radio != 0) {
        CheckRadioButton(IDC_ASSUME_256, IDC_CUSTOM_SIZE, radio);
        enableCustomSize(m_options.txOpt == TxCustom);
    }

    showFlagBoxes(showOnBoxes(m_options.polyFlags));
    // With derived flags the boxes are greyed but still show the stored flags.
    for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row)
        EnableWindow(flagCheckboxId(row), m_options.useCustomFlags);

    CheckRadioButton(IDC_DERIVE_FLAGS, IDC_CUSTOM_FLAGS,
                     m_options.useCustomFlags ? IDC_CUSTOM_FLAGS : IDC_DERIVE_FLAGS);
    CheckRadioButton(IDC_REUSE_FILES, IDC_RESET_FILES, m_options.resetFiles ? IDC_RESET_FILES : IDC_REUSE_FILES);
    CheckDlgButton(IDC_LENIENT, m_options.lenient);
    CheckDlgButton(IDC_MAP, m_options.map);
}

void CAdvancedDlg::OnFlagModeClicked(bool useCustomFlags)
{
    // The refill drops what was changed but not confirmed: boxes, sizes and
    // the after-conversion choice come back from the record.
    m_options.useCustomFlags = useCustomFlags;
    // The mode must already be in the record, since the refill sets the radio pair and the
    // enabling of the boxes from it.
    changeControlsTogether([this] { fillControls(); });
}

void CAdvancedDlg::OnTextureModeClicked(TextureSizeMode mode)
{
    // No refill here, so sizes already typed and boxes already ticked survive a change of size
    // mode.
    changeControlsTogether([&] { enableCustomSize(mode == TxCustom); });
    m_options.txOpt = mode;
}

void CAdvancedDlg::OnFlagBoxClicked(std::size_t row)
{
    // The boxes toggle themselves before the click is reported, so this reads the clicked row in
    // its new state. The rules then work on the copy, and all rows are written back together.
    PolyFlagBoxes boxes = readFlagBoxes();
    applyClickRules(boxes, row);
    changeControlsTogether([&] { showFlagBoxes(boxes); });
}

void CAdvancedDlg::enableCustomSize(bool enable)
{
    for (const int id : CUSTOM_SIZE_CONTROLS)
        EnableWindow(id, enable);
}

PolyFlagBoxes CAdvancedDlg::readFlagBoxes() const
{
    PolyFlagBoxes boxes{};
    for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row)
        boxes[row] = IsDlgButtonChecked(flagCheckboxId(row));
    return boxes;
}

void CAdvancedDlg::showFlagBoxes(const PolyFlagBoxes& boxes)
{
    for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row)
        CheckDlgButton(flagCheckboxId(row), boxes[row]);
}

void CAdvancedDlg::OnOK()
{
    // The size edits count only in custom mode; their text is taken as it
    // stands, without a range.
    if (m_options.txOpt == TxCustom) {
        // In the other modes the edits are ignored and the sizes already in the record stay.
        m_options.txHeight = readDecimalFlags(GetDlgItemText(IDC_HEIGHT).c_str());
        m_options.txWidth = readDecimalFlags(GetDlgItemText(IDC_WIDTH).c_str());
    }
    // Taken in both flag modes, as a disabled box still reports its tick; the custom choice is
    // thus kept while flags are derived.
    m_options.polyFlags = rebuildFromBoxes(readFlagBoxes());
    m_options.resetFiles = IsDlgButtonChecked(IDC_RESET_FILES);
    m_options.lenient = IsDlgButtonChecked(IDC_LENIENT);
    m_options.map = IsDlgButtonChecked(IDC_MAP);
    EndDialog(tk::IDOK);
}

int CAdvancedDlg::OnToolTipNeedText(int id)
{
    // Flag rows are tried first; other controls go to the table, where the height edit 1060 gives
    // string 145.
    if (const std::optional<std::size_t> row = flagRowOfControl(id))
        return flagToolTipStringId(*row);
    return toolTipStringOf(OPTION_TOOL_TIPS, id);
}
