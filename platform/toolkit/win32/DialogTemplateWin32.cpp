#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/win32/DialogTemplateWin32.h"

#include <string_view>

namespace tk::win32 {
namespace {

// Predefined window classes of the dialog manager, named by atom.
constexpr std::uint16_t BUTTON_CLASS = 0x0080;
constexpr std::uint16_t EDIT_CLASS = 0x0081;
constexpr std::uint16_t STATIC_CLASS = 0x0082;
constexpr std::uint16_t ORDINAL_MARKER = 0xFFFF;

bool has(const ControlTemplate& control, std::uint32_t bit)
{
    return (control.style & bit) != 0;
}

class TemplateWriter {
public:
    void word(std::uint16_t value) { m_words.push_back(value); }
    void dword(std::uint32_t value)
    {
        word(static_cast<std::uint16_t>(value & 0xFFFF));
        word(static_cast<std::uint16_t>(value >> 16));
    }
    void text(std::string_view utf8)
    {
        for (wchar_t c : widen(utf8))
            word(static_cast<std::uint16_t>(c));
        word(0);
    }
    void ordinal(std::uint16_t value)
    {
        word(ORDINAL_MARKER);
        word(value);
    }
    // Items start on a four-byte boundary.
    void alignToDword()
    {
        if (m_words.size() % 2 != 0)
            word(0);
    }
    std::vector<std::uint16_t> take() { return std::move(m_words); }

private:
    std::vector<std::uint16_t> m_words;
};

std::uint32_t dialogStyleOf(const DialogTemplate& dialog)
{
    // DS_SETFONT announces the font fields after the caption. buildDialogTemplate writes them for
    // every dialog, so the flag and the fields must stay together.
    std::uint32_t style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    if (dialog.style & DialogSystemMenu)
        style |= WS_SYSMENU;
    if (dialog.style & DialogCentered)
        style |= DS_CENTER;
    if (dialog.style & DialogForeground)
        style |= DS_SETFOREGROUND;
    return style;
}

std::uint32_t dialogExStyleOf(const DialogTemplate& dialog)
{
    std::uint32_t exStyle = 0;
    if (dialog.style & DialogTopMost)
        exStyle |= WS_EX_TOPMOST;
    if (dialog.style & DialogTaskBar)
        exStyle |= WS_EX_APPWINDOW;
    return exStyle;
}

std::uint32_t kindStyleOf(const ControlTemplate& control)
{
    const bool centred = has(control, StyleCentered);
    switch (control.kind) {
    case ControlKind::DefPushButton:
        return BS_DEFPUSHBUTTON | WS_TABSTOP;
    case ControlKind::PushButton:
        return BS_PUSHBUTTON | WS_TABSTOP;
    case ControlKind::AutoCheckBox:
        return BS_AUTOCHECKBOX | WS_TABSTOP;
    case ControlKind::AutoRadioButton:
        // Tab enters a radio group once, at its ticked button.
        return BS_AUTORADIOBUTTON | (has(control, StyleGroup) ? WS_TABSTOP : 0);
    case ControlKind::GroupBox:
        return BS_GROUPBOX;
    case ControlKind::Edit:
        return WS_TABSTOP | (centred ? ES_CENTER : ES_LEFT) | (has(control, StyleReadOnly) ? ES_READONLY : 0) |
               (has(control, StyleDigitsOnly) ? ES_NUMBER : 0) | (has(control, StyleAutoHScroll) ? ES_AUTOHSCROLL : 0);
    case ControlKind::StaticText:
        // Statics show names, in which '&' is no mnemonic.
        return (centred ? SS_CENTER : SS_LEFT) | SS_NOPREFIX | (has(control, StyleEndEllipsis) ? SS_ENDELLIPSIS : 0);
    case ControlKind::Picture:
        return SS_BITMAP | (centred ? SS_CENTERIMAGE : 0) | (has(control, StyleSunken) ? SS_SUNKEN : 0) |
               (has(control, StyleBorder) ? WS_BORDER : 0);
    case ControlKind::UpDown:
        return (has(control, StyleAutoBuddy) ? UDS_AUTOBUDDY : 0) |
               (has(control, StyleAlignRight) ? UDS_ALIGNRIGHT : 0) |
               (has(control, StyleArrowKeys) ? UDS_ARROWKEYS : 0) |
               (has(control, StyleSetBuddyInt) ? UDS_SETBUDDYINT : 0) |
               (has(control, StyleNoThousands) ? UDS_NOTHOUSANDS : 0);
    }
    return 0;
}

// Tells buttons by exclusion, as the default case of writeClass does: a new kind that is no button
// has to be named in both.
bool isButtonClass(ControlKind kind)
{
    return kind != ControlKind::Edit && kind != ControlKind::StaticText && kind != ControlKind::Picture &&
           kind != ControlKind::UpDown;
}

void writeClass(TemplateWriter& out, ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
        out.ordinal(EDIT_CLASS);
        return;
    case ControlKind::StaticText:
    case ControlKind::Picture:
        out.ordinal(STATIC_CLASS);
        return;
    case ControlKind::UpDown:
        out.text("msctls_updown32");
        return;
    default:
        out.ordinal(BUTTON_CLASS);
        return;
    }
}

void writeControl(TemplateWriter& out, const ControlTemplate& control)
{
    // The padding belongs before the item, because the texts of the one before it, or of the
    // header, may end on an odd word.
    out.alignToDword();
    const ControlStyles styles = controlStylesOf(control);
    out.dword(0);  // help id
    out.dword(styles.exStyle);
    out.dword(styles.style);
    out.word(static_cast<std::uint16_t>(control.x));
    out.word(static_cast<std::uint16_t>(control.y));
    out.word(static_cast<std::uint16_t>(control.cx));
    out.word(static_cast<std::uint16_t>(control.cy));
    // The extended layout has a 32-bit id here, so an id of -1 becomes 0xFFFFFFFF.
    out.dword(static_cast<std::uint32_t>(control.id));
    writeClass(out, control.kind);
    // A picture's title is the number of its bitmap resource. Button texts need their '&' made
    // literal, while statics take theirs unchanged because kindStyleOf gives them SS_NOPREFIX. A
    // null text is written as an empty one.
    if (control.kind == ControlKind::Picture)
        out.ordinal(static_cast<std::uint16_t>(control.imageId));
    else if (isButtonClass(control.kind))
        out.text(withLiteralAmpersands(control.text ? control.text : ""));
    else
        out.text(control.text ? control.text : "");
    out.word(0);  // no creation data
}

}  // namespace

ControlStyles controlStylesOf(const ControlTemplate& control)
{
    ControlStyles styles;
    styles.style = WS_CHILD | WS_VISIBLE | kindStyleOf(control);
    // Must come after kindStyleOf, which gives an edit or push button its WS_TABSTOP: this takes
    // it away again.
    if (has(control, StyleNoTabStop))
        styles.style &= ~static_cast<std::uint32_t>(WS_TABSTOP);
    if (has(control, StyleGroup))
        styles.style |= WS_GROUP;
    if (has(control, StyleDisabled))
        styles.style |= WS_DISABLED;
    if (control.kind == ControlKind::Edit)
        styles.exStyle |= WS_EX_CLIENTEDGE;
    return styles;
}

std::vector<std::uint16_t> buildDialogTemplate(const DialogTemplate& dialog)
{
    TemplateWriter out;
    out.word(1);       // version of the extended layout
    out.word(0xFFFF);  // marks the extended layout
    out.dword(0);      // help id
    out.dword(dialogExStyleOf(dialog));
    out.dword(dialogStyleOf(dialog));
    // Has to equal the number of items the loop below writes, as the dialog manager reads that
    // many.
    out.word(static_cast<std::uint16_t>(dialog.controls.size()));
    out.word(0);  // x and y: placed by DS_CENTER or the system
    out.word(0);
    // Sizes here and in the items are in dialog units, which Windows scales by the dialog's font.
    out.word(static_cast<std::uint16_t>(dialog.cx));
    out.word(static_cast<std::uint16_t>(dialog.cy));
    out.word(0);  // no menu
    out.word(0);  // the standard dialog class
    out.text(dialog.caption);
    out.word(static_cast<std::uint16_t>(dialog.fontPointSize));
    out.word(FW_NORMAL);
    // Two byte fields share this word, the low byte first in memory: DEFAULT_CHARSET is 1, so the
    // word is 0x0100.
    out.word(DEFAULT_CHARSET << 8);  // italic byte 0, then the character set
    out.text(dialog.fontName);
    for (const ControlTemplate& control : dialog.controls)
        writeControl(out, control);
    return out.take();
}

}  // namespace tk::win32
