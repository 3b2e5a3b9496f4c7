#pragma once

#include "core/preview/BrushPolygons.h"

#include <QDialog>

#include <string>

class BrushCanvas;

// "Preview": the brush as read back from the written T3D file, with
// "Save picture" writing what is shown as a PNG image. Modal to its owner.
class BrushPreviewWindow final : public QDialog {
public:
    BrushPreviewWindow(Preview::BrushPolygons brush, const std::string& brushName, QWidget* owner);

    BrushCanvas& canvas() const { return *m_canvas; }
    const Preview::BrushPolygons& brush() const { return m_brush; }

    // Asks for a file name and writes the picture there; a failure is
    // reported in a message box.
    void savePicture();

private:
    Preview::BrushPolygons m_brush;
    std::string m_brushName;
    BrushCanvas* m_canvas;
};
