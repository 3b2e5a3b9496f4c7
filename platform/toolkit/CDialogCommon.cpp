// The part of CDialog that every platform shares: the standard commands,
// data exchange, tool tip texts and the stack of open dialogs.
#include "platform/toolkit/CDialog.h"

#include "platform/toolkit/CSpinButtonCtrl.h"
#include "platform/toolkit/DataExchange.h"
#include "platform/toolkit/DialogTemplate.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/OpenDialogs.h"
#include "platform/toolkit/ProgramResources.h"

#include <vector>

namespace tk {
namespace {

// Innermost dialog last. The pointers are not owned, so a dialog must be removed before it is
// destroyed, or innermostOpenDialog would return a dangling pointer.
std::vector<CDialog*> openDialogs;

}  // namespace

void CDialog::onCommand(int id)
{
    // A registered handler wins even for IDOK and IDCANCEL; any other number without a handler is
    // ignored.
    if (const auto handler = m_clickHandlers.find(id); handler != m_clickHandlers.end())
        handler->second();
    else if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId);
}

bool CDialog::isOpen() const
{
    // The window can still exist once m_ended is set, so both are tested.
    return GetSafeHwnd() != nullptr && !m_ended;
}

bool CDialog::hasSystemMenu() const
{
    return m_template != nullptr && (m_template->style & DialogSystemMenu) != 0;
}

bool CDialog::UpdateData(bool save)
{
    if (GetSafeHwnd() == nullptr)
        return false;
    // A failed check leaves DoDataExchange by exception: fields taken over before it keep their
    // new values, later ones their old. Other exceptions pass through to the caller.
    CDataExchange dx(*this, save);
    try {
        DoDataExchange(dx);
    } catch (const DataExchangeFailed&) {
        return false;
    }
    return true;
}

std::string CDialog::toolTipText(int id)
{
    // Asked before the m_toolTipsEnabled test, so shortened text can be read in full even with
    // tooltips off.
    if (std::string whole = wholeTextWhereShortened(id); !whole.empty())
        return whole;
    if (!m_toolTipsEnabled)
        return {};
    const int stringId = OnToolTipNeedText(id);
    return stringId > 0 ? std::string(loadString(stringId)) : std::string();
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // A failed check leaves the dialog open for correction.
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange&) {}

int CDialog::OnToolTipNeedText(int)
{
    return 0;
}

void CDialog::OnClicked(int id, std::function<void()> handler)
{
    m_clickHandlers[id] = std::move(handler);
}

void pushOpenDialog(CDialog& dialog)
{
    openDialogs.push_back(&dialog);
}

void removeOpenDialog(CDialog& dialog)
{
    // Erases by value rather than popping the last entry, so dialogs may be removed in any order
    // and an absent one does no harm.
    std::erase(openDialogs, &dialog);
}

CDialog* innermostOpenDialog()
{
    return openDialogs.empty() ? nullptr : openDialogs.back();
}

}  // namespace tk
