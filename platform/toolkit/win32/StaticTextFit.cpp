#include "platform/toolkit/win32/StaticTextFit.h"

#include <algorithm>
#include <string>

namespace tk::win32 {
namespace {

bool isLeftAlignedText(HWND control)
{
    // SS_LEFT is 0, so it can only be recognised by comparing the whole type field. Statics with
    // SS_ENDELLIPSIS shorten their own text and are left alone.
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    return isOfClass(control, L"Static") && (style & SS_TYPEMASK) == SS_LEFT && (style & SS_ENDELLIPSIS) == 0;
}

RECT boundsInDialog(HWND dialog, HWND control)
{
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The right edge the static may grow to.
LONG roomToTheRight(HWND dialog, HWND label, const RECT& own)
{
    RECT client{};
    GetClientRect(dialog, &client);
    LONG limit = client.right;
    for (HWND other = GetWindow(dialog, GW_CHILD); other != nullptr; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == label)
            continue;
        const RECT bounds = boundsInDialog(dialog, other);
        const bool sameRows = bounds.top < own.bottom && bounds.bottom > own.top;
        if (!sameRows)
            continue;
        if (isGroupBox(other) && bounds.left < own.left && bounds.right > own.left)
            limit = std::min(limit, bounds.right - 1);
        else if (bounds.left >= own.right)
            limit = std::min(limit, bounds.left);
    }
    return limit;
}

}  // namespace

int textWidthOf(HWND control)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return textWidthIn(control, text);
}

int textWidthIn(HWND control, std::wstring_view text)
{
    HDC context = GetDC(control);
    if (context == nullptr)
        return 0;
    const HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return size.cx;
}

int lineHeightOf(HWND control)
{
    HDC context = GetDC(control);
    if (context == nullptr)
        return 0;
    const HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return metrics.tmHeight;
}

std::wstring groupTitleToFit(HWND box, const std::wstring& title)
{
    RECT client{};
    GetClientRect(box, &client);
    // A line in from either end of the frame: more than the gap where the
    // system starts the title and the room it clears around it, at any
    // size of the font.
    const int room = client.right - 2 * lineHeightOf(box);
    if (textWidthIn(box, title) <= room)
        return title;
    const std::wstring dots = L"...";
    std::wstring kept = title;
    while (!kept.empty() && textWidthIn(box, kept + dots) > room) {
        kept.pop_back();
        if (!kept.empty() && IS_HIGH_SURROGATE(kept.back()))
            kept.pop_back();
    }
    return kept + dots;
}

bool showsEllipsis(HWND label)
{
    if (!isOfClass(label, L"Static") || (GetWindowLongW(label, GWL_STYLE) & SS_ENDELLIPSIS) == 0)
        return false;
    RECT client{};
    GetClientRect(label, &client);
    return textWidthOf(label) > client.right;
}

void widenStaticsToTheirText(HWND dialog)
{
    for (HWND label = GetWindow(dialog, GW_CHILD); label != nullptr; label = GetWindow(label, GW_HWNDNEXT)) {
        if (!isLeftAlignedText(label))
            continue;
        const RECT own = boundsInDialog(dialog, label);
        const LONG needed = own.left + textWidthOf(label);
        if (needed <= own.right)
            continue;
        // A label from 10 to 60 whose text needs to reach 120, with a neighbour starting at 90 on
        // the same rows, ends at 90 and becomes 80 wide.
        const LONG right = std::min(needed, roomToTheRight(dialog, label, own));
        if (right > own.right)
            SetWindowPos(label, nullptr, 0, 0, right - own.left, own.bottom - own.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

}  // namespace tk::win32
