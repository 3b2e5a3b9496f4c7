#pragma once

namespace tk {

enum class StandardCursor { IDC_ARROW, IDC_WAIT };

// Shows a system cursor over every window of the program until another one
// is chosen. Does nothing while there is no Qt application.
void SetCursor(StandardCursor cursor);

// The cursor last chosen with SetCursor (IDC_ARROW at start).
StandardCursor CurrentCursor();

// While one lives, a window waiting for the person (a modal dialog, a message
// box, a file dialog) shows the arrow even during a wait; the chosen cursor
// returns when the last one ends.
class ModalCursorScope {
public:
    ModalCursorScope();
    ~ModalCursorScope();
    ModalCursorScope(const ModalCursorScope&) = delete;
    ModalCursorScope& operator=(const ModalCursorScope&) = delete;
};

}  // namespace tk
