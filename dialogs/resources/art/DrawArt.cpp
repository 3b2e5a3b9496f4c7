// Draws the program's pictures: the banner of the main window, the picture
// of the about box and the application icon in its three sizes. Everything
// is drawn from plain shapes, so the pictures need no fonts and no files of
// any other origin. Usage: kestrane_draw_art OUTPUT_FOLDER
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>

#include <array>
#include <cstdio>

namespace {

const QColor kNight(18, 32, 58);
const QColor kDusk(44, 92, 128);
const QColor kEmber(236, 132, 38);
const QColor kSand(250, 214, 150);
const QColor kWire(206, 226, 240);

// A wireframe box seen from above and to the side: the brush a conversion
// makes, with each face split into the two triangles it is written as.
void drawBrush(QPainter& p, QPointF centre, double size, double penWidth)
{
    const double h = size * 0.5;
    const QPointF top = centre + QPointF(0, -h);
    const QPointF left = centre + QPointF(-h * 0.87, -h * 0.5);
    const QPointF right = centre + QPointF(h * 0.87, -h * 0.5);
    const QPointF middle = centre;
    const QPointF lowLeft = centre + QPointF(-h * 0.87, h * 0.5);
    const QPointF lowRight = centre + QPointF(h * 0.87, h * 0.5);
    const QPointF bottom = centre + QPointF(0, h);

    p.setPen(Qt::NoPen);
    p.setBrush(kSand);
    p.drawPolygon(QPolygonF({top, right, middle, left}));
    p.setBrush(kEmber);
    p.drawPolygon(QPolygonF({left, middle, bottom, lowLeft}));
    p.setBrush(kEmber.darker(140));
    p.drawPolygon(QPolygonF({middle, right, lowRight, bottom}));

    QPen pen(kNight, penWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({top, right, lowRight, bottom, lowLeft, left}));
    p.drawLine(left, middle);
    p.drawLine(right, middle);
    p.drawLine(middle, bottom);
    p.drawLine(top, middle);
    p.drawLine(left, bottom);
    p.drawLine(right, bottom);
}

// A bird in flight drawn as two swept wings and a body, above the brush.
void drawKestrel(QPainter& p, QPointF centre, double span)
{
    const double s = span / 2;
    QPainterPath path;
    path.moveTo(centre + QPointF(-s, -s * 0.15));
    path.quadTo(centre + QPointF(-s * 0.45, -s * 0.55), centre + QPointF(-s * 0.08, -s * 0.05));
    path.lineTo(centre + QPointF(0, -s * 0.22));
    path.lineTo(centre + QPointF(s * 0.08, -s * 0.05));
    path.quadTo(centre + QPointF(s * 0.45, -s * 0.55), centre + QPointF(s, -s * 0.15));
    path.quadTo(centre + QPointF(s * 0.45, -s * 0.2), centre + QPointF(s * 0.06, s * 0.12));
    path.lineTo(centre + QPointF(0, s * 0.35));
    path.lineTo(centre + QPointF(-s * 0.06, s * 0.12));
    path.quadTo(centre + QPointF(-s * 0.45, -s * 0.2), centre + QPointF(-s, -s * 0.15));
    p.setPen(Qt::NoPen);
    p.setBrush(kWire);
    p.drawPath(path);
}

void fillSky(QPainter& p, const QRectF& area)
{
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, kNight);
    sky.setColorAt(1, kDusk);
    p.fillRect(area, sky);
    QRadialGradient glow(area.center() + QPointF(0, area.height() * 0.2), area.width() * 0.6);
    glow.setColorAt(0, QColor(236, 132, 38, 90));
    glow.setColorAt(1, QColor(236, 132, 38, 0));
    p.fillRect(area, glow);
}

QImage drawPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    fillSky(p, QRectF(0, 0, width, height));
    const double size = std::min(width, height);
    drawKestrel(p, QPointF(width / 2.0, height * 0.28), size * 0.62);
    drawBrush(p, QPointF(width / 2.0, height * 0.66), size * 0.5, std::max(1.0, size / 60));
    return image;
}

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    const double margin = size / 16.0;
    tile.addRoundedRect(QRectF(margin, margin, size - 2 * margin, size - 2 * margin), size / 6.0, size / 6.0);
    p.setClipPath(tile);
    fillSky(p, QRectF(0, 0, size, size));
    p.setClipping(false);
    drawBrush(p, QPointF(size / 2.0, size / 2.0 + size / 24.0), size * 0.72, std::max(1.0, size / 24.0));
    return image;
}

bool save(const QImage& image, const QString& folder, const char* name)
{
    const QString path = folder + "/" + name;
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "kestrane_draw_art: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrane_draw_art OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool ok = save(drawPicture(111, 111), folder, "banner.png");
    ok = save(drawPicture(77, 76), folder, "about.png") && ok;
    for (int size : std::array{16, 32, 48})
        ok = save(drawIcon(size), folder, QString("icon%1.png").arg(size).toLatin1().constData()) && ok;
    return ok ? 0 : 1;
}
