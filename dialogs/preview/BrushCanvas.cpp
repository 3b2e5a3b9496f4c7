/*
 * Shows a brush in a Qt widget and turns mouse, wheel and key input into new views of it. Input
 * ends in setView or showWholeBrush, which change m_view and ask for a repaint; the painting then
 * renders the brush only if the view in device pixels differs from the one m_picture was made for.
 * m_viewChosen decides whether a resize fits the brush again or keeps the user's view. Until
 * showBrush is called, only the waiting text is painted.
 */
#include "dialogs/preview/BrushCanvas.h"

#include "core/preview/AxisMarks.h"
#include "core/preview/ViewSteering.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <optional>
#include <utility>

namespace {

QColor colourOf(std::uint32_t argb)
{
    return QColor::fromRgb(argb);
}

std::optional<Preview::SteeringKey> steeringKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return Preview::SteeringKey::Left;
    case Qt::Key_Right:
        return Preview::SteeringKey::Right;
    case Qt::Key_Up:
        return Preview::SteeringKey::Up;
    case Qt::Key_Down:
        return Preview::SteeringKey::Down;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return Preview::SteeringKey::ZoomIn;
    case Qt::Key_Minus:
        return Preview::SteeringKey::ZoomOut;
    default:
        return std::nullopt;
    }
}

}  // namespace

BrushCanvas::BrushCanvas(const Preview::BrushPolygons& brush, QWidget* parent)
    : QWidget(parent), m_brush(brush), m_view(Preview::fitView(brush, 1, 1))
{
    // The 1 by 1 view above only holds until the first resize event brings the real size.
    setMinimumSize(160, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::WaitCursor);
    m_pictureView.width = 0;
}

void BrushCanvas::showBrush(Preview::Picture picture, const Preview::View& pictureView)
{
    // The brush must be filled in before this call, since fitting reads it. A view chosen while
    // waiting is dropped.
    m_picture = std::move(picture);
    m_pictureView = pictureView;
    m_waiting = false;
    unsetCursor();
    showWholeBrush();
}

void BrushCanvas::setView(const Preview::View& view)
{
    // The size in the given view is ignored: the widget's own always holds.
    m_view = view;
    m_view.width = width();
    m_view.height = height();
    m_viewChosen = true;
    update();
}

QImage BrushCanvas::picture()
{
    const double ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_RGB32);
    // Set before painting, because paintPicture takes the ratio from the device it paints on.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paintPicture(painter);
    return image;
}

void BrushCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPicture(painter);
}

void BrushCanvas::paintPicture(QPainter& painter)
{
    if (m_waiting) {
        painter.fillRect(rect(), colourOf(Preview::kBackground));
        painter.setPen(QColor(220, 220, 220));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Reading the brush..."));
        return;
    }
    // Drawn at the screen's own pixels, so a scaled screen shows no blocks.
    const double ratio = painter.device()->devicePixelRatioF();
    const Preview::View devicePixels = Preview::atPixelRatio(m_view, ratio);
    // Repaints without a change of view, and picture() at the same ratio, reuse the rendered
    // pixels.
    if (!(devicePixels == m_pictureView)) {
        Preview::renderBrush(m_brush, devicePixels, m_picture);
        m_pictureView = devicePixels;
    }
    // This wraps the pixels without copying them, so m_picture must not change before drawImage is
    // done. With ratio 2, an 800 by 600 picture covers 400 by 300 widget units.
    QImage pixels(reinterpret_cast<const uchar*>(m_picture.pixels.data()), m_picture.width, m_picture.height,
                  m_picture.width * 4, QImage::Format_RGB32);
    pixels.setDevicePixelRatio(ratio);
    painter.drawImage(0, 0, pixels);
    drawAxes(painter);
}

void BrushCanvas::drawAxes(QPainter& painter) const
{
    // Uses the view in widget units, as the painter scales by itself. The axes go on top and never
    // into m_picture, which stays reusable.
    const Preview::AxisMarks marks = Preview::axisMarks(m_view);
    const QPointF origin(marks.originX, marks.originY);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Preview::AxisMark& axis : marks.axes) {
        painter.setPen(QPen(colourOf(axis.colour), marks.penWidth));
        painter.drawLine(origin, QPointF(axis.tipX, axis.tipY));
        painter.drawText(QPointF(axis.labelX, axis.labelY), QString(QLatin1Char(axis.letter)));
    }
}

void BrushCanvas::resizeEvent(QResizeEvent*)
{
    if (m_viewChosen) {
        m_view.width = width();
        m_view.height = height();
    } else {
        m_view = Preview::fitView(m_brush, width(), height());
    }
}

void BrushCanvas::mousePressEvent(QMouseEvent* event)
{
    m_dragFrom = event->position().toPoint();
}

void BrushCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const bool turning = (event->buttons() & Qt::LeftButton) != 0;
    const bool moving = (event->buttons() & (Qt::MiddleButton | Qt::RightButton)) != 0;
    if (!turning && !moving)
        return;
    const QPoint at = event->position().toPoint();
    // Each move counts from the last one: a press at x 100 and moves to 104 and 110 give 4 and 6.
    // Moving wins when both kinds of button are held.
    const QPoint moved = at - m_dragFrom;
    m_dragFrom = at;
    if (moving) {
        setView(Preview::panned(m_view, m_brush, moved.x(), moved.y()));
        return;
    }
    setView(Preview::turnedByDrag(m_view, moved.x(), moved.y()));
}

void BrushCanvas::wheelEvent(QWheelEvent* event)
{
    setView(
        Preview::zoomedByWheel(m_view, m_brush, event->angleDelta().y(), event->position().x(), event->position().y()));
}

void BrushCanvas::keyPressEvent(QKeyEvent* event)
{
    const std::optional<Preview::SteeringKey> steering = steeringKeyOf(event->key());
    // Keys without a use here go to the base class, which lets the parent have them, such as
    // Escape in a dialog.
    if (steering)
        setView(Preview::steeredByKey(m_view, m_brush, *steering));
    else if (event->key() == Qt::Key_Home)
        showWholeBrush();
    else
        QWidget::keyPressEvent(event);
}

void BrushCanvas::showWholeBrush()
{
    m_view = Preview::fitView(m_brush, width(), height());
    m_viewChosen = false;
    update();
}
