#pragma once

#include "core/preview/BrushPolygons.h"

#include <string>

namespace tk {
class CDialog;
}

// Whether this build can show the brush preview window.
bool brushPreviewAvailable();

// Shows brush in the modal preview window over owner until the user closes
// it. Precondition: owner is open.
void showBrushPreview(Preview::BrushPolygons brush, const std::string& brushName, tk::CDialog& owner);
