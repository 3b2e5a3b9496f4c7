/*
 * Moves values between a dialog's fields and its controls, in the direction m_bSaveAndValidate
 * gives. Each DDX_Text call first records its control, so that a failing check knows which one to
 * focus. A failure shows its warning and then throws through Fail, which skips the rest of the
 * dialog's DoDataExchange.
 */
#include "platform/toolkit/DataExchange.h"

#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/MessageBox.h"

#include <limits>

namespace tk {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<unsigned> parseUnsignedField(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const std::size_t firstDigit = i;
    unsigned long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Tested after every digit, so the 64-bit value never overflows before it is rejected:
        // "4294967295" passes, "4294967296" fails at its last digit.
        if (value > std::numeric_limits<unsigned>::max())
            return std::nullopt;
        ++i;
    }
    // Empty text, blanks alone and signs such as "-5" end here.
    if (i == firstDigit)
        return std::nullopt;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // Anything after the trailing blanks rejects the text, as in "12a" or "1 2".
    if (i != text.size())
        return std::nullopt;
    return static_cast<unsigned>(value);
}

std::string rangeWarning(unsigned min, unsigned max)
{
    std::string text(INTEGER_RANGE_WARNING);
    // Both markers must be in the text: find would otherwise return npos and replace would throw.
    text.replace(text.find("%1"), 2, std::to_string(min));
    text.replace(text.find("%2"), 2, std::to_string(max));
    return text;
}

void CDataExchange::Fail()
{
    // 0 means that no control was prepared, so the focus stays put.
    if (m_idLastControl != 0)
        m_pDlg->selectAllAndFocus(m_idLastControl);
    throw CDialog::DataExchangeFailed{};
}

void DDX_Text(CDataExchange& dx, int controlId, unsigned& value)
{
    dx.PrepareEditCtrl(controlId);
    if (!dx.m_bSaveAndValidate) {
        dx.m_pDlg->SetDlgItemText(controlId, std::to_string(value));
        return;
    }
    const auto parsed = parseUnsignedField(dx.m_pDlg->GetDlgItemText(controlId));
    if (!parsed) {
        AfxMessageBox(POSITIVE_INTEGER_WARNING, MB_OK | MB_ICONEXCLAMATION);
        dx.Fail();
    }
    // Reached only with a valid number, since Fail never returns; a rejected text leaves value
    // unchanged.
    value = *parsed;
}

void DDX_Text(CDataExchange& dx, int controlId, std::string& value)
{
    dx.PrepareEditCtrl(controlId);
    if (dx.m_bSaveAndValidate)
        value = dx.m_pDlg->GetDlgItemText(controlId);
    else
        dx.m_pDlg->SetDlgItemText(controlId, value);
}

void DDV_MinMaxUInt(CDataExchange& dx, unsigned value, unsigned min, unsigned max)
{
    // Both bounds are allowed. Call this right after the DDX_Text of the same control, because
    // Fail focuses the one prepared last.
    if (!dx.m_bSaveAndValidate || (value >= min && value <= max))
        return;
    AfxMessageBox(rangeWarning(min, max), MB_OK | MB_ICONEXCLAMATION);
    dx.Fail();
}

}  // namespace tk
