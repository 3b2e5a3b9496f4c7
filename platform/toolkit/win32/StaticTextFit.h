#pragma once

#include "platform/toolkit/win32/Win32.h"

namespace tk::win32 {

// The width in pixels of a control's own text in its own font.
int textWidthOf(HWND control);

// Widens each left-aligned static of the dialog whose text is wider than the
// control, as far as the text needs and no further than the next control to
// its right, the frame around it or the client edge: the template's sizes
// fit the font they were made with, and another font or another dots per
// inch would cut the text.
void widenStaticsToTheirText(HWND dialog);

}  // namespace tk::win32
