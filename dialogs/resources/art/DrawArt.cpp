// Draws the program's pictures: the banner of the main window, the picture
// of the about box and the application icon: as PNG files for Qt (the
// window's three sizes) and for the desktop's icon theme (up to 256 pixels),
// and as BMP and ICO files for the Windows resources. Everything
// is drawn from plain shapes, so the pictures need no fonts and no files of
// any other origin. Usage: kestrane_draw_art OUTPUT_FOLDER
#include <QByteArray>
#include <QColor>
#include <QFile>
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
#include <string_view>
#include <vector>

namespace {

const QColor NIGHT(18, 32, 58);
const QColor DUSK(44, 92, 128);
const QColor EMBER(236, 132, 38);
const QColor SAND(250, 214, 150);
const QColor WIRE(206, 226, 240);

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
    p.setBrush(SAND);
    p.drawPolygon(QPolygonF({top, right, middle, left}));
    p.setBrush(EMBER);
    p.drawPolygon(QPolygonF({left, middle, bottom, lowLeft}));
    p.setBrush(EMBER.darker(140));
    p.drawPolygon(QPolygonF({middle, right, lowRight, bottom}));

    QPen pen(NIGHT, penWidth);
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
    p.setBrush(WIRE);
    p.drawPath(path);
}

void fillSky(QPainter& p, const QRectF& area)
{
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, NIGHT);
    sky.setColorAt(1, DUSK);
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

bool reportUnwritten(const QString& path)
{
    std::fprintf(stderr, "kestrane_draw_art: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

// format: "PNG", or "BMP" for the Windows resources (24 bits per pixel).
bool save(const QImage& image, const QString& folder, const char* name, const char* format = "PNG")
{
    const QString path = folder + "/" + name;
    const QImage stored = std::string_view(format) == "BMP" ? image.convertToFormat(QImage::Format_RGB888) : image;
    return stored.save(path, format) || reportUnwritten(path);
}

void appendLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One image of an icon file: a 32-bit device-independent bitmap of twice the
// height (colours bottom-up, then an AND mask that the alpha makes unused).
QByteArray iconImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int side = argb.width();
    const int maskRowBytes = ((side + 31) / 32) * 4;
    QByteArray out;
    appendLittleEndian(out, 40, 4);        // header size
    appendLittleEndian(out, side, 4);      // width
    appendLittleEndian(out, side * 2, 4);  // height of colours and mask
    appendLittleEndian(out, 1, 2);         // planes
    appendLittleEndian(out, 32, 2);        // bits per pixel
    appendLittleEndian(out, 0, 4);         // no compression
    appendLittleEndian(out, static_cast<quint32>(side * side * 4 + maskRowBytes * side), 4);
    for (int i = 0; i < 4; ++i)
        appendLittleEndian(out, 0, 4);  // resolution and palette: none
    for (int y = side - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < side; ++x)
            appendLittleEndian(out, row[x], 4);  // ARGB as a little-endian word is B, G, R, A
    }
    out.append(QByteArray(maskRowBytes * side, '\0'));
    return out;
}

// An icon file holding the images, for the Windows icon resource.
bool saveIcon(const std::vector<QImage>& images, const QString& folder, const char* name)
{
    QByteArray directory;
    QByteArray data;
    appendLittleEndian(directory, 0, 2);  // reserved
    appendLittleEndian(directory, 1, 2);  // an icon, not a cursor
    appendLittleEndian(directory, static_cast<quint32>(images.size()), 2);
    const int firstImage = 6 + 16 * static_cast<int>(images.size());
    for (const QImage& image : images) {
        const QByteArray bits = iconImage(image);
        appendLittleEndian(directory, static_cast<quint32>(image.width()), 1);
        appendLittleEndian(directory, static_cast<quint32>(image.height()), 1);
        appendLittleEndian(directory, 0, 2);  // no palette, reserved
        appendLittleEndian(directory, 1, 2);  // planes
        appendLittleEndian(directory, 32, 2);
        appendLittleEndian(directory, static_cast<quint32>(bits.size()), 4);
        appendLittleEndian(directory, static_cast<quint32>(firstImage + data.size()), 4);
        data.append(bits);
    }
    const QString path = folder + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(directory + data) != directory.size() + data.size())
        return reportUnwritten(path);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrane_draw_art OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QImage banner = drawPicture(111, 111);
    const QImage about = drawPicture(77, 76);
    bool ok = save(banner, folder, "banner.png");
    ok = save(about, folder, "about.png") && ok;
    ok = save(banner, folder, "banner.bmp", "BMP") && ok;
    ok = save(about, folder, "about.bmp", "BMP") && ok;
    std::vector<QImage> icons;
    for (int size : std::array{16, 32, 48}) {
        icons.push_back(drawIcon(size));
        ok = save(icons.back(), folder, QString("icon%1.png").arg(size).toLatin1().constData()) && ok;
    }
    ok = saveIcon(icons, folder, "kestrane.ico") && ok;
    for (int size : std::array{64, 128, 256})
        ok = save(drawIcon(size), folder, QString("icon%1.png").arg(size).toLatin1().constData()) && ok;
    return ok ? 0 : 1;
}
