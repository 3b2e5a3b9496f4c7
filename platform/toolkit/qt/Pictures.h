#pragma once

#include <QImage>

namespace tk {

// The program's pictures, found by number among its Qt resources as the
// Windows program finds them among its own: the bitmap n is
// ":/tk/bitmap/n.png", the icon n every ":/tk/icon/n/SIDE.png". LoadIcon
// (WindowSystem.h) gives the icons.

// The bitmap with this number; a null image when there is none.
QImage loadBitmap(int id);

}  // namespace tk
