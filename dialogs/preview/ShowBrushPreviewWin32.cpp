#include "dialogs/preview/ShowBrushPreview.h"

#include "dialogs/preview/BrushPreviewWin32.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/Cursors.h"

#include <utility>

bool brushPreviewAvailable()
{
    return true;
}

// The Windows window gets the brush read before it opens, under the wait
// cursor, which goes before a box or the window opens.
bool showBrushPreview(const std::string& t3dPath, const std::string& brushName, tk::CDialog& owner)
{
    Preview::BrushPolygons brush;
    {
        const tk::CWaitCursor wait;
        if (Preview::readBrushPolygonsFile(t3dPath, brush) != Preview::ReadResult::Ok)
            return false;
    }
    BrushPreviewWin32 window(std::move(brush), brushName, owner.GetSafeHwnd());
    window.run();
    return true;
}
