// A person's input to controls, as Qt delivers it.
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/testing/DialogScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace tk::testing {

void click(CDialog& dialog, int controlId)
{
    // The cast gives null for a missing control as well as for one that is not a button, and both
    // are passed over. A disabled button ignores click().
    if (auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(controlId)))
        button->click();
}

void type(CDialog& dialog, int controlId, const char* text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(controlId))) {
        edit->setFocus();
        // With everything selected, insert replaces the old text, and an empty text clears it.
        // Unlike setText, insert respects the edit's validator.
        edit->selectAll();
        edit->insert(QString::fromLocal8Bit(text));
    }
}

void pressKey(CDialog& dialog, int controlId, int key)
{
    if (QWidget* widget = dialog.GetDlgItem(controlId)) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
}

void pressKey(CDialog& dialog, int controlId, Key key)
{
    switch (key) {
    case Key::Escape:
        // Qt::Key_Escape converts to int but not to the scoped Key, so this picks the int overload
        // and does not call itself.
        return pressKey(dialog, controlId, Qt::Key_Escape);
    case Key::Return:
        return pressKey(dialog, controlId, Qt::Key_Return);
    case Key::Up:
        return pressKey(dialog, controlId, Qt::Key_Up);
    case Key::Down:
        return pressKey(dialog, controlId, Qt::Key_Down);
    }
}

void pressCloseBox(CDialog& dialog)
{
    // close() sends the window a close event, so the dialog's own handling of it decides what
    // happens.
    if (QWidget* window = dialog.GetSafeHwnd())
        window->close();
}

std::string hoverToolTip(CDialog& dialog, int controlId)
{
    QWidget* control = dialog.GetDlgItem(controlId);
    if (control == nullptr)
        return {};
    // A group box speaks over its title; Qt asks the widget under the
    // pointer, the box letting it through, then that widget's parents.
    const QFontMetrics metrics(control->font());
    const QPoint at =
        qobject_cast<QGroupBox*>(control) ? QPoint(2 * metrics.averageCharWidth(), metrics.height() / 2) : QPoint(2, 2);
    QWidget* window = control->window();
    const QPoint inWindow = control->mapTo(window, at);
    QWidget* under = window->childAt(inWindow);
    QWidget* receiver = under ? under : window;
    // The event needs the same point twice: in the coordinates of the widget that receives it,
    // which may not be the control, and on the screen.
    QHelpEvent help(QEvent::ToolTip, receiver->mapFrom(window, inWindow), control->mapToGlobal(at));
    QApplication::sendEvent(receiver, &help);
    if (!QToolTip::isVisible())
        return {};
    // A wrapped tip is rich text; its words are what a person reads.
    const QString shown = QToolTip::text();
    if (!Qt::mightBeRichText(shown))
        return shown.toLocal8Bit().toStdString();
    // Parsing the HTML drops the table and undoes the escaping. Line separators turn back into
    // newlines, and trimming removes the breaks around the table cell, along with any blanks at
    // the ends of the text itself.
    QString words = QTextDocumentFragment::fromHtml(shown).toPlainText();
    words.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return words.trimmed().toLocal8Bit().toStdString();
}

}  // namespace tk::testing
