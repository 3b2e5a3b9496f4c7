#pragma once

#include <string>

namespace tk {
class CDialog;
}

// Whether this build can show the brush preview window.
bool brushPreviewAvailable();

// Shows the brush of the T3D file at t3dPath in the modal preview window over
// owner until the user closes it; the window reads the file meanwhile. False
// when the file could not be read as a brush, which the window does not
// report: it has closed by itself then. Precondition: owner is open.
bool showBrushPreview(const std::string& t3dPath, const std::string& brushName, tk::CDialog& owner);
