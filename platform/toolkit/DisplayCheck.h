#pragma once

namespace tk {

// True when a window can be shown: the user chose a Qt platform
// (QT_QPA_PLATFORM, for example offscreen), or an X11 or Wayland display is
// named. Reads the environment only; starts nothing.
bool displayAvailable();

}  // namespace tk
