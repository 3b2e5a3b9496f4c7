#pragma once

#include "core/preview/BrushPicture.h"
#include "core/preview/BrushPolygons.h"
#include "core/preview/BrushReading.h"
#include "platform/toolkit/CanvasWindow.h"

#include <memory>
#include <optional>
#include <string>

// "Preview": the brush as read back from the written T3D file in a
// resizable window modal to its owner. A drag with the left mouse button
// turns it, one with the middle or right button or the arrow keys move it,
// the wheel zooms toward the pointer and + and - toward the middle, Home
// shows the whole brush again; Unreal's axes stand in the lower left
// corner. Until the user turns, moves or zooms, the whole brush is fitted
// into the canvas. "Save picture" writes what is shown as a PNG file; Close,
// Enter and Escape close the window.
//
// The file is read, and the first picture drawn, on a thread of their own
// once the window shows: the window stays alive meanwhile, saying that it
// reads under the wait cursor, and closing it stops the reading. A file
// that cannot be read closes the window.
class BrushPreviewWindow final : public tk::CanvasWindow {
public:
    BrushPreviewWindow(std::string t3dPath, const std::string& brushName, tk::WindowHandle owner,
                       preview::BrushReading::ReadFile read = preview::readBrushPolygonsFile);
    ~BrushPreviewWindow() override;

    const preview::BrushPolygons& brush() const { return m_brush; }
    const preview::View& view() const { return m_view; }
    // Whether the window still waits for the brush.
    bool reading() const { return !m_readResult.has_value(); }
    // How the read ended; nothing while it goes on or when the window was
    // closed before.
    const std::optional<preview::ReadResult>& readResult() const { return m_readResult; }

    // Asks for a file name and writes the picture there; a failure is
    // reported in a message box with the file's name and the reason.
    void savePicture();

protected:
    void onShown() override;
    void onCanvasResized(tk::CanvasSize size) override;
    void onPointerPressed(int x, int y) override;
    void onPointerMoved(int x, int y, unsigned buttons) override;
    void onWheel(int x, int y, int angle) override;
    bool onKey(tk::CanvasKey key) override;
    void onButton(int index) override;
    tk::CanvasPicture onPaint(const tk::CanvasSize& size) override;

private:
    void startReading();
    void takeReadBrush();
    void setView(const preview::View& view);
    void showWholeBrush();

    std::string m_t3dPath;
    std::string m_brushName;
    preview::BrushReading::ReadFile m_read;
    preview::BrushPolygons m_brush;
    preview::View m_view;
    bool m_viewChosen = false;  // turned, moved or zoomed by the user
    int m_dragX = 0, m_dragY = 0;
    preview::Picture m_picture;
    preview::View m_pictureView;  // what m_picture shows, at the screen's pixels; width 0: nothing
    preview::PictureSize m_firstSize;
    std::unique_ptr<preview::BrushReading> m_reading;
    std::optional<preview::ReadResult> m_readResult;
};
