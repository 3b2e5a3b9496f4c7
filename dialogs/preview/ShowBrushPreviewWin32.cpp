#include "dialogs/preview/ShowBrushPreview.h"

#include "dialogs/preview/BrushPreviewWin32.h"
#include "platform/toolkit/CDialog.h"

#include <utility>

bool brushPreviewAvailable()
{
    return true;
}

void showBrushPreview(Preview::BrushPolygons brush, const std::string& brushName, tk::CDialog& owner)
{
    BrushPreviewWin32 window(std::move(brush), brushName, owner.GetSafeHwnd());
    window.run();
}
