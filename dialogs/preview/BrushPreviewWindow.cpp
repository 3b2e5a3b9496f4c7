#include "dialogs/preview/BrushPreviewWindow.h"

#include "core/base/MessageEscape.h"
#include "core/preview/PngFile.h"
#include "dialogs/preview/BrushCanvas.h"
#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr const char* kPictureFilter = "PNG Images (*.png)|*.png||";

QString summaryOf(const Preview::BrushPolygons& brush)
{
    return QStringLiteral("%1 polygons, %2 texture names")
        .arg(static_cast<qulonglong>(brush.polygons.size()))
        .arg(static_cast<qulonglong>(brush.textures.size() - 1));
}

// Saved by the encoder the Windows preview uses too, which replaces a file
// only with a whole new one.
bool savePictureAsPng(const QImage& picture, const std::string& path)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        std::copy(row, row + rgb.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgb.width());
    }
    return Preview::savePngFile(path, rgb.width(), rgb.height(), pixels);
}

}  // namespace

BrushPreviewWindow::BrushPreviewWindow(std::string t3dPath, const std::string& brushName, QWidget* owner,
                                       Preview::BrushReading::ReadFile read)
    : QDialog(owner), m_t3dPath(std::move(t3dPath)), m_brushName(brushName), m_read(std::move(read)),
      m_canvas(new BrushCanvas(m_brush, this)), m_summary(new QLabel(this)),
      m_save(new QPushButton(QStringLiteral("Save picture"), this))
{
    setWindowTitle(brushName.empty()
                       ? QStringLiteral("Preview")
                       : QString::fromLocal8Bit(escapeForMessage(brushName)) + QStringLiteral(" - Preview"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, &BrushPreviewWindow::savePicture);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_canvas, 1);
    layout->addLayout(buttons);
    resize(640, 520);
    m_canvas->setFocus();
}

// The reading's thread posts its end to the window, which outlives it: the
// reading is stopped and its thread joined here, while the window can still
// take events, and what was posted to it then is dropped with it.
BrushPreviewWindow::~BrushPreviewWindow()
{
    m_reading.reset();
}

void BrushPreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_reading && reading())
        startReading();
}

// Started once the window is laid out, so that the first picture is drawn at
// the canvas's size.
void BrushPreviewWindow::startReading()
{
    m_firstSize = {m_canvas->width(), m_canvas->height(), m_canvas->devicePixelRatioF()};
    m_reading = std::make_unique<Preview::BrushReading>(
        m_t3dPath, m_firstSize,
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { takeReadBrush(); }, Qt::QueuedConnection);
        },
        m_read);
}

void BrushPreviewWindow::takeReadBrush()
{
    m_readResult = m_reading->result();
    if (*m_readResult != Preview::ReadResult::Ok) {
        m_reading.reset();
        reject();
        return;
    }
    m_brush = std::move(m_reading->brush());
    m_canvas->showBrush(std::move(m_reading->firstPicture()),
                        Preview::atPixelRatio(m_reading->firstView(), m_firstSize.pixelRatio));
    m_reading.reset();
    m_summary->setText(summaryOf(m_brush));
    m_save->setEnabled(true);
}

void BrushPreviewWindow::savePicture()
{
    const std::string proposed = (m_brushName.empty() ? std::string("brush") : m_brushName) + ".png";
    // The converter's own dialogs start in the current directory; saving a
    // picture leaves it where it was.
    tk::CFileDialog dialog(false, "png", proposed.c_str(),
                           tk::OFN_HIDEREADONLY | tk::OFN_OVERWRITEPROMPT | tk::OFN_NOCHANGEDIR, kPictureFilter);
    if (dialog.DoModal() != tk::IDOK)
        return;
    if (!savePictureAsPng(m_canvas->picture(), dialog.GetPathName()))
        tk::MessageBox(this, "Unable to save the picture.", "Save picture", tk::MB_OK | tk::MB_ICONWARNING);
}
