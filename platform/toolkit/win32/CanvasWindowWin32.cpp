/*
 * Runs a modal window with a drawing canvas above a line of text and a row of buttons. The
 * constructor creates everything hidden; runModal disables the owner window and pumps messages
 * until close clears the running flag. Two window procedures find the Impl through the top-level
 * window's user data and turn messages into calls of hooks such as onPointerMoved and onButton.
 * For painting, onPaint supplies a picture that is composed in a memory bitmap and then copied to
 * the screen; shownPicture reads that same bitmap. Work queued with post sits in a mutex-guarded
 * list until the window's thread runs it.
 */
#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/CanvasWindow.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/WindowWatch.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

namespace tk {
namespace {

constexpr const wchar_t* WINDOW_CLASS = L"KestraneCanvasWindow";
constexpr const wchar_t* CANVAS_CLASS = L"KestraneCanvas";
// The first button's control number; the last button is IDOK.
constexpr int FIRST_BUTTON_ID = 100;
// Posted when the window has been shown, so that the watch is told inside
// its loop, and when tasks were posted.
constexpr UINT SHOWN_MESSAGE = WM_APP + 1;
constexpr UINT TASKS_MESSAGE = WM_APP + 2;

// The layout at 96 dots per inch, as the Qt window has it.
constexpr int WIDTH_AT_96_DPI = 640;
constexpr int HEIGHT_AT_96_DPI = 520;
constexpr int MARGIN_AT_96_DPI = 11;
constexpr int SPACING_AT_96_DPI = 6;
constexpr int BUTTON_HEIGHT_AT_96_DPI = 23;
constexpr int BUTTON_WIDTH_AT_96_DPI = 88;
constexpr int LEAST_CANVAS_WIDTH_AT_96_DPI = 160;
constexpr int LEAST_CANVAS_HEIGHT_AT_96_DPI = 120;

// A COLORREF has red in its lowest byte where the argb word has blue, so the channels swap ends
// and alpha is dropped: 0xFF102030 becomes 0x00302010.
COLORREF colourRefOf(std::uint32_t argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3; a bare cast would cut both towards
// zero.
int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// The number pad's plus and minus count the same as those of the main keys. An empty result leaves
// the key to default handling.
std::optional<CanvasKey> canvasKeyOf(WPARAM key)
{
    switch (key) {
    case VK_LEFT:
        return CanvasKey::Left;
    case VK_RIGHT:
        return CanvasKey::Right;
    case VK_UP:
        return CanvasKey::Up;
    case VK_DOWN:
        return CanvasKey::Down;
    case VK_ADD:
    case VK_OEM_PLUS:
        return CanvasKey::Plus;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        return CanvasKey::Minus;
    case VK_HOME:
        return CanvasKey::Home;
    default:
        return std::nullopt;
    }
}

// Shift and Ctrl flags, which arrive in the same word, are dropped.
unsigned pointerButtonsOf(WPARAM keys)
{
    return ((keys & MK_LBUTTON) ? PointerLeft : 0u) | ((keys & MK_MBUTTON) ? PointerMiddle : 0u) |
           ((keys & MK_RBUTTON) ? PointerRight : 0u);
}

// WM_GETFONT answers null for a window that uses the system font; then, and without an owner, the
// stock font serves. Either way the font is borrowed, so nothing here deletes it.
HFONT fontOf(HWND owner)
{
    const auto font = owner ? reinterpret_cast<HFONT>(SendMessageW(owner, WM_GETFONT, 0, 0)) : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A top-down 32-bit bitmap selected into a memory device context.
class Bitmap {
public:
    Bitmap() = default;
    ~Bitmap()
    {
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_memory)
            DeleteDC(m_memory);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // False when no bitmap of that size can be had.
    bool resize(int width, int height)
    {
        // A bitmap of unchanged size is kept with its pixels, so repeated paints allocate nothing.
        // After a failed creation m_bitmap is null, and the next call tries again.
        if (m_bitmap && width == m_width && height == m_height)
            return true;
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (!m_memory)
            m_memory = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // rows top-down
        info.bmiHeader.biPlanes = 1;
        // Words of 32 bits need no padding at a row's end, so row y starts at bits + y * width.
        // drawPicture and shownPicture both count on that.
        info.bmiHeader.biBitCount = 32;  // 0x00RRGGBB words, as the pictures'
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<std::uint32_t*>(bits);
        // A failure leaves a size of 0 by 0, so the size never speaks of pixels that are not
        // there.
        m_width = m_bitmap ? width : 0;
        m_height = m_bitmap ? height : 0;
        if (m_bitmap)
            SelectObject(m_memory, m_bitmap);
        return m_bitmap != nullptr;
    }

    HDC memory() const { return m_memory; }
    std::uint32_t* bits() const { return m_bits; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    HDC m_memory = nullptr;
    HBITMAP m_bitmap = nullptr;
    // Points into m_bitmap's own memory: a resize to another size makes earlier copies of this
    // pointer invalid.
    std::uint32_t* m_bits = nullptr;
    int m_width = 0, m_height = 0;
};

}  // namespace

// The window's user data holds this object's address, so it must stay in place for as long as the
// window exists.
struct CanvasWindow::Impl {
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK canvasProcedure(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam);
    static void registerClasses();

    LRESULT onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onCanvasMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls(const std::vector<std::string>& labels);
    void layOut();
    void showSystemMenu();
    void runTasks();
    // Draws what onPaint gives into the bitmap; false when there is none.
    bool draw();
    void drawPicture(const CanvasPicture& picture);
    void drawText(const CanvasPicture& picture);
    void drawMarks(const std::vector<CanvasMark>& marks);
    void paintCanvas();
    CanvasSize canvasSize() const;

    // The object whose hooks are called; set before the window is created, because messages
    // already arrive during creation.
    CanvasWindow* owner = nullptr;
    // Disabled while runModal runs; may be null.
    HWND ownerWindow = nullptr;
    HWND window = nullptr;
    HWND canvas = nullptr;
    HWND text = nullptr;
    std::vector<HWND> buttons;
    HFONT font = nullptr;
    // runModal's loop goes on while this is true. It has no lock, so it belongs to the window's
    // thread.
    bool running = false;
    bool busy = false;
    Bitmap bitmap;
    // Guards tasks alone; the other members are used without it.
    std::mutex tasksMutex;
    std::vector<std::function<void()>> tasks;
};

// The Impl arrives as the creation parameter with WM_NCCREATE. Messages sent before that, such as
// the first WM_GETMINMAXINFO, find no user data and get default handling.
LRESULT CALLBACK CanvasWindow::Impl::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* impl = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
        // Stored here rather than from CreateWindowExW's result, since handlers need the handle
        // before that call returns. The constructor reads it from here too.
        impl->window = window;
    }
    auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return impl ? impl->onWindowMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// The canvas borrows its parent's user data. Until createControls has stored the new handle, the
// comparison fails, so messages sent while the canvas is being created reach no hook.
LRESULT CALLBACK CanvasWindow::Impl::canvasProcedure(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(GetParent(canvas), GWLP_USERDATA));
    return impl && impl->canvas == canvas ? impl->onCanvasMessage(message, wParam, lParam)
                                          : DefWindowProcW(canvas, message, wParam, lParam);
}

void CanvasWindow::Impl::registerClasses()
{
    // The static's initialiser runs once per process, so further windows do not register the
    // classes again.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &Impl::windowProcedure;
        windowClass.hInstance = win32::resourceModule();
        windowClass.hCursor = win32::arrowCursor();
        // Win32 takes a system colour plus one in place of a brush handle.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = WINDOW_CLASS;
        RegisterClassExW(&windowClass);
        windowClass.lpfnWndProc = &Impl::canvasProcedure;
        windowClass.hbrBackground = nullptr;  // the picture covers it all
        windowClass.lpszClassName = CANVAS_CLASS;
        RegisterClassExW(&windowClass);
        return true;
    }();
    (void)registered;
}

void CanvasWindow::Impl::createControls(const std::vector<std::string>& labels)
{
    const HINSTANCE module = win32::resourceModule();
    // Controls start with no size, as layOut places them later. For a child window the menu
    // argument carries the control number.
    const auto child = [&](const wchar_t* windowClass, const std::wstring& label, DWORD style, int id) {
        HWND control = CreateWindowExW(0, windowClass, label.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    // Tab follows the order of creation: the canvas first, then the buttons from left to right.
    canvas = child(CANVAS_CLASS, L"", WS_TABSTOP, 0);
    // SS_NOPREFIX shows ampersands as they are, so setText need not double them as the button
    // labels below must.
    text = child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, 0);
    for (std::size_t index = 0; index < labels.size(); ++index) {
        // Three labels get the numbers 100, 101 and IDOK; a single label gets IDOK alone.
        const bool last = index + 1 == labels.size();
        const std::wstring label = win32::widen(win32::withLiteralAmpersands(labels[index]));
        buttons.push_back(child(L"BUTTON", label, WS_TABSTOP | (last ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                last ? IDOK : FIRST_BUTTON_ID + static_cast<int>(index)));
    }
}

void CanvasWindow::Impl::layOut()
{
    RECT client{};
    GetClientRect(window, &client);
    const auto scaled = [&](int pixels) { return win32::scaledToDisplay(pixels, window); };
    const int margin = scaled(MARGIN_AT_96_DPI), spacing = scaled(SPACING_AT_96_DPI);
    const int buttonHeight = scaled(BUTTON_HEIGHT_AT_96_DPI), buttonWidth = scaled(BUTTON_WIDTH_AT_96_DPI);
    const int width = client.right, height = client.bottom;
    const int buttonTop = height - margin - buttonHeight;
    // Each button is counted with a gap after it, and the last gap is given back. With three
    // buttons in a client area 640 wide at 96 dots per inch, left is 640 - 11 - 3 * 94 + 6 = 353,
    // and the last button ends at 629, one margin from the edge.
    int left = width - margin - static_cast<int>(buttons.size()) * (buttonWidth + spacing) + spacing;
    MoveWindow(canvas, margin, margin, std::max(1, width - 2 * margin), std::max(1, buttonTop - spacing - margin),
               TRUE);
    // The text takes what is left of the row, 336 pixels in that example, and shrinks to nothing
    // before it would get a negative width.
    MoveWindow(text, margin, buttonTop, std::max(0, left - spacing - margin), buttonHeight, TRUE);
    for (HWND button : buttons) {
        MoveWindow(button, left, buttonTop, buttonWidth, buttonHeight, TRUE);
        left += buttonWidth + spacing;
    }
}

LRESULT CanvasWindow::Impl::onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SHOWN_MESSAGE:
        // The message may still be queued when close has already been called; the watch is then
        // not told.
        if (running)
            tellCanvasWindowShown(*owner);
        return 0;
    case TASKS_MESSAGE:
        runTasks();
        return 0;
    case WM_SIZE:
        // A size message can come before createControls has made anything to place.
        if (canvas)
            layOut();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        const auto scaled = [&](int pixels) { return win32::scaledToDisplay(pixels, window); };
        // These limits are for the whole window, frame and caption included: 182 by 176 pixels at
        // 96 dots per inch.
        limits->ptMinTrackSize.x = scaled(LEAST_CANVAS_WIDTH_AT_96_DPI + 2 * MARGIN_AT_96_DPI);
        limits->ptMinTrackSize.y =
            scaled(LEAST_CANVAS_HEIGHT_AT_96_DPI + 3 * MARGIN_AT_96_DPI + BUTTON_HEIGHT_AT_96_DPI);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // The wheel goes to the window with the focus; it turns on the
        // canvas whichever control has it.
        return SendMessageW(canvas, message, wParam, lParam);
    case WM_COMMAND:
        // IsDialogMessageW turns Escape into IDCANCEL, so Escape closes the window although no
        // button has that number. The last button arrives as IDOK and closes too; the others
        // report their label's index, 101 giving 1.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            owner->close();
        else if (LOWORD(wParam) >= FIRST_BUTTON_ID && LOWORD(wParam) < FIRST_BUTTON_ID + buttons.size())
            owner->onButton(LOWORD(wParam) - FIRST_BUTTON_ID);
        return 0;
    case WM_CLOSE:
        // Default handling would destroy the window. Ending the loop instead keeps it for another
        // runModal.
        owner->close();
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off before
        // comparing. For a menu opened by key, lParam is the character typed, here the space of
        // Alt+Space.
        if ((wParam & 0xFFF0) != SC_KEYMENU || lParam != ' ')
            return DefWindowProcW(window, message, wParam, lParam);
        showSystemMenu();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Alt+Space opens the system menu as a popup of its own: Escape closes it
// and is done with the menu, where the caption's menu would stay selected
// and take the next Escape too.
void CanvasWindow::Impl::showSystemMenu()
{
    // FALSE asks for the window's own copy of the menu, which may be changed.
    HMENU menu = GetSystemMenu(window, FALSE);
    const bool maximised = IsZoomed(window) != FALSE;
    const auto enable = [menu](UINT command, bool enabled) {
        EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    enable(SC_RESTORE, maximised);
    enable(SC_MOVE, !maximised);
    enable(SC_SIZE, !maximised);
    enable(SC_MAXIMIZE, !maximised);
    POINT at{0, 0};
    ClientToScreen(window, &at);
    // TPM_RETURNCMD gives back the chosen command, or 0 when the menu was dismissed. A choice is
    // sent as WM_SYSCOMMAND, which onWindowMessage passes on to default handling.
    const auto command = static_cast<WPARAM>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, window, nullptr));
    if (command != 0)
        SendMessageW(window, WM_SYSCOMMAND, command, 0);
}

LRESULT CanvasWindow::Impl::onCanvasMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paintCanvas();
        return 0;
    case WM_SIZE:
        // The hook hears of the new size before the repaint is asked for, so the next onPaint can
        // already rely on it.
        owner->onCanvasResized(canvasSize());
        InvalidateRect(canvas, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Without this IsDialogMessageW would use the arrow keys to move the focus, and onKey
        // would not see them. Tab, Enter and Escape keep their dialog meaning.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT)
            break;
        ::SetCursor(busy ? win32::waitCursor() : win32::arrowCursor());
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        SetFocus(canvas);
        // Capture keeps moves coming while a button is held outside the canvas. Coordinates can
        // then be negative, which is why they are read with the signed macros.
        SetCapture(canvas);
        owner->onPointerPressed(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        // wParam tells which buttons are still down after this release: with left and right held,
        // letting go of left keeps the capture until right is released too.
        if ((wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) == 0)
            ReleaseCapture();
        return 0;
    case WM_MOUSEMOVE:
        owner->onPointerMoved(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), pointerButtonsOf(wParam));
        return 0;
    // Answered without DefWindowProcW, which would hand the message to the parent, and the parent
    // sends it back to the canvas. Unlike the other mouse messages, this one carries screen
    // coordinates.
    case WM_MOUSEWHEEL: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(canvas, &at);
        owner->onWheel(at.x, at.y, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    }
    case WM_KEYDOWN: {
        const std::optional<CanvasKey> key = canvasKeyOf(wParam);
        // A key that onKey declines still gets default handling.
        if (key && owner->onKey(*key))
            return 0;
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(canvas, message, wParam, lParam);
}

CanvasSize CanvasWindow::Impl::canvasSize() const
{
    RECT client{};
    GetClientRect(canvas, &client);
    // At least 1 each way, because a bitmap cannot be made with a side of 0.
    return {std::max(1, static_cast<int>(client.right)), std::max(1, static_cast<int>(client.bottom)), 1};
}

void CanvasWindow::Impl::runTasks()
{
    std::vector<std::function<void()>> taken;
    {
        const std::lock_guard lock(tasksMutex);
        // Taking the whole list lets tasks run without the lock, so a task may call post itself;
        // what it adds waits for the next TASKS_MESSAGE. When several messages are queued, the
        // first runs everything and the later ones may find the list empty.
        taken.swap(tasks);
    }
    for (const std::function<void()>& task : taken)
        task();
}

bool CanvasWindow::Impl::draw()
{
    const CanvasSize size = canvasSize();
    if (!bitmap.resize(size.width, size.height))
        return false;
    // The pixels are read after onPaint has returned, so the memory they point to must outlive
    // that call.
    const CanvasPicture picture = owner->onPaint(size);
    // GDI may batch its calls. They must be finished before the bitmap's memory is written
    // directly, and the flush at the end does the same for shownPicture, which reads it.
    GdiFlush();
    // A picture without pixels shows its text on its background colour, and its marks are not
    // drawn.
    if (picture.pixels == nullptr) {
        drawText(picture);
    } else {
        drawPicture(picture);
        drawMarks(picture.marks);
    }
    GdiFlush();
    return true;
}

// Rows and columns the picture and the bitmap do not share stay as they were.
void CanvasWindow::Impl::drawPicture(const CanvasPicture& picture)
{
    const int width = std::min(picture.width, bitmap.width());
    // Rows are copied singly because the widths may differ: of a picture 500 wide, a bitmap 400
    // wide takes 400 words a row, while the source still advances by 500.
    for (int y = 0; y < std::min(picture.height, bitmap.height()); ++y)
        std::memcpy(bitmap.bits() + static_cast<std::size_t>(y) * bitmap.width(),
                    picture.pixels + static_cast<std::size_t>(y) * picture.width, width * sizeof(std::uint32_t));
}

void CanvasWindow::Impl::drawText(const CanvasPicture& picture)
{
    HDC memory = bitmap.memory();
    RECT area{0, 0, bitmap.width(), bitmap.height()};
    HBRUSH background = CreateSolidBrush(colourRefOf(picture.background));
    FillRect(memory, &area, background);
    DeleteObject(background);
    HGDIOBJ previous = SelectObject(memory, font);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(220, 220, 220));
    std::wstring text = win32::widen(picture.text);
    DrawTextW(memory, text.data(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font belongs to someone else, so it does not stay selected in the bitmap's device
    // context.
    SelectObject(memory, previous);
}

void CanvasWindow::Impl::drawMarks(const std::vector<CanvasMark>& marks)
{
    HDC memory = bitmap.memory();
    HGDIOBJ previousFont = SelectObject(memory, font);
    SetBkMode(memory, TRANSPARENT);
    // The mark's letter point is the start of its baseline.
    SetTextAlign(memory, TA_LEFT | TA_BASELINE);
    for (const CanvasMark& mark : marks) {
        // Only the pen's width is scaled to the display; the mark's points are taken as bitmap
        // pixels.
        HPEN pen = CreatePen(PS_SOLID, win32::scaledToDisplay(mark.penWidth, window), colourRefOf(mark.colour));
        HGDIOBJ previousPen = SelectObject(memory, pen);
        MoveToEx(memory, rounded(mark.fromX), rounded(mark.fromY), nullptr);
        LineTo(memory, rounded(mark.toX), rounded(mark.toY));
        // The pen must leave the device context before it can be deleted.
        SelectObject(memory, previousPen);
        DeleteObject(pen);
        SetTextColor(memory, colourRefOf(mark.colour));
        const wchar_t letter = static_cast<wchar_t>(mark.letter);
        TextOutW(memory, rounded(mark.letterX), rounded(mark.letterY), &letter, 1);
    }
    SelectObject(memory, previousFont);
}

void CanvasWindow::Impl::paintCanvas()
{
    // BeginPaint marks the canvas as painted even if draw fails; otherwise WM_PAINT would keep
    // coming.
    PAINTSTRUCT paint{};
    HDC device = BeginPaint(canvas, &paint);
    if (draw())
        BitBlt(device, 0, 0, bitmap.width(), bitmap.height(), bitmap.memory(), 0, 0, SRCCOPY);
    EndPaint(canvas, &paint);
}

CanvasWindow::CanvasWindow(WindowHandle owner, std::vector<std::string> buttons) : m_impl(std::make_unique<Impl>())
{
    m_impl->owner = this;
    m_impl->ownerWindow = owner;
    m_impl->font = fontOf(owner);
    Impl::registerClasses();
    const int width = win32::scaledToDisplay(WIDTH_AT_96_DPI, owner);
    const int height = win32::scaledToDisplay(HEIGHT_AT_96_DPI, owner);
    // WS_CLIPCHILDREN keeps the window's background from being painted over the canvas and the
    // controls.
    CreateWindowExW(0, WINDOW_CLASS, L"", (WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX) | WS_CLIPCHILDREN, CW_USEDEFAULT,
                    CW_USEDEFAULT, width, height, owner, nullptr, win32::resourceModule(), m_impl.get());
    // windowProcedure has set this by now; null means there is no window, and runModal then
    // returns at once.
    if (!m_impl->window)
        return;
    m_impl->createControls(buttons);
    m_impl->layOut();
}

CanvasWindow::~CanvasWindow()
{
    // Done while m_impl is still alive, since destruction sends messages that look it up. The
    // controls go with the window. Windows allows this only on the thread that created it.
    if (m_impl->window)
        DestroyWindow(m_impl->window);
}

void CanvasWindow::runModal()
{
    HWND window = m_impl->window;
    HWND owner = m_impl->ownerWindow;
    // A call made while the loop already runs returns without starting a second one.
    if (!window || m_impl->running)
        return;
    m_impl->running = true;
    if (owner)
        win32::centreOver(window, owner);
    const ModalCursorScope arrow;
    if (owner)
        ::EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    // Keys go to the focused window, so the canvas must have the focus for onKey to work from the
    // start.
    SetFocus(m_impl->canvas);
    onShown();
    PostMessageW(window, SHOWN_MESSAGE, 0, 0);
    MSG message{};
    while (m_impl->running && win32::nextMessage(message)) {
        // Gives this plain window a dialog's keys: Tab between controls, Enter for the default
        // button, Escape to cancel.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Also needed when the loop ended because nextMessage returned false, not through close.
    m_impl->running = false;
    // The owner is enabled before the window goes, so that it gets the
    // activation back.
    if (owner)
        ::EnableWindow(owner, TRUE);
    // Hidden, not destroyed, so text, buttons and title are kept and runModal can be called again.
    ShowWindow(window, SW_HIDE);
}

void CanvasWindow::close()
{
    m_impl->running = false;
    // The loop tests the flag only between messages; the empty message wakes it if it is waiting
    // for one.
    if (m_impl->window)
        PostMessageW(m_impl->window, WM_NULL, 0, 0);
}

bool CanvasWindow::shown() const
{
    return m_impl->window && IsWindowVisible(m_impl->window);
}

WindowHandle CanvasWindow::GetSafeHwnd() const
{
    return m_impl->window;
}

WindowHandle CanvasWindow::canvasHandle() const
{
    return m_impl->canvas;
}

void CanvasWindow::SetWindowText(std::string_view title)
{
    SetWindowTextW(m_impl->window, win32::widen(title).c_str());
}

std::string CanvasWindow::GetWindowText() const
{
    return windowTitle(m_impl->window);
}

void CanvasWindow::SetIcon(const Icon& icon)
{
    SendMessageW(m_impl->window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.large));
    SendMessageW(m_impl->window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.small));
}

void CanvasWindow::setText(std::string_view text)
{
    SetWindowTextW(m_impl->text, win32::widen(text).c_str());
}

std::string CanvasWindow::text() const
{
    return windowTitle(m_impl->text);
}

// The index is that of the constructor's labels, the last button included. One out of range,
// negative ones too, makes at() throw std::out_of_range.
void CanvasWindow::enableButton(int index, bool enable)
{
    ::EnableWindow(m_impl->buttons.at(static_cast<std::size_t>(index)), enable ? TRUE : FALSE);
}

void CanvasWindow::setBusy(bool busy)
{
    m_impl->busy = busy;
    POINT pointer{};
    // WM_SETCURSOR comes with mouse movement, so a pointer resting on the canvas would otherwise
    // keep the old cursor.
    if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == m_impl->canvas)
        ::SetCursor(busy ? win32::waitCursor() : win32::arrowCursor());
}

void CanvasWindow::invalidate()
{
    // Only marks the canvas; painting follows with a later WM_PAINT, and several calls before it
    // merge into one.
    InvalidateRect(m_impl->canvas, nullptr, FALSE);
}

CanvasSize CanvasWindow::canvasSize() const
{
    return m_impl->canvasSize();
}

ShownPicture CanvasWindow::shownPicture()
{
    // Draws afresh through onPaint instead of waiting for WM_PAINT, so this works while the window
    // is hidden. Without a window or bitmap the result is empty.
    if (!m_impl->window || !m_impl->draw())
        return {};
    const Bitmap& bitmap = m_impl->bitmap;
    ShownPicture shown{bitmap.width(), bitmap.height(), {}};
    shown.pixels.assign(bitmap.bits(), bitmap.bits() + static_cast<std::size_t>(bitmap.width()) * bitmap.height());
    for (std::uint32_t& pixel : shown.pixels)
        pixel |= 0xFF000000u;  // GDI leaves the top byte of what it draws at 0
    return shown;
}

// May be called from another thread: the list is locked and posting a message is allowed from
// anywhere. The task is queued before the message goes out, so the handler finds it. It runs only
// once the window's thread handles messages.
void CanvasWindow::post(std::function<void()> task)
{
    {
        const std::lock_guard lock(m_impl->tasksMutex);
        m_impl->tasks.push_back(std::move(task));
    }
    PostMessageW(m_impl->window, TASKS_MESSAGE, 0, 0);
}

}  // namespace tk
