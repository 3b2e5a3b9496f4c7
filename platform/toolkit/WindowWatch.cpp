#include "platform/toolkit/WindowWatch.h"

namespace tk {
namespace {

WindowWatch* g_watch = nullptr;

}  // namespace

void setWindowWatch(WindowWatch* watch)
{
    g_watch = watch;
}

void tellDialogShown(CDialog& dialog)
{
    if (g_watch)
        g_watch->dialogShown(dialog);
}

void tellCanvasWindowShown(CanvasWindow& window)
{
    if (g_watch)
        g_watch->canvasWindowShown(window);
}

}  // namespace tk
