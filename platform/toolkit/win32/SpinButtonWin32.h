#pragma once

struct HWND__;

namespace tk {

// The system's up-down control of an open dialog, attached to the edit before
// it: it sits at the edit's right edge, steps with its arrows and the arrow
// keys, keeps its position inside its range and writes it into the edit as
// plain digits. The object lives as long as the dialog's window.
class CSpinButtonCtrl final {
public:
    // Precondition: control is an up-down control that outlives this object.
    explicit CSpinButtonCtrl(HWND__* control) : m_hWnd(control) {}

    // The range; the lower bound may exceed the upper one, then Up counts down.
    void SetRange(short lower, short upper);

    // Takes the low 16 bits of pos as a signed value, limits it to the range,
    // stores it and writes it into the buddy. Returns the previous position.
    int SetPos(int pos);
    // The position; a buddy holding a number updates it first.
    int GetPos();

    HWND__* GetSafeHwnd() const { return m_hWnd; }

private:
    HWND__* m_hWnd;
};

}  // namespace tk
