#include "platform/toolkit/win32/PictureScaling.h"

#include <algorithm>
#include <cmath>

namespace tk::win32 {
namespace {

constexpr UINT_PTR SCALED_PICTURE_SUBCLASS = 1;

bool isPicture(HWND control)
{
    return isOfClass(control, L"Static") && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

HBITMAP imageOf(HWND picture)
{
    return reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

// A bitmap set with STM_SETIMAGE stays the caller's to delete.
LRESULT CALLBACK scaledPictureProcedure(HWND picture, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR bitmap)
{
    const LRESULT result = DefSubclassProc(picture, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(picture, &scaledPictureProcedure, SCALED_PICTURE_SUBCLASS);
        DeleteObject(reinterpret_cast<HBITMAP>(bitmap));
    }
    return result;
}

HBITMAP stretched(HBITMAP source, SIZE from, SIZE to)
{
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    HBITMAP target = CreateCompatibleBitmap(screen, to.cx, to.cy);
    HDC sourceContext = CreateCompatibleDC(screen);
    HDC targetContext = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    bool drawn = false;
    if (target && sourceContext && targetContext) {
        const HGDIOBJ previousSource = SelectObject(sourceContext, source);
        const HGDIOBJ previousTarget = SelectObject(targetContext, target);
        SetStretchBltMode(targetContext, HALFTONE);
        // Choosing HALFTONE requires the brush origin to be set again, or the halftone pattern may
        // be misaligned.
        SetBrushOrgEx(targetContext, 0, 0, nullptr);
        drawn = StretchBlt(targetContext, 0, 0, to.cx, to.cy, sourceContext, 0, 0, from.cx, from.cy, SRCCOPY) != 0;
        // GDI does not delete a bitmap that is still selected into a context, so both are released
        // before anyone frees or reuses them.
        SelectObject(targetContext, previousTarget);
        SelectObject(sourceContext, previousSource);
    }
    if (targetContext)
        DeleteDC(targetContext);
    if (sourceContext)
        DeleteDC(sourceContext);
    if (target && !drawn) {
        DeleteObject(target);
        target = nullptr;
    }
    return target;
}

// The bitmap's size at the display's dots per inch, made smaller, its
// proportions kept, where the frame would cut it: the frame grows with the
// dialog's font, which does not grow exactly with the dots per inch.
SIZE sizeOnDisplay(HWND picture, SIZE at96Dpi)
{
    RECT frame{};
    GetClientRect(picture, &frame);
    // The tightest of three factors wins. A 200 x 100 bitmap at 144 dots per inch asks for 1.5,
    // but a 280 x 160 frame allows 1.4 across and 1.6 down, so 1.4 gives 280 x 140. An empty frame
    // gives 0, which the lower bound of 1 turns into a 1 x 1 bitmap.
    const double factor =
        std::min({static_cast<double>(dotsPerInch(picture)) / USER_DEFAULT_SCREEN_DPI,
                  static_cast<double>(frame.right) / at96Dpi.cx, static_cast<double>(frame.bottom) / at96Dpi.cy});
    return {std::max(1L, std::lround(at96Dpi.cx * factor)), std::max(1L, std::lround(at96Dpi.cy * factor))};
}

void scalePicture(HWND picture)
{
    const HBITMAP source = imageOf(picture);
    const SIZE from = pictureSizeOf(picture);
    if (from.cx <= 0 || from.cy <= 0)
        return;
    const SIZE to = sizeOnDisplay(picture, from);
    if (source == nullptr || (to.cx == from.cx && to.cy == from.cy))
        return;
    const HBITMAP scaled = stretched(source, from, to);
    if (scaled == nullptr)
        return;
    if (!SetWindowSubclass(picture, &scaledPictureProcedure, SCALED_PICTURE_SUBCLASS,
                           reinterpret_cast<DWORD_PTR>(scaled))) {
        DeleteObject(scaled);
        return;
    }
    // The picture loaded the resource's bitmap itself and gives it up here.
    const HGDIOBJ replaced =
        reinterpret_cast<HGDIOBJ>(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled)));
    if (replaced && replaced != scaled)
        DeleteObject(replaced);
}

}  // namespace

SIZE pictureSizeOf(HWND picture)
{
    BITMAP bitmap{};
    const HBITMAP image = imageOf(picture);
    if (image == nullptr || GetObjectW(image, sizeof bitmap, &bitmap) == 0)
        return {0, 0};
    return {bitmap.bmWidth, bitmap.bmHeight};
}

void scalePicturesToDisplay(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (isPicture(child))
            scalePicture(child);
    }
}

}  // namespace tk::win32
