#pragma once

#include <functional>

namespace tk {
class CDialog;
class CanvasWindow;
}  // namespace tk

namespace tk::testing {

// Called with each dialog, or each canvas window, right after it has been
// shown and its loop runs; nullptr removes the hook.
void setDialogShownHook(std::function<void(CDialog&)> hook);
void setCanvasWindowShownHook(std::function<void(CanvasWindow&)> hook);

}  // namespace tk::testing
