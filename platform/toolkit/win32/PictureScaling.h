#pragma once

#include "platform/toolkit/win32/Win32.h"

namespace tk::win32 {

// The width and height of the bitmap a picture static shows ({0, 0} for
// none).
SIZE pictureSizeOf(HWND picture);

// Redraws the bitmap of each picture static of the dialog at the display's
// dots per inch, no larger than its frame shows whole, once, with a
// halftone filter: the bitmap resources are drawn for 96 dots per inch, and
// the dialog manager scales the frames around them but not the bitmaps.
// Each picture owns its scaled bitmap and deletes it when it is destroyed.
void scalePicturesToDisplay(HWND dialog);

}  // namespace tk::win32
