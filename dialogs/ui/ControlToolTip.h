#pragma once

#include <span>

// A control of a dialog and the string table entry its tool tip shows.
struct ControlToolTip {
    int controlId;
    int stringId;
};

// The tool tip string of control id among tips, or 0 when it has none.
inline int toolTipStringOf(std::span<const ControlToolTip> tips, int id)
{
    for (const ControlToolTip& tip : tips) {
        if (tip.controlId == id)
            return tip.stringId;
    }
    return 0;
}
