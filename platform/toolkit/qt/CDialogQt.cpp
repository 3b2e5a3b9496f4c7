#include "platform/toolkit/CDialog.h"

#include "dialogs/resources/StringTable.h"
#include "platform/toolkit/CSpinButtonCtrl.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/DataExchange.h"
#include "platform/toolkit/DialogTemplate.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/OpenDialogs.h"
#include "platform/toolkit/qt/ControlFactory.h"
#include "platform/toolkit/qt/RadioGroup.h"
#include "platform/toolkit/qt/WindowTitle.h"
#include "platform/toolkit/qt/WrappedToolTip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace tk {
namespace {

QString toQt(std::string_view text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

Qt::WindowFlags windowFlagsOf(const Res::DialogTemplate& dialog)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog.style & Res::DialogSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (dialog.style & Res::DialogTopMost)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

DialogBaseUnits baseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabet =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return baseUnitsFromFont(alphabet, metrics.height());
}

}  // namespace

// The Qt window of an open CDialog; it hands the standard commands back to
// the dialog object.
class DialogWindow final : public QDialog {
public:
    DialogWindow(CDialog& owner, QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_owner(owner) {}

    void reject() override { m_owner.OnCancel(); }
    void accept() override { m_owner.OnOK(); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            showToolTip(static_cast<QHelpEvent*>(event));
            return true;
        }
        return QDialog::event(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // Only a window with a system menu has a close box.
        event->ignore();
        if (m_owner.HasSystemMenu())
            m_owner.OnCancel();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier) {
            m_owner.showSystemMenu(mapToGlobal(QPoint(0, 0)));
            return;
        }
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
            openContextMenuFromKeyboard();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override { m_owner.showSystemMenu(event->globalPos()); }

private:
    // Shift+F10 asks for the same menu as the Menu key: the focused control's
    // own, or, when it has none, the dialog's.
    void openContextMenuFromKeyboard()
    {
        QWidget* target = focusWidget() ? focusWidget() : this;
        const QPoint centre = target->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, centre, target->mapToGlobal(centre));
        QApplication::sendEvent(target, &menu);
    }

    void showToolTip(QHelpEvent* help)
    {
        QWidget* control = childAt(help->pos());
        while (control != nullptr && control->parentWidget() != this)
            control = control->parentWidget();
        const int id = control ? control->property("controlId").toInt() : 0;
        const std::string text = id > 0 ? m_owner.ToolTipText(id) : std::string();
        if (text.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), wrappedToolTip(toQt(text)), control);
    }

    CDialog& m_owner;
};

CDialog::CDialog(int templateId, CDialog* parent)
    : m_template(Res::findDialogTemplate(templateId)), m_pParentWnd(parent)
{}

CDialog::~CDialog()
{
    if (m_window)
        removeOpenDialog(*this);
}

QWidget* CDialog::GetSafeHwnd() const
{
    return m_window.get();
}

int CDialog::DoModal()
{
    if (m_template == nullptr || m_window)
        return -1;
    QWidget* owner = m_pParentWnd && m_pParentWnd->IsOpen() ? m_pParentWnd->GetSafeHwnd()
                     : innermostOpenDialog()                ? innermostOpenDialog()->GetSafeHwnd()
                                                            : nullptr;
    buildWindow(owner);
    m_bEnded = false;
    m_nResult = IDCANCEL;
    pushOpenDialog(*this);
    if (OnInitDialog()) {
        for (const Res::ControlTemplate& control : m_template->controls) {
            QWidget* widget = control.id > 0 ? GetDlgItem(control.id) : nullptr;
            if (widget && isTabStop(control) && widget->isEnabled()) {
                widget->setFocus();
                break;
            }
        }
    }
    if (!m_bEnded) {
        if ((m_template->style & Res::DialogForeground) && QGuiApplication::platformName() != "offscreen") {
            m_window->raise();
            m_window->activateWindow();
        }
        QTimer::singleShot(0, m_window.get(), [this] {
            if (!m_bEnded)
                runDialogShownHook(*this);
        });
        const ModalCursorScope arrow;
        m_window->exec();
    }
    removeOpenDialog(*this);
    m_controls.clear();
    m_radioGroups.clear();
    m_window.reset();
    return m_nResult;
}

void CDialog::buildWindow(QWidget* owner)
{
    m_window = std::make_unique<DialogWindow>(*this, owner, windowFlagsOf(*m_template));
    m_window->setModal(true);
    m_title = m_template->caption;
    m_window->setWindowTitle(toQt(m_template->caption));
    QFont font(toQt(m_template->fontName), m_template->fontPointSize);
    m_window->setFont(font);
    const DialogBaseUnits units = baseUnitsOf(m_window->font());
    const PixelRect size = mapDialogRect(0, 0, m_template->cx, m_template->cy, units);
    m_window->setFixedSize(size.width, size.height);
    createControls(units);
}

void CDialog::createControls(DialogBaseUnits units)
{
    QWidget* previous = nullptr;
    QWidget* lastTabStop = nullptr;
    for (const Res::ControlTemplate& control : m_template->controls) {
        QWidget* widget = createControl(control, m_window.get(), units);
        widget->setProperty("controlId", control.id);
        if (control.id > 0)
            m_controls[control.id] = widget;
        if (auto* spinner = qobject_cast<CSpinButtonCtrl*>(widget)) {
            if ((control.style & Res::StyleAutoBuddy) != 0)
                spinner->SetBuddy(qobject_cast<QLineEdit*>(previous));
        }
        if (qobject_cast<QAbstractButton*>(widget))
            connectButton(control.id, widget);
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (lastTabStop)
                QWidget::setTabOrder(lastTabStop, widget);
            lastTabStop = widget;
        }
        previous = widget;
    }
    for (QGroupBox* box : m_window->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        box->lower();
    buildRadioGroups();
}

void CDialog::connectButton(int id, QWidget* widget)
{
    QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, m_window.get(),
                     [this, id] { onCommand(id); });
}

void CDialog::buildRadioGroups()
{
    std::vector<QAbstractButton*> group;
    const auto closeGroup = [&] {
        if (!group.empty())
            m_radioGroups.push_back(makeRadioGroup(group, m_window.get()));
        group.clear();
    };
    for (const Res::ControlTemplate& control : m_template->controls) {
        if ((control.style & Res::StyleGroup) != 0)
            closeGroup();
        if (control.kind == Res::ControlKind::AutoRadioButton)
            group.push_back(static_cast<QAbstractButton*>(GetDlgItem(control.id)));
    }
    closeGroup();
}

void CDialog::EndDialog(int result)
{
    m_nResult = result;
    m_bEnded = true;
    if (m_window)
        m_window->done(result);
}

QWidget* CDialog::GetDlgItem(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

CSpinButtonCtrl* CDialog::GetSpinButton(int id) const
{
    return qobject_cast<CSpinButtonCtrl*>(GetDlgItem(id));
}

void CDialog::SetDlgItemText(int id, std::string_view text)
{
    QWidget* widget = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(toQt(text));
        edit->setCursorPosition(0);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(toQt(text));
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setTitle(toQt(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(toQt(text));
    }
}

std::string CDialog::GetDlgItemText(int id) const
{
    QWidget* widget = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return fromQt(edit->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return fromQt(label->text());
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return fromQt(box->title());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return fromQt(button->text());
    return {};
}

void CDialog::EnableWindow(int id, bool enable)
{
    if (QWidget* widget = GetDlgItem(id))
        widget->setEnabled(enable);
}

bool CDialog::IsWindowEnabled(int id) const
{
    const QWidget* widget = GetDlgItem(id);
    return widget != nullptr && widget->isEnabled();
}

void CDialog::GotoDlgCtrl(int id)
{
    if (QWidget* widget = GetDlgItem(id))
        widget->setFocus(Qt::OtherFocusReason);
}

int CDialog::GetFocusId() const
{
    if (!m_window || m_window->focusWidget() == nullptr)
        return 0;
    return m_window->focusWidget()->property("controlId").toInt();
}

void CDialog::SelectAllAndFocus(int id)
{
    GotoDlgCtrl(id);
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id)))
        edit->selectAll();
}

void CDialog::CheckDlgButton(int id, bool checked)
{
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    if (button == nullptr)
        return;
    // An exclusive group refuses to clear its ticked button; a program may.
    QButtonGroup* group = button->group();
    if (group)
        group->setExclusive(false);
    button->setChecked(checked);
    if (group)
        group->setExclusive(true);
}

bool CDialog::IsDlgButtonChecked(int id) const
{
    const auto* button = qobject_cast<const QAbstractButton*>(GetDlgItem(id));
    return button != nullptr && button->isChecked();
}

void CDialog::SetWindowText(std::string_view title)
{
    if (!m_window)
        return;
    m_title = title;
    const QFontMetrics metrics(titleFontOf(*m_window));
    m_window->setWindowTitle(titleForRoom(toQt(title), metrics, m_window->width() - titleBarFurniture(metrics)));
}

std::string CDialog::GetWindowText() const
{
    return m_window ? m_title : std::string();
}

void CDialog::SetIcon(const Icon& icon, bool)
{
    // Qt keeps one icon with all its sizes for the caption, the task bar and
    // the minimised window alike.
    if (m_window)
        m_window->setWindowIcon(icon);
}

void CDialog::Invalidate()
{
    if (m_window)
        m_window->update();
}

// Qt paints a window from its own buffer after all the changes of an event,
// which shows no step between them.
void CDialog::ChangeControlsTogether(const std::function<void()>& change)
{
    change();
}

void CDialog::AppendSystemMenuSeparator()
{
    m_systemMenu.push_back({0, {}});
}

void CDialog::AppendSystemMenuItem(int command, std::string_view text)
{
    m_systemMenu.push_back({command, std::string(text)});
}

void CDialog::showSystemMenu(const QPoint& globalPos)
{
    if (!HasSystemMenu() || !m_window)
        return;
    QMenu menu(m_window.get());
    menu.addAction(QStringLiteral("Close"), m_window.get(), [this] { OnCancel(); });
    for (const SystemMenuItem& item : m_systemMenu) {
        if (item.command == 0)
            menu.addSeparator();
        else
            menu.addAction(toQt(item.text), m_window.get(), [this, command = item.command] { SysCommand(command); });
    }
    menu.exec(globalPos);
}

void CDialog::OnSysCommand(int, long) {}

std::string windowTitle(WindowHandle window)
{
    return window ? fromQt(window->windowTitle()) : std::string();
}

}  // namespace tk
