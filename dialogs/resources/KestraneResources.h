#pragma once

#include "platform/toolkit/ProgramResources.h"

namespace res {

// The program's name, dialog templates and string table, for the toolkit's
// application object.
tk::ProgramResources programResources();

}  // namespace Res
