#pragma once

#include "platform/toolkit/DialogTemplate.h"

#include <string_view>

namespace tk {

// What the program gives the toolkit, with its application object
// (WindowSystem.h), to build its windows from. Its pictures are not here:
// each toolkit finds them by number among the program's own resources (the
// resources of the Windows program; Qt resources, see qt/Pictures.h).
struct ProgramResources {
    // The program's name: the caption of the toolkit's own warnings.
    std::string_view name;
    // The dialog template with this number, or nullptr when there is none.
    const DialogTemplate* (*findDialogTemplate)(int id) = nullptr;
    // The string-table entry with this number; empty when there is none.
    std::string_view (*loadString)(int id) = nullptr;
};

// The dialog template and the string of the application object's
// resources; nullptr and empty while there is no application object.
const DialogTemplate* findDialogTemplate(int id);
std::string_view loadString(int id);

}  // namespace tk
