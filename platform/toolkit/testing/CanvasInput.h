#pragma once

#include "platform/toolkit/CanvasWindow.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/NativeHandles.h"

#include <functional>

// A person's input to a canvas window, delivered as the platform delivers
// it, and what the person sees of the window.
namespace tk::testing {

// A drag on the canvas: the button pressed at from, the pointer moved to
// to with the button held, and the button let go there.
void dragOnCanvas(CanvasWindow& window, PointerButton button, int fromX, int fromY, int toX, int toY);
// A turn of the wheel over the canvas at (x, y); angle in eighths of a
// degree, positive away from the person.
void turnWheelOnCanvas(CanvasWindow& window, int x, int y, int angle);
// A key press on the canvas; the key is the platform's own code.
void pressCanvasKey(CanvasWindow& window, int key);
// Escape pressed and let go on the canvas, taken later by the window's loop
// as a key typed.
void typeEscapeLater(CanvasWindow& window);
// Clicks the window's button, counted from the left.
void clickCanvasButton(CanvasWindow& window, int index);
// Makes the window wider and taller by the given units, as a drag of its
// frame would.
void resizeWindowBy(CanvasWindow& window, int wider, int taller);

// The cursor the canvas shows under the pointer.
StandardCursor cursorOverCanvas(CanvasWindow& window);
bool canvasHasFocus(CanvasWindow& window);
// Whether the window's caption shows icon.
bool showsIcon(CanvasWindow& window, const Icon& icon);
// Whether the window is modal over owner: the owner takes no input while
// it is shown.
bool isModalOver(CanvasWindow& window, WindowHandle owner);
// Whether the window takes the person's input: no modal window stands over
// it.
bool takesInput(WindowHandle window);

// Takes the program's events, waiting for them, until done.
void processEventsUntil(const std::function<bool()>& done);

}  // namespace tk::testing
