/*
 * Runs a modal dialog on Qt with a paintable canvas above a row that holds a text and push
 * buttons. The inner Canvas turns Qt's resize, pointer, wheel and key events into calls of the
 * owner's handlers, and the inner Window reports that the dialog is shown. Painting goes the other
 * way: Impl::paint asks the owner's onPaint for a picture and draws it, both for the screen and
 * for shownPicture. The canvas, text and buttons are Qt children of the window, so Impl keeps
 * plain pointers to them.
 */
#include "platform/toolkit/CanvasWindow.h"

#include "platform/toolkit/WindowWatch.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace tk {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString toQt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<CanvasKey> canvasKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return CanvasKey::Left;
    case Qt::Key_Right:
        return CanvasKey::Right;
    case Qt::Key_Up:
        return CanvasKey::Up;
    case Qt::Key_Down:
        return CanvasKey::Down;
    case Qt::Key_Plus:
    // On common layouts plus is the shifted equals key, so the key works without Shift too.
    case Qt::Key_Equal:
        return CanvasKey::Plus;
    case Qt::Key_Minus:
        return CanvasKey::Minus;
    case Qt::Key_Home:
        return CanvasKey::Home;
    default:
        return std::nullopt;
    }
}

// Several buttons may be held at once, so the flags are combined: left and right together give
// PointerLeft | PointerRight. Buttons other than these three are dropped.
unsigned pointerButtonsOf(Qt::MouseButtons buttons)
{
    return ((buttons & Qt::LeftButton) ? PointerLeft : 0u) | ((buttons & Qt::MiddleButton) ? PointerMiddle : 0u) |
           ((buttons & Qt::RightButton) ? PointerRight : 0u);
}

// The window's layout at 96 dots per inch.
constexpr int WIDTH = 640;
constexpr int HEIGHT = 520;
constexpr int LEAST_CANVAS_WIDTH = 160;
constexpr int LEAST_CANVAS_HEIGHT = 120;

}  // namespace

struct CanvasWindow::Impl {
    class Canvas;
    class Window;

    // Paints what the window's onPaint gives onto painter, at the canvas's
    // size.
    void paint(QPainter& painter, const QRect& area) const;

    CanvasWindow* owner = nullptr;
    std::unique_ptr<Window> window;
    Canvas* canvas = nullptr;
    QLabel* text = nullptr;
    // In the order given to the constructor; enableButton and onButton use the same indexes.
    std::vector<QPushButton*> buttons;
};

class CanvasWindow::Impl::Canvas final : public QWidget {
public:
    Canvas(CanvasWindow& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setMinimumSize(LEAST_CANVAS_WIDTH, LEAST_CANVAS_HEIGHT);
        // Qt no longer clears the canvas before a paint, so Impl::paint has to cover all of it:
        // the text branch fills the whole area, and a picture must be as large as the canvas or
        // old pixels stay.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Hides QWidget::size. Width and height are logical pixels: 300 by 200 at a ratio of 2 stands
    // for 600 by 400 device pixels.
    CanvasSize size() const { return {width(), height(), devicePixelRatioF()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_owner.m_impl->paint(painter, rect());
    }

    void resizeEvent(QResizeEvent*) override { m_owner.onCanvasResized(size()); }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        m_owner.onPointerPressed(at.x(), at.y());
    }

    // Without mouse tracking, which is off by default in Qt, moves arrive only while a button is
    // held.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        m_owner.onPointerMoved(at.x(), at.y(), pointerButtonsOf(event->buttons()));
    }

    // Qt measures the angle in eighths of a degree, so a usual wheel notch gives 120 or -120.
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        m_owner.onWheel(at.x(), at.y(), event->angleDelta().y());
    }

    // A key that has no CanvasKey, or that onKey declines, goes to the base class, which lets it
    // travel on to the dialog; Escape still closes the window that way.
    void keyPressEvent(QKeyEvent* event) override
    {
        const std::optional<CanvasKey> key = canvasKeyOf(event->key());
        if (!key || !m_owner.onKey(*key))
            QWidget::keyPressEvent(event);
    }

private:
    CanvasWindow& m_owner;
};

class CanvasWindow::Impl::Window final : public QDialog {
public:
    Window(CanvasWindow& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}

protected:
    // The watch is told once the window's loop runs.
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        m_owner.onShown();
        // With this as its context, the timer's call is dropped if the window is destroyed first;
        // the visibility test covers a window that was closed but still exists.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                tellCanvasWindowShown(m_owner);
        });
    }

private:
    CanvasWindow& m_owner;
};

void CanvasWindow::Impl::paint(QPainter& painter, const QRect& area) const
{
    const CanvasPicture picture = owner->onPaint(canvas->size());
    // Null pixels mean there is no picture: the text is centred on the background colour and marks
    // are not drawn.
    if (picture.pixels == nullptr) {
        painter.fillRect(area, QColor::fromRgb(picture.background));
        painter.setPen(QColor(220, 220, 220));
        painter.drawText(area, Qt::AlignCenter, toQt(picture.text));
        return;
    }
    // QImage wraps the buffer without copying it, so the pixels must stay valid until drawImage
    // returns. Rows follow each other without padding, four bytes a pixel.
    QImage pixels(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height, picture.width * 4,
                  QImage::Format_RGB32);
    // Maps picture pixels one to one onto device pixels: at a ratio of 2, a picture 600 wide
    // covers 300 logical units. The marks below are in logical units.
    pixels.setDevicePixelRatio(painter.device()->devicePixelRatioF());
    painter.drawImage(0, 0, pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const CanvasMark& mark : picture.marks) {
        painter.setPen(QPen(QColor::fromRgb(mark.colour), mark.penWidth));
        painter.drawLine(QPointF(mark.fromX, mark.fromY), QPointF(mark.toX, mark.toY));
        painter.drawText(QPointF(mark.letterX, mark.letterY), QString(QLatin1Char(mark.letter)));
    }
}

CanvasWindow::CanvasWindow(WindowHandle owner, std::vector<std::string> buttons) : m_impl(std::make_unique<Impl>())
{
    m_impl->owner = this;
    m_impl->window = std::make_unique<Impl::Window>(*this, owner);
    QDialog& window = *m_impl->window;
    m_impl->canvas = new Impl::Canvas(*this, &window);
    m_impl->text = new QLabel(&window);
    auto* row = new QHBoxLayout;
    row->addWidget(m_impl->text, 1);
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        auto* button = new QPushButton(toQt(buttons[index]), &window);
        row->addWidget(button);
        m_impl->buttons.push_back(button);
        // The last button is the default one and closes the dialog; the others report their index.
        // Of three buttons, 0 and 1 call onButton and 2 accepts.
        if (index + 1 == buttons.size()) {
            button->setDefault(true);
            QObject::connect(button, &QPushButton::clicked, &window, &QDialog::accept);
        } else {
            QObject::connect(button, &QPushButton::clicked, [this, index] { onButton(static_cast<int>(index)); });
        }
    }
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(m_impl->canvas, 1);
    layout->addLayout(row);
    window.resize(WIDTH, HEIGHT);
    // Keys reach the canvas from the start, without a click on it first.
    m_impl->canvas->setFocus();
}

// Defined here because deleting Impl and its Window needs their complete types.
CanvasWindow::~CanvasWindow() = default;

// Blocks in a nested event loop until the last button, close or the user ends the dialog; which of
// them it was is not passed on.
void CanvasWindow::runModal()
{
    m_impl->window->exec();
}

void CanvasWindow::close()
{
    m_impl->window->reject();
}

bool CanvasWindow::shown() const
{
    return m_impl->window->isVisible();
}

WindowHandle CanvasWindow::GetSafeHwnd() const
{
    return m_impl->window.get();
}

WindowHandle CanvasWindow::canvasHandle() const
{
    return m_impl->canvas;
}

void CanvasWindow::SetWindowText(std::string_view title)
{
    m_impl->window->setWindowTitle(toQt(title));
}

std::string CanvasWindow::GetWindowText() const
{
    return m_impl->window->windowTitle().toStdString();
}

void CanvasWindow::SetIcon(const Icon& icon)
{
    m_impl->window->setWindowIcon(icon);
}

void CanvasWindow::setText(std::string_view text)
{
    m_impl->text->setText(toQt(text));
}

std::string CanvasWindow::text() const
{
    return m_impl->text->text().toStdString();
}

// An index outside the list throws std::out_of_range; a negative one does too, as it becomes a
// huge unsigned value.
void CanvasWindow::enableButton(int index, bool enable)
{
    m_impl->buttons.at(static_cast<std::size_t>(index))->setEnabled(enable);
}

void CanvasWindow::setBusy(bool busy)
{
    if (busy)
        m_impl->canvas->setCursor(Qt::WaitCursor);
    else
        m_impl->canvas->unsetCursor();
}

// Only schedules a paint, so several calls in a row may end in a single onPaint.
void CanvasWindow::invalidate()
{
    m_impl->canvas->update();
}

CanvasSize CanvasWindow::canvasSize() const
{
    return m_impl->canvas->size();
}

// Paints afresh through onPaint instead of reading the screen. The result is in device pixels: a
// canvas of 300 by 200 at a ratio of 1.5 gives 450 by 300.
ShownPicture CanvasWindow::shownPicture()
{
    const CanvasSize size = canvasSize();
    QImage image(QSize(size.width, size.height) * size.pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(size.pixelRatio);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        m_impl->paint(painter, QRect(0, 0, size.width, size.height));
    }
    ShownPicture shown{image.width(), image.height(), {}};
    shown.pixels.resize(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        // Row y starts at y times the width: with 450 pixels a row, row 2 goes to index 900.
        std::copy(row, row + image.width(), shown.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width());
    }
    return shown;
}

// Queued even when called from the window's own thread, so the task runs later from its event
// loop, not inside this call. Tasks still waiting when the window is destroyed are dropped.
void CanvasWindow::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_impl->window.get(), std::move(task), Qt::QueuedConnection);
}

}  // namespace tk
