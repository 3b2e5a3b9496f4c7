#include "dialogs/preview/ShowBrushPreview.h"

// The preview window is drawn with Qt, which the Windows build does not use;
// there the Preview button stays disabled.
bool brushPreviewAvailable()
{
    return false;
}

void showBrushPreview(Preview::BrushPolygons, const std::string&, tk::CDialog&) {}
