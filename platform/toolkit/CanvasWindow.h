#pragma once

#include "platform/toolkit/NativeHandles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// The mouse buttons held while the pointer moves, as bits.
enum PointerButton : unsigned { PointerLeft = 1, PointerMiddle = 2, PointerRight = 4 };

// The keys the canvas reports; the others go to the window (Tab, Enter,
// Escape ...). Plus stands for '+' and '=' on the main keys and the pad's '+'.
enum class CanvasKey { Left, Right, Up, Down, Plus, Minus, Home };

// The canvas's size in the window's own units, and the screen's pixels to
// a unit (1 on Windows, whose units are pixels).
struct CanvasSize {
    int width = 1;
    int height = 1;
    double pixelRatio = 1;
};

// A line drawn over the picture with a letter beyond its end, in the
// canvas's units; the pen's width is given for 96 dots per inch.
struct CanvasMark {
    double fromX = 0, fromY = 0;
    double toX = 0, toY = 0;
    int penWidth = 1;
    std::uint32_t colour = 0;  // 0xAARRGGBB
    char letter = ' ';
    double letterX = 0, letterY = 0;  // the start of the letter's baseline
};

// What the canvas shows: a picture of 0x00RRGGBB words row by row at the
// screen's pixels with marks over it, or, without pixels, a text in the
// middle of the background colour.
struct CanvasPicture {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;  // width * height words; nullptr: the text
    std::vector<CanvasMark> marks;
    std::string text;
    std::uint32_t background = 0;  // 0xAARRGGBB
};

// The canvas as shown, marks included: 0xFFRRGGBB words row by row at the
// screen's pixels.
struct ShownPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// A resizable window modal to its owner that shows a picture drawn by the
// program and reports the pointer, the wheel and the keys over it: the
// canvas, with a line of text and a row of buttons under it. The last
// button closes the window and is the default; Enter presses it, and
// Escape and the close box close the window too. The window exists from
// construction to destruction, shown only while runModal runs.
class CanvasWindow {
public:
    // buttons, from left to right, follow the text at the right edge.
    // Precondition: buttons is not empty; owner, when given, outlives the
    // window.
    CanvasWindow(WindowHandle owner, std::vector<std::string> buttons);
    virtual ~CanvasWindow();
    CanvasWindow(const CanvasWindow&) = delete;
    CanvasWindow& operator=(const CanvasWindow&) = delete;

    // Shows the window, modal to its owner, until it is closed.
    void runModal();
    // Ends runModal; the window stays, hidden, until destroyed.
    void close();
    bool shown() const;

    WindowHandle GetSafeHwnd() const;
    // The child that shows the picture and takes the mouse and the keys.
    WindowHandle canvasHandle() const;
    void SetWindowText(std::string_view title);
    std::string GetWindowText() const;
    // The icon of the caption (and the task bar, the task switcher).
    void SetIcon(const Icon& icon);
    // The line of text beside the buttons.
    void setText(std::string_view text);
    std::string text() const;
    void enableButton(int index, bool enable);
    // The wait cursor over the canvas, or the arrow.
    void setBusy(bool busy);
    // Asks onPaint for the picture again and shows it.
    void invalidate();
    CanvasSize canvasSize() const;
    ShownPicture shownPicture();
    // Runs task on the window's thread once the window's loop takes it;
    // callable from any thread. Tasks still waiting when the window is
    // destroyed are dropped.
    void post(std::function<void()> task);

protected:
    // The window has been shown and laid out; runModal's loop runs next.
    virtual void onShown() {}
    virtual void onCanvasResized(CanvasSize size) = 0;
    virtual void onPointerPressed(int x, int y) = 0;
    // buttons: the PointerButton bits held.
    virtual void onPointerMoved(int x, int y, unsigned buttons) = 0;
    // angle: eighths of a degree, positive away from the person.
    virtual void onWheel(int x, int y, int angle) = 0;
    // True when the key was taken.
    virtual bool onKey(CanvasKey key) = 0;
    // A button but the last was pressed.
    virtual void onButton(int index) = 0;
    // The picture for the canvas at size; its pixels stay valid until the
    // next call.
    virtual CanvasPicture onPaint(const CanvasSize& size) = 0;

private:
    // The window and its controls: qt/CanvasWindowQt.cpp and
    // win32/CanvasWindowWin32.cpp define it.
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tk
