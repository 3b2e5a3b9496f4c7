#pragma once

#include "platform/toolkit/NativeHandles.h"

#include <memory>

namespace tk {

// An up-down control of an open dialog, attached to a buddy edit: it sits at
// the buddy's right edge, steps with its arrows and the buddy's Up and Down
// keys, keeps its position inside its range and writes it into the buddy as
// plain digits. The dialog makes one for each up-down control of its
// template; it lives as long as the dialog's window.
class CSpinButtonCtrl final {
public:
    // Precondition: control is an up-down control of the toolkit in use that
    // outlives this object.
    explicit CSpinButtonCtrl(WindowHandle control);
    ~CSpinButtonCtrl();
    CSpinButtonCtrl(const CSpinButtonCtrl&) = delete;
    CSpinButtonCtrl& operator=(const CSpinButtonCtrl&) = delete;

    // The range; the lower bound may exceed the upper one, then Up counts down.
    void SetRange(short lower, short upper);

    // Takes the low 16 bits of pos as a signed value, limits it to the range,
    // stores it and writes it into the buddy. Returns the previous position.
    int SetPos(int pos);
    // The position; a buddy holding a number updates it first.
    int GetPos();

    WindowHandle GetSafeHwnd() const;
    WindowHandle GetBuddy() const;

private:
    // The toolkit's own control: qt/SpinButtonQt.cpp and
    // win32/SpinButtonWin32.cpp define it.
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tk
