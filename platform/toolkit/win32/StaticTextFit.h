#pragma once

#include "platform/toolkit/win32/Win32.h"

#include <string>
#include <string_view>

namespace tk::win32 {

// The width in pixels of a control's own text in its own font, and of
// another text in that font.
int textWidthOf(HWND control);
int textWidthIn(HWND control, std::wstring_view text);

// The height in pixels of a line of the control's font.
int lineHeightOf(HWND control);

// The title for a group box: whole when it fits a line in from either end
// of the frame, else cut at its end (never in a surrogate pair) and ending
// in "..." within that room.
std::wstring groupTitleToFit(HWND box, const std::wstring& title);

// Whether a static that ends its text in "..." when too long shows it so.
bool showsEllipsis(HWND label);

// Widens each left-aligned static of the dialog whose text is wider than the
// control, as far as the text needs and no further than the next control to
// its right, the frame around it or the client edge: the template's sizes
// fit the font they were made with, and another font or another dots per
// inch would cut the text.
void widenStaticsToTheirText(HWND dialog);

}  // namespace tk::win32
