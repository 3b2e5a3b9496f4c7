/*
 * Runs the preview window until it closes and reduces the outcome of its read to a bool.
 */
#include "dialogs/preview/ShowBrushPreview.h"

#include "dialogs/preview/BrushPreviewWindow.h"
#include "platform/toolkit/CDialog.h"

bool brushPreviewAvailable()
{
    return true;
}

bool showBrushPreview(const std::string& t3dPath, const std::string& brushName, tk::CDialog& owner)
{
    BrushPreviewWindow window(t3dPath, brushName, owner.GetSafeHwnd());
    window.runModal();
    // No result means the window closed before the read ended, which counts as success.
    return window.readResult().value_or(preview::ReadResult::Ok) == preview::ReadResult::Ok;
}
