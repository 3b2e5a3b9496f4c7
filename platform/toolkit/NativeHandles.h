#pragma once

#include <string>

// The platform's own handles that cross the toolkit's interface: a window
// (the owner of a box or file dialog, a control) and an application icon.
// The toolkit is chosen at build time: Win32 on Windows, Qt elsewhere.
#if defined(_WIN32)

struct HWND__;
struct HICON__;

namespace tk {

using WindowHandle = HWND__*;

// The two sizes Windows shows an application icon in: the large one for the
// task switcher, the small one for the caption and the task bar.
struct Icon {
    HICON__* large = nullptr;
    HICON__* small = nullptr;
};

}  // namespace tk

#else

#include <QIcon>

class QWidget;

namespace tk {

using WindowHandle = QWidget*;
using Icon = QIcon;

}  // namespace tk

#endif

namespace tk {

// The title of a window; "" for nullptr.
std::string windowTitle(WindowHandle window);

}  // namespace tk
