#pragma once

namespace tk {

// Shows the wait cursor or the arrow over the program's windows; the
// platform's part of Cursors.h. Does nothing while no window can be shown.
void showCursor(bool wait);

}  // namespace tk
