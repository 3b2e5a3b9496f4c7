#pragma once

#include "core/preview/BrushPolygons.h"
#include "core/preview/BrushReading.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

class BrushCanvas;
class QLabel;
class QPushButton;

// "Preview": the brush as read back from the written T3D file, with
// "Save picture" writing what is shown as a PNG image. Modal to its owner.
// The file is read, and the first picture drawn, on a thread of their own
// once the window shows: the window stays alive meanwhile, and closing it
// stops the reading. A file that cannot be read closes the window.
class BrushPreviewWindow final : public QDialog {
public:
    BrushPreviewWindow(std::string t3dPath, const std::string& brushName, QWidget* owner,
                       Preview::BrushReading::ReadFile read = Preview::readBrushPolygonsFile);
    ~BrushPreviewWindow() override;

    BrushCanvas& canvas() const { return *m_canvas; }
    const Preview::BrushPolygons& brush() const { return m_brush; }
    // Whether the window still waits for the brush.
    bool reading() const { return !m_readResult.has_value(); }
    // How the read ended; nothing while it goes on or when the window was
    // closed before.
    const std::optional<Preview::ReadResult>& readResult() const { return m_readResult; }

    // Asks for a file name and writes the picture there; a failure is
    // reported in a message box.
    void savePicture();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startReading();
    void takeReadBrush();

    std::string m_t3dPath;
    std::string m_brushName;
    Preview::BrushReading::ReadFile m_read;
    Preview::BrushPolygons m_brush;
    BrushCanvas* m_canvas;
    QLabel* m_summary;
    QPushButton* m_save;
    Preview::PictureSize m_firstSize;
    std::unique_ptr<Preview::BrushReading> m_reading;
    std::optional<Preview::ReadResult> m_readResult;
};
