#pragma once

#include <QIcon>
#include <QImage>

namespace Res {

// The bitmap resource with this number (135 about picture, 138 banner); a
// null image when there is none.
QImage loadBitmap(int id);

// The icon resource with this number (128, in 16, 32 and 48 pixels); a null
// icon when there is none. Needs the Qt application to exist.
QIcon loadIcon(int id);

}  // namespace Res
