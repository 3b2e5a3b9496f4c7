#include "platform/toolkit/DisplayCheck.h"

namespace tk {

// A Windows program started by a person runs on an interactive desktop;
// there is no display to name as on X11.
bool displayAvailable()
{
    return true;
}

}  // namespace tk
