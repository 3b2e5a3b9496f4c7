#pragma once

namespace tk {

enum class StandardCursor { IDC_ARROW, IDC_WAIT };

// Shows a system cursor over every window of the program until another one
// is chosen. Shows nothing while no window can be shown.
void SetCursor(StandardCursor cursor);

// The cursor last chosen with SetCursor (IDC_ARROW at start).
StandardCursor CurrentCursor();

// Whether the wait cursor shows now: a wait was chosen and no modal window
// (dialog, box, file dialog) has opened on top of the one that chose it.
bool waitCursorWanted();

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
