#include "platform/toolkit/testing/DialogScript.h"

#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace tk::testing {

DialogScript::DialogScript()
{
    setDialogShownHook([this](CDialog& dialog) { play(dialog); });
}

DialogScript::~DialogScript()
{
    setDialogShownHook(nullptr);
}

void DialogScript::play(CDialog& dialog)
{
    if (m_steps.empty()) {
        ++m_unexpected;
        dialog.EndDialog(IDCANCEL);
        return;
    }
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
    if (dialog.IsOpen()) {
        ++m_leftOpen;
        dialog.EndDialog(IDCANCEL);
    }
}

void click(CDialog& dialog, int controlId)
{
    if (auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(controlId)))
        button->click();
}

void type(CDialog& dialog, int controlId, const char* text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(controlId))) {
        edit->setFocus();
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

}  // namespace tk::testing
