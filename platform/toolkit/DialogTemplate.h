#pragma once

#include <cstdint>
#include <span>

// Dialog templates kept as data: what a dialog looks like before it is
// created. The program gives the toolkit its templates (ProgramResources.h).
// Positions and sizes are in dialog units (see DialogUnits.h); controls are
// listed in template order, which is also the tab order and the order of the
// radio groups.
namespace tk {

enum class ControlKind {
    DefPushButton,
    PushButton,
    Edit,
    UpDown,
    StaticText,
    GroupBox,
    Picture,
    AutoCheckBox,
    AutoRadioButton,
};

// Style bits of a control; the kind gives the rest of its behaviour.
enum ControlStyle : std::uint32_t {
    StyleNone = 0,
    StyleGroup = 1u << 0,         // starts a group (radio group, arrow-key group)
    StyleNoTabStop = 1u << 1,     // left out of the Tab order
    StyleDisabled = 1u << 2,      // created disabled
    StyleReadOnly = 1u << 3,      // edit: text cannot be typed into
    StyleDigitsOnly = 1u << 4,    // edit: only 0 to 9 can be typed
    StyleCentered = 1u << 5,      // edit, static or picture: content centred
    StyleAutoHScroll = 1u << 6,   // edit: scrolls horizontally when typed past its end
    StyleSunken = 1u << 7,        // picture: sunken edge
    StyleBorder = 1u << 8,        // picture: thin border
    StyleAlignRight = 1u << 9,    // up-down: sits at the right edge of its buddy
    StyleArrowKeys = 1u << 10,    // up-down: the buddy's Up and Down keys step it
    StyleSetBuddyInt = 1u << 11,  // up-down: writes its position into the buddy
    StyleNoThousands = 1u << 12,  // up-down: digits without thousands separators
    StyleAutoBuddy = 1u << 13,    // up-down: the buddy is the control before it
    StyleEndEllipsis = 1u << 14,  // static: one line, cut with "..." when too long
};

// Style bits of a dialog window.
enum DialogStyle : std::uint32_t {
    DialogNone = 0,
    DialogSystemMenu = 1u << 0,  // system menu and close box on the caption
    DialogTopMost = 1u << 1,     // shown above all other windows
    DialogForeground = 1u << 2,  // brought to the foreground when shown
    DialogCentered = 1u << 3,    // centred on the screen
    DialogTaskBar = 1u << 4,     // has its own task-bar entry
};

struct ControlTemplate {
    ControlKind kind;
    int id;            // control number; -1 for an unnumbered static
    const char* text;  // caption; for a picture, unused (see imageId)
    int x, y, cx, cy;  // dialog units
    std::uint32_t style;
    int imageId = 0;  // picture: bitmap resource number
};

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;  // dialog units
    const char* fontName;
    int fontPointSize;
    std::uint32_t style;
    std::span<const ControlTemplate> controls;
};

}  // namespace tk
