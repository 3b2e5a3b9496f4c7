#pragma once

#include "platform/toolkit/DialogTemplate.h"

#include <span>

// The program's dialog templates, in the toolkit's template format.
namespace res {

// The template with this number, or nullptr when there is none.
const tk::DialogTemplate* findDialogTemplate(int id);

// Every dialog template, in ascending number.
std::span<const tk::DialogTemplate* const> allDialogTemplates();

}  // namespace Res
