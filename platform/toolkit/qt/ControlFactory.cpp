/*
 * Builds Qt widgets from dialog template entries. createControl is the way in: createWidget picks
 * a builder by the control's kind, the builder applies the style bits that matter to that kind,
 * and createControl then sets what they share, namely geometry, enabled state and focus policy.
 * Each widget is made as a child of the given parent, which owns it. Template texts are read in
 * the local 8-bit encoding.
 */
#include "platform/toolkit/qt/ControlFactory.h"

#include "platform/toolkit/qt/Pictures.h"
#include "platform/toolkit/qt/SpinButtonWidget.h"
#include "platform/toolkit/qt/StaticControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace tk {
namespace {

// With a mask of several bits, one set bit is enough.
bool has(const ControlTemplate& control, std::uint32_t style)
{
    return (control.style & style) != 0;
}

// Swallows typed characters other than digits; editing keys pass.
class DigitsOnlyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true stops the event before the edit sees it. Typing "7" passes and "a" is
    // stopped; arrow keys carry no text and Backspace only a control character, so both pass.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key combinations such as Ctrl+C are commands, not typed text, and go through whatever
        // their letter.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        for (const QChar c : key->text()) {
            if (c.isPrint() && !c.isDigit())
                return true;
        }
        return false;
    }
};

QWidget* createEdit(const ControlTemplate& control, QWidget* parent)
{
    auto* edit = new QLineEdit(QString::fromLocal8Bit(control.text), parent);
    edit->setReadOnly(has(control, StyleReadOnly));
    if (has(control, StyleCentered))
        edit->setAlignment(Qt::AlignCenter);
    if (has(control, StyleDigitsOnly))
        edit->installEventFilter(new DigitsOnlyFilter(edit));
    return edit;
}

QWidget* createPicture(const ControlTemplate& control, QWidget* parent)
{
    auto* picture = new QLabel(parent);
    // A number without a bitmap gives a null image, which leaves the label empty but still placed
    // and framed.
    picture->setPixmap(QPixmap::fromImage(loadBitmap(control.imageId)));
    picture->setAlignment(has(control, StyleCentered) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    // Sunken wins when both frame styles are set.
    if (has(control, StyleSunken))
        picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (has(control, StyleBorder))
        picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    return picture;
}

QWidget* createStatic(const ControlTemplate& control, QWidget* parent)
{
    const QString text = QString::fromLocal8Bit(control.text);
    QLabel* label = has(control, StyleEndEllipsis) ? new EllipsisLabel(text, parent) : new QLabel(text, parent);
    // Otherwise Qt would guess the format, and a text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    // Wrapping and the ellipsis exclude each other: a text either flows over several lines or is
    // cut short.
    label->setWordWrap(!has(control, StyleEndEllipsis));
    label->setAlignment((has(control, StyleCentered) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    return label;
}

QWidget* createGroupBox(const ControlTemplate& control, QWidget* parent)
{
    auto* box = new GroupFrame(QString::fromLocal8Bit(control.text), parent);
    // A frame drawn behind the controls it surrounds; clicks reach them.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

QWidget* createButton(const ControlTemplate& control, QWidget* parent)
{
    const QString text = QString::fromLocal8Bit(control.text);
    switch (control.kind) {
    case ControlKind::AutoCheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::AutoRadioButton: {
        auto* radio = new QRadioButton(text, parent);
        // Qt would otherwise treat all radio buttons of one parent as a single exclusive group, so
        // a dialog with two groups could keep only one tick. Groups have to be formed separately,
        // as makeRadioGroup does.
        radio->setAutoExclusive(false);
        return radio;
    }
    // Takes DefPushButton and every kind that neither this switch nor createWidget names.
    default: {
        auto* button = new QPushButton(text, parent);
        // While such a button has the focus, Enter presses it instead of the dialog's default
        // button.
        button->setAutoDefault(true);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        return button;
    }
    }
}

QWidget* createWidget(const ControlTemplate& control, QWidget* parent)
{
    switch (control.kind) {
    case ControlKind::Edit:
        return createEdit(control, parent);
    // Still without a buddy: until SetBuddy is called its arrows change only its own position.
    case ControlKind::UpDown: {
        auto* spinner = new SpinButtonWidget(parent);
        spinner->setArrowKeys(has(control, StyleArrowKeys));
        spinner->setBuddyInt(has(control, StyleSetBuddyInt));
        return spinner;
    }
    case ControlKind::StaticText:
        return createStatic(control, parent);
    case ControlKind::GroupBox:
        return createGroupBox(control, parent);
    case ControlKind::Picture:
        return createPicture(control, parent);
    default:
        return createButton(control, parent);
    }
}

// Covers the kinds that can hold the keyboard focus at all; isTabStop and createControl both build
// on it, so a new focusable kind must be added here.
bool takesFocus(ControlKind kind)
{
    switch (kind) {
    case ControlKind::DefPushButton:
    case ControlKind::PushButton:
    case ControlKind::Edit:
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool isTabStop(const ControlTemplate& control)
{
    return takesFocus(control.kind) && !has(control, StyleNoTabStop);
}

// The template's position and size are in dialog units, which mapDialogRect turns into pixels
// using the given base units.
QWidget* createControl(const ControlTemplate& control, QWidget* parent, DialogBaseUnits units)
{
    QWidget* widget = createWidget(control, parent);
    const PixelRect r = mapDialogRect(control.x, control.y, control.cx, control.cy, units);
    widget->setGeometry(r.x, r.y, r.width, r.height);
    widget->setEnabled(!has(control, StyleDisabled));
    // Set last, so it replaces the policy the widget's own class chose. A focusable control marked
    // StyleNoTabStop can still be clicked into but is skipped by Tab.
    if (isTabStop(control))
        widget->setFocusPolicy(Qt::StrongFocus);
    else if (takesFocus(control.kind))
        widget->setFocusPolicy(Qt::ClickFocus);
    else
        widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

}  // namespace tk
