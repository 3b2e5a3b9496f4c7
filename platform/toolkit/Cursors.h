#pragma once

namespace tk {

enum class StandardCursor { IDC_ARROW, IDC_WAIT };

// Shows a system cursor over every window of the program until another one
// is chosen. Does nothing while there is no Qt application.
void SetCursor(StandardCursor cursor);

// The cursor last chosen with SetCursor (IDC_ARROW at start).
StandardCursor CurrentCursor();

} // namespace tk
