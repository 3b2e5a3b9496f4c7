#pragma once

namespace tk {

enum class StandardCursor { IDC_ARROW, IDC_WAIT };

// Shows a system cursor over every window of the program until another one
// is chosen. Shows nothing while no window can be shown.
void SetCursor(StandardCursor cursor);

// The cursor last chosen with SetCursor (IDC_ARROW at start).
StandardCursor currentCursor();

// The wait cursor for the life of the object, the arrow again on every way
// out. The toolkit shows the arrow over the prompts and message boxes opened
// meanwhile.
class CWaitCursor {
public:
    CWaitCursor() { SetCursor(StandardCursor::IDC_WAIT); }
    ~CWaitCursor() { SetCursor(StandardCursor::IDC_ARROW); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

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
