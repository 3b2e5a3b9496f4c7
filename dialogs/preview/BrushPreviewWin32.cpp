/*
 * Runs a modal preview window with its own message loop and draws the brush into a memory bitmap
 * that is copied to the canvas. run creates the window and its controls, disables the owner and
 * handles messages until close sets m_closed. The procedures of the window and of its canvas find
 * the same object through the pointer stored in the outer window. Input changes m_view and only
 * invalidates the canvas; the next WM_PAINT renders the brush, adds the axes and copies the
 * result. picture draws through the same path, so a saved file matches the canvas.
 */
#include "platform/toolkit/win32/Win32.h"

#include "dialogs/preview/BrushPreviewWin32.h"

#include "core/base/MessageEscape.h"
#include "core/preview/AxisMarks.h"
#include "core/preview/PngFile.h"
#include "core/preview/ViewSteering.h"
#include "platform/toolkit/CFileDialog.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/MessageBox.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr const wchar_t* kWindowClass = L"KestraneBrushPreview";
constexpr const wchar_t* kCanvasClass = L"KestraneBrushCanvas";
constexpr const char* kPictureFilter = "PNG Images (*.png)|*.png||";
constexpr int kSaveId = 100;
// Posted when the window has been shown, so that the shown hook runs inside
// its loop.
constexpr UINT kShownMessage = WM_APP + 1;

// The layout at 96 dots per inch, as the Qt window has it.
constexpr int kWidthAt96Dpi = 640;
constexpr int kHeightAt96Dpi = 520;
constexpr int kMarginAt96Dpi = 11;
constexpr int kSpacingAt96Dpi = 6;
constexpr int kButtonHeightAt96Dpi = 23;
constexpr int kButtonWidthAt96Dpi = 88;
constexpr int kLeastCanvasWidthAt96Dpi = 160;
constexpr int kLeastCanvasHeightAt96Dpi = 120;

std::function<void(BrushPreviewWin32&)>& shownHook()
{
    // Constructed on first use and shared by all previews in the process.
    static std::function<void(BrushPreviewWin32&)> hook;
    return hook;
}

std::wstring summaryOf(const Preview::BrushPolygons& brush)
{
    // One entry of textures is not counted, so five entries read as "4 texture names". The list
    // must not be empty, or the unsigned subtraction would wrap around.
    return std::to_wstring(brush.polygons.size()) + L" polygons, " + std::to_wstring(brush.textures.size() - 1) +
           L" texture names";
}

std::wstring titleOf(const std::string& brushName)
{
    return brushName.empty() ? std::wstring(L"Preview") : tk::win32::widen(escapeForMessage(brushName)) + L" - Preview";
}

COLORREF colourRefOf(std::uint32_t argb)
{
    // A COLORREF keeps red in its lowest byte, the reverse of the picture's words: 0xFFCC8040
    // becomes 0x004080CC.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

std::optional<Preview::SteeringKey> steeringKeyOf(WPARAM key)
{
    switch (key) {
    case VK_LEFT:
        return Preview::SteeringKey::Left;
    case VK_RIGHT:
        return Preview::SteeringKey::Right;
    case VK_UP:
        return Preview::SteeringKey::Up;
    case VK_DOWN:
        return Preview::SteeringKey::Down;
    // The number pad and the main row send different key codes for plus and minus, so both are
    // listed.
    case VK_ADD:
    case VK_OEM_PLUS:
        return Preview::SteeringKey::ZoomIn;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        return Preview::SteeringKey::ZoomOut;
    default:
        return std::nullopt;
    }
}

}  // namespace

// The window procedures of both classes, handing each message to the
// preview that created the window.
struct PreviewMessages {
    static LRESULT CALLBACK window(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The object's address arrives with WM_NCCREATE as the last argument of CreateWindowExW.
        // m_window is set here because further messages come before that call returns, and their
        // handlers already use it. Messages before this one find no pointer and get the default
        // handling.
        if (message == WM_NCCREATE) {
            auto* preview = static_cast<BrushPreviewWin32*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(preview));
            preview->m_window = window;
        }
        auto* preview = reinterpret_cast<BrushPreviewWin32*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return preview ? preview->onWindowMessage(message, wParam, lParam)
                       : DefWindowProcW(window, message, wParam, lParam);
    }

    static LRESULT CALLBACK canvas(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The canvas stores no pointer of its own and asks its parent's. While it is being created
        // m_canvas is still null, so its first messages take the default path.
        auto* preview = reinterpret_cast<BrushPreviewWin32*>(GetWindowLongPtrW(GetParent(canvas), GWLP_USERDATA));
        return preview && preview->m_canvas == canvas ? preview->onCanvasMessage(message, wParam, lParam)
                                                      : DefWindowProcW(canvas, message, wParam, lParam);
    }

    static void registerClasses()
    {
        // The static's initialiser runs once per process, so later previews find both classes
        // registered.
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = &PreviewMessages::window;
            windowClass.hInstance = tk::win32::resourceModule();
            windowClass.hCursor = tk::win32::arrowCursor();
            windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            windowClass.lpszClassName = kWindowClass;
            RegisterClassExW(&windowClass);
            windowClass.lpfnWndProc = &PreviewMessages::canvas;
            windowClass.hbrBackground = nullptr;  // the picture covers it all
            windowClass.lpszClassName = kCanvasClass;
            RegisterClassExW(&windowClass);
            return true;
        }();
        (void)registered;
    }
};

void setBrushPreviewShownHook(std::function<void(BrushPreviewWin32&)> hook)
{
    shownHook() = std::move(hook);
}

// m_brush is declared before m_view and so is already filled when fitView reads it; the parameter
// has been moved from by then. The 1 by 1 size lasts until the canvas gets its first WM_SIZE.
BrushPreviewWin32::BrushPreviewWin32(Preview::BrushPolygons brush, const std::string& brushName, HWND owner)
    : m_brush(std::move(brush)), m_brushName(brushName), m_owner(owner), m_view(Preview::fitView(m_brush, 1, 1))
{}

BrushPreviewWin32::~BrushPreviewWin32()
{
    // run clears m_window when it ends, so a window is destroyed here only if run did not get that
    // far.
    if (m_window)
        DestroyWindow(m_window);
    if (m_bitmap)
        DeleteObject(m_bitmap);
    if (m_memory)
        DeleteDC(m_memory);
}

void BrushPreviewWin32::run()
{
    PreviewMessages::registerClasses();
    const int width = tk::win32::scaledToDisplay(kWidthAt96Dpi, m_owner);
    const int height = tk::win32::scaledToDisplay(kHeightAt96Dpi, m_owner);
    // The return value is not needed, since the window procedure stores the handle in m_window;
    // the check below relies on that. WS_CLIPCHILDREN keeps the window's background from being
    // painted over the canvas.
    CreateWindowExW(0, kWindowClass, titleOf(m_brushName).c_str(),
                    (WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX) | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, width,
                    height, m_owner, nullptr, tk::win32::resourceModule(), this);
    if (!m_window)
        return;
    createControls();
    layOut();
    tk::win32::centreOver(m_window, m_owner);
    const tk::ModalCursorScope arrow;
    ::EnableWindow(m_owner, FALSE);
    ShowWindow(m_window, SW_SHOW);
    SetFocus(m_canvas);
    PostMessageW(m_window, kShownMessage, 0, 0);
    MSG message{};
    // m_closed is looked at between messages, so a handler that calls close still finishes
    // normally. GetMessageW gives 0 for WM_QUIT and -1 for an error, and both end the loop.
    while (!m_closed && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Gives this ordinary window the keyboard handling of a dialog: Tab moves the focus, and
        // Escape arrives as WM_COMMAND with IDCANCEL.
        if (!IsDialogMessageW(m_window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // This loop has taken the quit message out of the queue; it is posted again so that the loop
    // around the caller ends too.
    if (message.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(message.wParam));
    // The owner is enabled before the window goes, so that it gets the
    // activation back.
    ::EnableWindow(m_owner, TRUE);
    DestroyWindow(m_window);
    // Cleared so that the destructor and a late close do not use a dead handle.
    m_window = nullptr;
    m_canvas = nullptr;
}

void BrushPreviewWin32::close()
{
    // The flag is never set back, so one object serves for one run. The empty message wakes
    // GetMessageW, which could otherwise wait for the next input before the flag is seen.
    m_closed = true;
    if (m_window)
        PostMessageW(m_window, WM_NULL, 0, 0);
}

void BrushPreviewWin32::createControls()
{
    const HINSTANCE module = tk::win32::resourceModule();
    // The controls start with no size and get their places from layOut. For a child window the
    // menu argument carries the control's id, which WM_COMMAND later reports.
    const auto child = [&](const wchar_t* windowClass, const wchar_t* text, DWORD style, int id) {
        HWND control = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
        SendMessageW(control, WM_SETFONT, SendMessageW(m_owner, WM_GETFONT, 0, 0), FALSE);
        return control;
    };
    // The order of creation is the order of the Tab key: canvas, "Save picture", "Close". The
    // summary is no tab stop.
    m_canvas = child(kCanvasClass, L"", WS_TABSTOP, 0);
    m_summary = child(L"STATIC", summaryOf(m_brush).c_str(), SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, 0);
    m_save = child(L"BUTTON", L"Save picture", WS_TABSTOP | BS_PUSHBUTTON, kSaveId);
    m_close = child(L"BUTTON", L"Close", WS_TABSTOP | BS_DEFPUSHBUTTON, tk::IDOK);
}

void BrushPreviewWin32::layOut()
{
    RECT client{};
    GetClientRect(m_window, &client);
    const auto scaled = [&](int pixels) { return tk::win32::scaledToDisplay(pixels, m_window); };
    const int margin = scaled(kMarginAt96Dpi), spacing = scaled(kSpacingAt96Dpi);
    const int buttonHeight = scaled(kButtonHeightAt96Dpi), buttonWidth = scaled(kButtonWidthAt96Dpi);
    const int width = client.right, height = client.bottom;
    // Placed from the bottom right corner inward. At 96 dots per inch a client area of 620 by 480
    // gives buttonTop 446, closeLeft 521 and saveLeft 427; the canvas gets 598 by 429 and the
    // summary a width of 410.
    const int buttonTop = height - margin - buttonHeight;
    const int closeLeft = width - margin - buttonWidth;
    const int saveLeft = closeLeft - spacing - buttonWidth;
    // The lower bounds here and for the summary keep a very small window from giving negative
    // sizes.
    MoveWindow(m_canvas, margin, margin, std::max(1, width - 2 * margin), std::max(1, buttonTop - spacing - margin),
               TRUE);
    MoveWindow(m_summary, margin, buttonTop, std::max(0, saveLeft - spacing - margin), buttonHeight, TRUE);
    MoveWindow(m_save, saveLeft, buttonTop, buttonWidth, buttonHeight, TRUE);
    MoveWindow(m_close, closeLeft, buttonTop, buttonWidth, buttonHeight, TRUE);
}

LRESULT BrushPreviewWin32::onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kShownMessage:
        if (shownHook())
            shownHook()(*this);
        return 0;
    case WM_SIZE:
        // The window can be sized before its controls exist; run lays them out once after creating
        // them.
        if (m_canvas)
            layOut();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        const auto scaled = [&](int pixels) { return tk::win32::scaledToDisplay(pixels, m_window); };
        // At 96 dots per inch the least size is 182 by 176: 160 + 22 across and 120 + 33 + 23
        // down.
        limits->ptMinTrackSize.x = scaled(kLeastCanvasWidthAt96Dpi + 2 * kMarginAt96Dpi);
        limits->ptMinTrackSize.y = scaled(kLeastCanvasHeightAt96Dpi + 3 * kMarginAt96Dpi + kButtonHeightAt96Dpi);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // The wheel goes to the window with the focus; it zooms the picture
        // whichever control has it.
        return SendMessageW(m_canvas, message, wParam, lParam);
    case WM_COMMAND:
        if (LOWORD(wParam) == kSaveId)
            savePicture();
        else if (LOWORD(wParam) == tk::IDOK || LOWORD(wParam) == tk::IDCANCEL)
            close();
        return 0;
    // Not left to DefWindowProcW, which would destroy the window at once, while the owner is still
    // disabled.
    case WM_CLOSE:
        close();
        return 0;
    default:
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

LRESULT BrushPreviewWin32::onCanvasMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paintCanvas();
        return 0;
    case WM_SIZE:
        // A view the user chose keeps all but its size; otherwise the brush is fitted again. The
        // lower bound of 1 below keeps drawPicture from asking for a bitmap without pixels.
        if (!m_viewChosen)
            m_view = Preview::fitView(m_brush, LOWORD(lParam), HIWORD(lParam));
        m_view.width = std::max(1, static_cast<int>(LOWORD(lParam)));
        m_view.height = std::max(1, static_cast<int>(HIWORD(lParam)));
        InvalidateRect(m_canvas, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Without this answer IsDialogMessageW would use the arrow keys to move the focus between
        // the controls. Tab, Enter and Escape are not claimed and keep their dialog meaning.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        SetFocus(m_canvas);
        // With the capture a drag goes on outside the canvas. Positions can then be negative,
        // which is why they are read with the signed GET_X_LPARAM and not with LOWORD.
        SetCapture(m_canvas);
        m_dragX = GET_X_LPARAM(lParam);
        m_dragY = GET_Y_LPARAM(lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        // wParam tells which buttons are still down. When left and right are held and left is let
        // go, the capture stays until right is let go too.
        if ((wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) == 0)
            ReleaseCapture();
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
        return 0;
    case WM_MOUSEWHEEL: {
        // Unlike the other mouse messages, the wheel reports screen coordinates, while the zoom
        // needs the point within the canvas. The message must end here: DefWindowProcW would pass
        // it to the parent, which sends it back to the canvas.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(m_canvas, &at);
        setView(Preview::zoomedByWheel(m_view, m_brush, GET_WHEEL_DELTA_WPARAM(wParam), at.x, at.y));
        return 0;
    }
    case WM_KEYDOWN:
        if (onKey(wParam))
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProcW(m_canvas, message, wParam, lParam);
}

void BrushPreviewWin32::onMouseMove(int x, int y, WPARAM buttons)
{
    const bool turning = (buttons & MK_LBUTTON) != 0;
    const bool moving = (buttons & (MK_MBUTTON | MK_RBUTTON)) != 0;
    if (!turning && !moving)
        return;
    // Each step counts from the last position: a press at x 200 and moves to 205 and 203 give 5
    // and -2. If buttons of both kinds are held, moving wins over turning.
    const int dx = x - m_dragX, dy = y - m_dragY;
    m_dragX = x;
    m_dragY = y;
    setView(moving ? Preview::panned(m_view, m_brush, dx, dy) : Preview::turnedByDrag(m_view, dx, dy));
}

bool BrushPreviewWin32::onKey(WPARAM key)
{
    const std::optional<Preview::SteeringKey> steering = steeringKeyOf(key);
    if (steering)
        setView(Preview::steeredByKey(m_view, m_brush, *steering));
    else if (key == VK_HOME)
        showWholeBrush();
    // False leaves the key to DefWindowProcW.
    return steering || key == VK_HOME;
}

void BrushPreviewWin32::setView(const Preview::View& view)
{
    // The size is taken over as well and becomes the bitmap's at the next drawing, so view must
    // carry the canvas's size. Invalidating only marks the canvas, so several quick moves can
    // share one rendering.
    m_view = view;
    m_viewChosen = true;
    InvalidateRect(m_canvas, nullptr, FALSE);
}

void BrushPreviewWin32::showWholeBrush()
{
    // m_view still holds the canvas's size from the last WM_SIZE, so only the rest is fitted anew.
    m_view = Preview::fitView(m_brush, m_view.width, m_view.height);
    m_viewChosen = false;
    InvalidateRect(m_canvas, nullptr, FALSE);
}

void BrushPreviewWin32::drawPicture()
{
    // The bitmap is kept until the canvas changes its size; the brush itself is rendered on every
    // call.
    if (m_bitmapWidth != m_view.width || m_bitmapHeight != m_view.height || !m_bitmap) {
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (!m_memory)
            m_memory = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = m_view.width;
        info.bmiHeader.biHeight = -m_view.height;  // rows top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB words, as the picture's
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // m_bits points into the bitmap's own memory and is valid only as long as the bitmap
        // lives.
        m_bitmap = CreateDIBSection(m_memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<std::uint32_t*>(bits);
        // After a failure the size is 0 and m_bitmap null, so nothing is drawn and the next call
        // tries again.
        m_bitmapWidth = m_bitmap ? m_view.width : 0;
        m_bitmapHeight = m_bitmap ? m_view.height : 0;
        if (m_bitmap)
            SelectObject(m_memory, m_bitmap);
    }
    if (!m_bitmap)
        return;
    Preview::renderBrush(m_brush, m_view, m_picture);
    // GDI may hold back drawing calls. They must be finished before m_bits is written directly,
    // and again after the axes, before picture reads it.
    GdiFlush();
    // Rows of 32-bit pixels have no padding, so one copy does for all of them. The picture must
    // have the bitmap's size: 598 by 429 is 256542 pixels, or 1026168 bytes.
    std::memcpy(m_bits, m_picture.pixels.data(), m_picture.pixels.size() * sizeof(std::uint32_t));
    drawAxes();
    GdiFlush();
}

void BrushPreviewWin32::drawAxes()
{
    const Preview::AxisMarks marks = Preview::axisMarks(m_view);
    const int penWidth = tk::win32::scaledToDisplay(marks.penWidth, m_window);
    // The font belongs to the owner: it is only borrowed, and the earlier one is selected again at
    // the end.
    HGDIOBJ font = SelectObject(m_memory, reinterpret_cast<HGDIOBJ>(SendMessageW(m_owner, WM_GETFONT, 0, 0)));
    SetBkMode(m_memory, TRANSPARENT);
    for (const Preview::AxisMark& axis : marks.axes) {
        HPEN pen = CreatePen(PS_SOLID, penWidth, colourRefOf(axis.colour));
        HGDIOBJ previous = SelectObject(m_memory, pen);
        MoveToEx(m_memory, static_cast<int>(std::lround(marks.originX)), static_cast<int>(std::lround(marks.originY)),
                 nullptr);
        LineTo(m_memory, static_cast<int>(std::lround(axis.tipX)), static_cast<int>(std::lround(axis.tipY)));
        // A pen must be out of the device context before it can be deleted, so the earlier one
        // goes back first.
        SelectObject(m_memory, previous);
        DeleteObject(pen);
        // The mark's point is the start of the letter's baseline.
        SetTextAlign(m_memory, TA_LEFT | TA_BASELINE);
        SetTextColor(m_memory, colourRefOf(axis.colour));
        const wchar_t letter = static_cast<wchar_t>(axis.letter);
        TextOutW(m_memory, static_cast<int>(std::lround(axis.labelX)), static_cast<int>(std::lround(axis.labelY)),
                 &letter, 1);
    }
    SelectObject(m_memory, font);
}

void BrushPreviewWin32::paintCanvas()
{
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint run even without a bitmap: they mark the canvas as painted, and
    // WM_PAINT would otherwise keep coming.
    HDC device = BeginPaint(m_canvas, &paint);
    drawPicture();
    if (m_bitmap)
        BitBlt(device, 0, 0, m_bitmapWidth, m_bitmapHeight, m_memory, 0, 0, SRCCOPY);
    EndPaint(m_canvas, &paint);
}

std::vector<std::uint32_t> BrushPreviewWin32::picture()
{
    // Drawn anew, so a view set since the last WM_PAINT is included. Without a bitmap the result
    // is empty, which savePicture treats as a failure.
    drawPicture();
    if (!m_bitmap)
        return {};
    // The cast makes the multiplication use size_t rather than int.
    std::vector<std::uint32_t> pixels(m_bits, m_bits + static_cast<std::size_t>(m_bitmapWidth) * m_bitmapHeight);
    // Sets every pixel opaque: 0x00FF0000 becomes 0xFFFF0000.
    for (std::uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;  // GDI leaves the top byte of what it draws at 0
    return pixels;
}

void BrushPreviewWin32::savePicture()
{
    const std::string proposed = (m_brushName.empty() ? std::string("brush") : m_brushName) + ".png";
    // The converter's own dialogs start in the current directory; saving a
    // picture leaves it where it was.
    tk::CFileDialog dialog(false, "png", proposed.c_str(),
                           tk::OFN_HIDEREADONLY | tk::OFN_OVERWRITEPROMPT | tk::OFN_NOCHANGEDIR, kPictureFilter);
    dialog.SetOwnerWindow(m_window);
    if (dialog.DoModal() != tk::IDOK)
        return;
    // Must come before the bitmap's size is used below, as drawing may replace the bitmap.
    // Cancelling the dialog returns earlier without a message; a failed drawing and a failed write
    // share one.
    const std::vector<std::uint32_t> pixels = picture();
    if (pixels.empty() || !Preview::savePngFile(dialog.GetPathName(), m_bitmapWidth, m_bitmapHeight, pixels))
        tk::MessageBox(m_window, "Unable to save the picture.", "Save picture", tk::MB_OK | tk::MB_ICONWARNING);
}
