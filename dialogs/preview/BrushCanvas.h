#pragma once

#include "core/preview/BrushPicture.h"
#include "core/preview/BrushPolygons.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

class QPainter;

// The drawing of a brush: a drag with the left mouse button turns it, one
// with the middle or right button or the arrow keys move it, the wheel
// zooms toward the pointer and + and - toward the middle, Home shows the
// whole brush again; Unreal's axes stand in the lower left corner. Until the
// user turns, moves or zooms, the whole brush is fitted into the widget. It
// says that it waits, under the wait cursor, until the brush is there.
class BrushCanvas final : public QWidget {
public:
    // Precondition: brush outlives the canvas.
    BrushCanvas(const Preview::BrushPolygons& brush, QWidget* parent);

    // The brush is there, fitted into the canvas; picture may show it as
    // drawn for the view pictureView at the screen's pixels, which saves
    // drawing it again when that is the view of the canvas.
    void showBrush(Preview::Picture picture, const Preview::View& pictureView);
    bool waiting() const { return m_waiting; }

    const Preview::View& view() const { return m_view; }
    void setView(const Preview::View& view);
    // The picture as shown, axes included, at the widget's size in the
    // screen's pixels.
    QImage picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showWholeBrush();
    void paintPicture(QPainter& painter);
    void drawAxes(QPainter& painter) const;

    const Preview::BrushPolygons& m_brush;
    Preview::View m_view;
    Preview::Picture m_picture;
    Preview::View m_pictureView;  // what m_picture shows, at the screen's pixels; width 0: nothing
    bool m_waiting = true;
    bool m_viewChosen = false;  // turned or zoomed by the user
    QPoint m_dragFrom;
};
