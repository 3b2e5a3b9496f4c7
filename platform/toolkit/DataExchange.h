#pragma once

#include <optional>
#include <string>
#include <string_view>

// Data exchange between dialog fields and controls, with the toolkit's
// standard warnings. A failed check shows its warning, focuses the control
// with its text selected and ends the exchange; CDialog::UpdateData then
// reports false and the dialog stays open.
namespace tk {

class CDialog;

inline constexpr std::string_view POSITIVE_INTEGER_WARNING = "Please enter a positive integer.";
inline constexpr std::string_view INTEGER_RANGE_WARNING = "Please enter an integer between %1 and %2.";

// An unsigned decimal number, optionally surrounded by blanks or tabs; nothing
// for any other text, also for a number too large for 32 bits.
std::optional<unsigned> parseUnsignedField(std::string_view text);

// The range warning with %1 and %2 replaced by min and max.
std::string rangeWarning(unsigned min, unsigned max);

class CDataExchange {
public:
    // Precondition: dialog is open.
    CDataExchange(CDialog& dialog, bool saveAndValidate) : m_pDlg(&dialog), m_bSaveAndValidate(saveAndValidate) {}

    CDialog* m_pDlg;
    const bool m_bSaveAndValidate;  // true: controls -> fields, with checks

    // Remembers the control the next check refers to.
    void PrepareEditCtrl(int controlId) { m_idLastControl = controlId; }
    // Focuses the last control with its text selected and ends the exchange.
    [[noreturn]] void Fail();

private:
    int m_idLastControl = 0;
};

// Exchanges value with the text of edit controlId ("%u" towards the edit).
void DDX_Text(CDataExchange& dx, int controlId, unsigned& value);
// Exchanges value with the text of controlId unchanged.
void DDX_Text(CDataExchange& dx, int controlId, std::string& value);
// While saving, warns and fails when value lies outside min to max.
void DDV_MinMaxUInt(CDataExchange& dx, unsigned value, unsigned min, unsigned max);

}  // namespace tk
