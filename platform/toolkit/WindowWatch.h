#pragma once

// Told of each modal window right after it has been shown, inside its loop.
// The program watches none; tests install a watch to act as the person in
// front of the window (platform/toolkit/testing/ShownHooks.h).
namespace tk {

class CDialog;
class CanvasWindow;

class WindowWatch {
public:
    virtual ~WindowWatch() = default;
    virtual void dialogShown(CDialog& dialog) = 0;
    virtual void canvasWindowShown(CanvasWindow& window) = 0;
};

// Installs watch (not owned; nullptr: none). Precondition: the installed
// watch outlives its use.
void setWindowWatch(WindowWatch* watch);

// Tell the installed watch, if there is one.
void tellDialogShown(CDialog& dialog);
void tellCanvasWindowShown(CanvasWindow& window);

}  // namespace tk
