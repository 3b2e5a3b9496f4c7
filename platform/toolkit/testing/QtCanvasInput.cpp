// A person's input to a canvas window, as Qt delivers it.
#include "platform/toolkit/testing/CanvasInput.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

namespace tk::testing {
namespace {

Qt::MouseButton qtButtonOf(PointerButton button)
{
    switch (button) {
    case PointerLeft:
        return Qt::LeftButton;
    case PointerMiddle:
        return Qt::MiddleButton;
    case PointerRight:
        return Qt::RightButton;
    }
    return Qt::NoButton;
}

// sendEvent returns only after the canvas has handled the event, so the event can live on the
// stack and a caller sees its effect at once.
void sendMouse(QWidget& canvas, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, canvas.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &event);
}

}  // namespace

void dragOnCanvas(CanvasWindow& window, PointerButton button, int fromX, int fromY, int toX, int toY)
{
    QWidget& canvas = *window.canvasHandle();
    const Qt::MouseButton held = qtButtonOf(button);
    // Qt tells the button that caused an event from those held after it: the press names it in
    // both, the move has no cause but a held button, and the release no longer counts it as held.
    sendMouse(canvas, QEvent::MouseButtonPress, QPointF(fromX, fromY), held, held);
    sendMouse(canvas, QEvent::MouseMove, QPointF(toX, toY), Qt::NoButton, held);
    sendMouse(canvas, QEvent::MouseButtonRelease, QPointF(toX, toY), held, Qt::NoButton);
}

void turnWheelOnCanvas(CanvasWindow& window, int x, int y, int angle)
{
    QWidget& canvas = *window.canvasHandle();
    const QPointF at(x, y);
    // The turn goes in the vertical angle delta, with no pixel delta; 120 is 15 degrees, one notch
    // of a common wheel.
    QWheelEvent wheel(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
}

void pressCanvasKey(CanvasWindow& window, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window.canvasHandle(), &event);
}

void typeEscapeLater(CanvasWindow& window)
{
    // Posted events belong to Qt's queue, which deletes them after delivery, so they must come
    // from the heap.
    QApplication::postEvent(window.canvasHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QApplication::postEvent(window.canvasHandle(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

void clickCanvasButton(CanvasWindow& window, int index)
{
    // The index follows the order of the child objects, so it counts from the left only while that
    // order matches the layout. An index past the end clicks nothing.
    const QList<QPushButton*> buttons = window.GetSafeHwnd()->findChildren<QPushButton*>();
    if (index < buttons.size())
        buttons[index]->click();
}

void resizeWindowBy(CanvasWindow& window, int wider, int taller)
{
    QWidget& shown = *window.GetSafeHwnd();
    shown.resize(shown.width() + wider, shown.height() + taller);
    // Lets layout and paint events that the resize left in the queue run before the caller looks
    // at the window.
    QApplication::processEvents();
}

StandardCursor cursorOverCanvas(CanvasWindow& window)
{
    return window.canvasHandle()->cursor().shape() == Qt::WaitCursor ? StandardCursor::IDC_WAIT
                                                                     : StandardCursor::IDC_ARROW;
}

bool canvasHasFocus(CanvasWindow& window)
{
    // focusWidget is the window's own record of its focused child, so this holds even while the
    // window is not the active one.
    return window.GetSafeHwnd()->focusWidget() == window.canvasHandle();
}

bool showsIcon(CanvasWindow& window, const Icon& icon)
{
    const QImage shown = window.GetSafeHwnd()->windowIcon().pixmap(16).toImage();
    // Icons are compared by their pixels at size 16. Two null images would compare equal, so a
    // window without an icon is ruled out first.
    return !shown.isNull() && shown == icon.pixmap(16).toImage();
}

bool isModalOver(CanvasWindow& window, WindowHandle owner)
{
    // Only the topmost modal widget counts: with another modal dialog over this window the answer
    // is false.
    return QApplication::activeModalWidget() == window.GetSafeHwnd() && window.GetSafeHwnd()->parentWidget() == owner;
}

bool takesInput(WindowHandle window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    // window may also be a control, which takes input when the modal widget is the top-level
    // window it sits in.
    return window->isEnabled() && (modal == nullptr || modal == window->window());
}

void processEventsUntil(const std::function<bool()>& done)
{
    // done is asked first and again after each batch of events. In between the call sleeps, so
    // what makes done true must come with an event.
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace tk::testing
