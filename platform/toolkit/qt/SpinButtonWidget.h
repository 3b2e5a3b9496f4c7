#pragma once

#include <QWidget>

class QLineEdit;
class QAbstractButton;

namespace tk {

// The Qt toolkit's up-down control, which CSpinButtonCtrl drives: attached
// to a buddy edit, it sits at the buddy's right edge, steps with its arrows
// and the buddy's Up and Down keys, keeps its position inside its range and
// writes it into the buddy as plain digits.
class SpinButtonWidget final : public QWidget {
    Q_OBJECT
public:
    explicit SpinButtonWidget(QWidget* parent);

    // Attaches the buddy and moves this control to its right edge, narrowing
    // the buddy by this control's width. Precondition: buddy outlives this.
    void SetBuddy(QLineEdit* buddy);
    QLineEdit* GetBuddy() const { return m_buddy; }

    // The range; the lower bound may exceed the upper one, then Up counts down.
    void SetRange(short lower, short upper);

    // Takes the low 16 bits of pos as a signed value, limits it to the range,
    // stores it and writes it into the buddy. Returns the previous position.
    int SetPos(int pos);
    // The position; a buddy holding a number updates it first.
    int GetPos();

    // Whether the buddy's Up and Down keys step it and whether it writes its
    // position into the buddy; both are on unless turned off.
    void setArrowKeys(bool on) { m_arrowKeys = on; }
    void setBuddyInt(bool on) { m_setsBuddyInt = on; }

    // One step towards the upper bound (+1) or the lower bound (-1).
    void step(int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    short limited(int value) const;
    void writeBuddy();

    QLineEdit* m_buddy = nullptr;
    QAbstractButton* m_up = nullptr;
    QAbstractButton* m_down = nullptr;
    short m_lower = 0;
    short m_upper = 100;
    short m_pos = 0;
    bool m_arrowKeys = true;
    bool m_setsBuddyInt = true;
};

}  // namespace tk
