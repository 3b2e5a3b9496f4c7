/*
 * Keeps one watch pointer, replaced by each install, and forwards shown windows to it; without a
 * watch the calls do nothing.
 */
#include "platform/toolkit/WindowWatch.h"

namespace tk {
namespace {

WindowWatch* installedWatch = nullptr;

}  // namespace

void setWindowWatch(WindowWatch* watch)
{
    installedWatch = watch;
}

void tellDialogShown(CDialog& dialog)
{
    if (installedWatch)
        installedWatch->dialogShown(dialog);
}

void tellCanvasWindowShown(CanvasWindow& window)
{
    if (installedWatch)
        installedWatch->canvasWindowShown(window);
}

}  // namespace tk
