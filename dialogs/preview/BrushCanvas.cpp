#include "dialogs/preview/BrushCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRadiansPerPixel = 0.01;
constexpr double kZoomPerWheelStep = 1.2;
constexpr int kWheelStep = 120;  // angle delta of one notch
constexpr int kPixelsPerArrowKey = 20;

struct Axis {
    Preview::Point3 direction;
    QColor colour;
    const char* name;
};

const Axis kAxes[] = {
    {{1, 0, 0}, QColor(230, 70, 60), "X"},
    {{0, 1, 0}, QColor(90, 200, 80), "Y"},
    {{0, 0, 1}, QColor(80, 140, 240), "Z"},
};

}  // namespace

BrushCanvas::BrushCanvas(const Preview::BrushPolygons& brush, QWidget* parent)
    : QWidget(parent), m_brush(brush), m_view(Preview::fitView(brush, 1, 1))
{
    setMinimumSize(160, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void BrushCanvas::setView(const Preview::View& view)
{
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
    // Drawn at the screen's own pixels, so a scaled screen shows no blocks.
    const double ratio = painter.device()->devicePixelRatioF();
    Preview::View devicePixels = m_view;
    devicePixels.width = static_cast<int>(std::lround(m_view.width * ratio));
    devicePixels.height = static_cast<int>(std::lround(m_view.height * ratio));
    devicePixels.scale = m_view.scale * ratio;
    Preview::renderBrush(m_brush, devicePixels, m_picture);
    QImage pixels(reinterpret_cast<const uchar*>(m_picture.pixels.data()), m_picture.width, m_picture.height,
                  m_picture.width * 4, QImage::Format_RGB32);
    pixels.setDevicePixelRatio(ratio);
    painter.drawImage(0, 0, pixels);
    drawAxes(painter);
}

void BrushCanvas::drawAxes(QPainter& painter) const
{
    const int length = std::max(16, std::min(width(), height()) / 12);
    const QPointF origin(length * 1.5, height() - length * 1.5);
    // Directions only: the view's angles at a scale of one axis length.
    Preview::View turn;
    turn.yaw = m_view.yaw;
    turn.pitch = m_view.pitch;
    turn.scale = length;
    turn.width = 0;
    turn.height = 0;
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Axis& axis : kAxes) {
        const Preview::ScreenPoint tip = Preview::project(turn, axis.direction);
        const QPointF end = origin + QPointF(tip.x, tip.y);
        painter.setPen(QPen(axis.colour, 2));
        painter.drawLine(origin, end);
        painter.drawText(end + QPointF(tip.x, tip.y) * 0.25 + QPointF(-4, 5), QString::fromLatin1(axis.name));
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
    const QPoint moved = at - m_dragFrom;
    m_dragFrom = at;
    if (moving) {
        setView(Preview::panned(m_view, m_brush, moved.x(), moved.y()));
        return;
    }
    setView(Preview::turned(m_view, moved.x() * kRadiansPerPixel, moved.y() * kRadiansPerPixel));
}

void BrushCanvas::wheelEvent(QWheelEvent* event)
{
    zoomAbout(std::pow(kZoomPerWheelStep, event->angleDelta().y() / static_cast<double>(kWheelStep)),
              event->position());
}

void BrushCanvas::keyPressEvent(QKeyEvent* event)
{
    const QPointF middle(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Left:
        setView(Preview::panned(m_view, m_brush, -kPixelsPerArrowKey, 0));
        break;
    case Qt::Key_Right:
        setView(Preview::panned(m_view, m_brush, kPixelsPerArrowKey, 0));
        break;
    case Qt::Key_Up:
        setView(Preview::panned(m_view, m_brush, 0, -kPixelsPerArrowKey));
        break;
    case Qt::Key_Down:
        setView(Preview::panned(m_view, m_brush, 0, kPixelsPerArrowKey));
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomAbout(kZoomPerWheelStep, middle);
        break;
    case Qt::Key_Minus:
        zoomAbout(1 / kZoomPerWheelStep, middle);
        break;
    case Qt::Key_Home:
        showWholeBrush();
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void BrushCanvas::zoomAbout(double factor, QPointF at)
{
    setView(Preview::zoomedAbout(m_view, m_brush, factor, at.x(), at.y()));
}

void BrushCanvas::showWholeBrush()
{
    m_view = Preview::fitView(m_brush, width(), height());
    m_viewChosen = false;
    update();
}
