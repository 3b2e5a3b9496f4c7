#include "dialogs/preview/BrushPreviewWindow.h"

#include "core/base/MessageEscape.h"
#include "core/preview/PngFile.h"
#include "dialogs/preview/BrushCanvas.h"
#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

BrushPreviewWindow::BrushPreviewWindow(Preview::BrushPolygons brush, const std::string& brushName, QWidget* owner)
    : QDialog(owner), m_brush(std::move(brush)), m_brushName(brushName), m_canvas(new BrushCanvas(m_brush, this))
{
    setWindowTitle(brushName.empty()
                       ? QStringLiteral("Preview")
                       : QString::fromLocal8Bit(escapeForMessage(brushName)) + QStringLiteral(" - Preview"));
    auto* save = new QPushButton(QStringLiteral("Save picture"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(save, &QPushButton::clicked, this, &BrushPreviewWindow::savePicture);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(summaryOf(m_brush), this), 1);
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_canvas, 1);
    layout->addLayout(buttons);
    resize(640, 520);
    m_canvas->setFocus();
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
