#pragma once

#include "platform/toolkit/DialogTemplate.h"

#include <cstdint>
#include <vector>

namespace tk::win32 {

// The template in the layout of an extended in-memory dialog template
// (DLGTEMPLATEEX followed by one DLGITEMTEMPLATEEX per control), ready for
// CreateDialogIndirectParamW. Pictures name their bitmap resource by number,
// so the dialog manager loads them from the program's resources. The dialog
// is created hidden; the caller shows it once it is initialised.
std::vector<std::uint16_t> buildDialogTemplate(const DialogTemplate& dialog);

// The window and extended styles a template control is created with.
struct ControlStyles {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
};
ControlStyles controlStylesOf(const ControlTemplate& control);

}  // namespace tk::win32
