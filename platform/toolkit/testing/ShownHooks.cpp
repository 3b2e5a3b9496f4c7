/*
 * Forwards the showing of dialogs and canvas windows to two replaceable callbacks, through one
 * shared watch that is installed while at least one of them is set.
 */
#include "platform/toolkit/testing/ShownHooks.h"

#include "platform/toolkit/WindowWatch.h"

#include <utility>

namespace tk::testing {
namespace {

// The watch the hooks stand in while either is set.
class HookWatch final : public WindowWatch {
public:
    void dialogShown(CDialog& dialog) override
    {
        // The watch may be standing for the other hook alone, and calling an empty std::function
        // throws.
        if (dialogHook)
            dialogHook(dialog);
    }

    void canvasWindowShown(CanvasWindow& window) override
    {
        if (canvasHook)
            canvasHook(window);
    }

    // Must run after every change of a hook; clearing one keeps the watch while the other is set.
    void install() { setWindowWatch(dialogHook || canvasHook ? this : nullptr); }

    std::function<void(CDialog&)> dialogHook;
    std::function<void(CanvasWindow&)> canvasHook;
};

HookWatch& hookWatch()
{
    static HookWatch watch;
    return watch;
}

}  // namespace

void setDialogShownHook(std::function<void(CDialog&)> hook)
{
    hookWatch().dialogHook = std::move(hook);
    hookWatch().install();
}

void setCanvasWindowShownHook(std::function<void(CanvasWindow&)> hook)
{
    hookWatch().canvasHook = std::move(hook);
    hookWatch().install();
}

}  // namespace tk::testing
