#pragma once

#include "core/preview/BrushPicture.h"
#include "core/preview/BrushPolygons.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HWND__;
struct HDC__;
struct HBITMAP__;

// "Preview" on the system's own windows: the brush as read back from the
// written T3D file in a resizable window modal to its owner, steered as in
// every preview (core/preview/ViewSteering.h), Home showing the whole brush
// again, "Save picture" writing what is shown as a PNG file, Close, Enter
// and Escape closing it.
class BrushPreviewWin32 {
public:
    // Precondition: owner is an open window.
    BrushPreviewWin32(Preview::BrushPolygons brush, const std::string& brushName, HWND__* owner);
    ~BrushPreviewWin32();
    BrushPreviewWin32(const BrushPreviewWin32&) = delete;
    BrushPreviewWin32& operator=(const BrushPreviewWin32&) = delete;

    // Creates the window, runs it until it is closed and destroys it.
    void run();
    void close();

    HWND__* window() const { return m_window; }
    // The child that shows the picture and takes the mouse and the keys.
    HWND__* canvas() const { return m_canvas; }
    const Preview::View& view() const { return m_view; }
    const Preview::BrushPolygons& brush() const { return m_brush; }
    // The picture as shown, axes included, 0xAARRGGBB words row by row at
    // the canvas's size.
    std::vector<std::uint32_t> picture();

    // Asks for a file name and writes the picture there; a failure is
    // reported in a message box.
    void savePicture();

private:
    friend struct PreviewMessages;
    long long onWindowMessage(unsigned message, unsigned long long wParam, long long lParam);
    long long onCanvasMessage(unsigned message, unsigned long long wParam, long long lParam);
    void createControls();
    void layOut();
    void drawPicture();
    void drawAxes();
    void paintCanvas();
    void setView(const Preview::View& view);
    void showWholeBrush();
    void onMouseMove(int x, int y, unsigned long long buttons);
    bool onKey(unsigned long long key);

    Preview::BrushPolygons m_brush;
    std::string m_brushName;
    HWND__* m_owner;
    HWND__* m_window = nullptr;
    HWND__* m_canvas = nullptr;
    HWND__* m_summary = nullptr;
    HWND__* m_save = nullptr;
    HWND__* m_close = nullptr;
    Preview::View m_view;
    bool m_viewChosen = false;  // turned, moved or zoomed by the user
    bool m_closed = false;
    int m_dragX = 0, m_dragY = 0;
    Preview::Picture m_picture;
    // The picture with its axes, drawn into a bitmap of the canvas's size.
    HDC__* m_memory = nullptr;
    HBITMAP__* m_bitmap = nullptr;
    std::uint32_t* m_bits = nullptr;
    int m_bitmapWidth = 0, m_bitmapHeight = 0;
};

// Called with each preview right after it has been shown and its loop runs
// (tests steer it with it); nullptr removes it.
void setBrushPreviewShownHook(std::function<void(BrushPreviewWin32&)> hook);
