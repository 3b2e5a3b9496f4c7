#include "platform/toolkit/CDialog.h"

#include "platform/toolkit/CSpinButtonCtrl.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/DataExchange.h"
#include "platform/toolkit/DialogTemplate.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/OpenDialogs.h"
#include "platform/toolkit/ProgramResources.h"
#include "platform/toolkit/qt/ControlFactory.h"
#include "platform/toolkit/qt/RadioGroup.h"
#include "platform/toolkit/qt/SpinButtonWidget.h"
#include "platform/toolkit/qt/StaticControls.h"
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
#include <QWindow>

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

Qt::WindowFlags windowFlagsOf(const DialogTemplate& dialog)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog.style & DialogSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (dialog.style & DialogTopMost)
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

// What the Qt toolkit keeps for a dialog: the window while it is open, with
// its controls, and the items added to its system menu.
struct CDialog::Impl {
    class Window;
    struct SystemMenuItem {
        int command;  // 0: separator
        std::string text;
    };

    void build(CDialog& dialog, QWidget* owner);
    void createControls(CDialog& dialog, DialogBaseUnits units);
    void connectButton(CDialog& dialog, int id, QWidget* widget);
    void buildRadioGroups(const DialogTemplate& dialog);
    void showSystemMenu(CDialog& dialog, const QPoint& globalPos);
    // Shows title in the title bar, as much of it as its room takes.
    void fitTitle();
    // The control with this number while the window is open, or nullptr.
    QWidget* control(int id) const;
    void close();

    std::unique_ptr<Window> window;
    std::string title;  // whole, where the title bar may show less
    std::map<int, QWidget*> controls;
    std::map<int, std::unique_ptr<CSpinButtonCtrl>> spinners;
    std::vector<QButtonGroup*> radioGroups;
    std::vector<SystemMenuItem> systemMenu;
};

// The Qt window of an open CDialog; it hands the standard commands back to
// the dialog object.
class CDialog::Impl::Window final : public QDialog {
public:
    Window(CDialog& owner, QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_owner(owner) {}

    void reject() override { m_owner.OnCancel(); }
    void accept() override { m_owner.OnOK(); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            showToolTip(static_cast<QHelpEvent*>(event));
            return true;
        }
        // The window manager gives the frame, and so the title bar's width,
        // once it has taken the window, which moves it.
        if (event->type() == QEvent::Show || event->type() == QEvent::Move)
            m_owner.m_impl->fitTitle();
        return QDialog::event(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // A window manager may draw a close box on any window, whatever the
        // template asks for: it does what Escape does.
        event->ignore();
        m_owner.OnCancel();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier) {
            m_owner.m_impl->showSystemMenu(m_owner, mapToGlobal(QPoint(0, 0)));
            return;
        }
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
            openContextMenuFromKeyboard();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        m_owner.m_impl->showSystemMenu(m_owner, event->globalPos());
    }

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
        for (GroupFrame* box : findChildren<GroupFrame*>(Qt::FindDirectChildrenOnly)) {
            if (box->showTitleToolTip(box->mapFromParent(help->pos()), help->globalPos()))
                return;
        }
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
    : m_template(findDialogTemplate(templateId)), m_pParentWnd(parent), m_impl(std::make_unique<Impl>())
{}

CDialog::~CDialog()
{
    if (m_impl->window)
        removeOpenDialog(*this);
}

QWidget* CDialog::GetSafeHwnd() const
{
    return m_impl->window.get();
}

int CDialog::DoModal()
{
    if (m_template == nullptr || m_impl->window)
        return -1;
    QWidget* owner = m_pParentWnd && m_pParentWnd->IsOpen() ? m_pParentWnd->GetSafeHwnd()
                     : innermostOpenDialog()                ? innermostOpenDialog()->GetSafeHwnd()
                                                            : nullptr;
    m_impl->build(*this, owner);
    m_bEnded = false;
    m_nResult = IDCANCEL;
    pushOpenDialog(*this);
    if (OnInitDialog()) {
        for (const ControlTemplate& control : m_template->controls) {
            QWidget* widget = control.id > 0 ? GetDlgItem(control.id) : nullptr;
            if (widget && isTabStop(control) && widget->isEnabled()) {
                widget->setFocus();
                break;
            }
        }
    }
    if (!m_bEnded) {
        Impl::Window& window = *m_impl->window;
        if ((m_template->style & DialogForeground) && QGuiApplication::platformName() != "offscreen") {
            window.raise();
            window.activateWindow();
        }
        QTimer::singleShot(0, &window, [this] {
            if (!m_bEnded)
                runDialogShownHook(*this);
        });
        const ModalCursorScope arrow;
        window.exec();
    }
    removeOpenDialog(*this);
    m_impl->close();
    return m_nResult;
}

void CDialog::Impl::build(CDialog& dialog, QWidget* owner)
{
    const DialogTemplate& layout = *dialog.m_template;
    window = std::make_unique<Window>(dialog, owner, windowFlagsOf(layout));
    window->setModal(true);
    title = layout.caption;
    window->setWindowTitle(toQt(layout.caption));
    QFont font(toQt(layout.fontName), layout.fontPointSize);
    window->setFont(font);
    const DialogBaseUnits units = baseUnitsOf(window->font());
    const PixelRect size = mapDialogRect(0, 0, layout.cx, layout.cy, units);
    window->setFixedSize(size.width, size.height);
    createControls(dialog, units);
}

void CDialog::Impl::createControls(CDialog& dialog, DialogBaseUnits units)
{
    QWidget* previous = nullptr;
    QWidget* lastTabStop = nullptr;
    for (const ControlTemplate& control : dialog.m_template->controls) {
        QWidget* widget = createControl(control, window.get(), units);
        widget->setProperty("controlId", control.id);
        if (control.id > 0)
            controls[control.id] = widget;
        if (auto* spinner = qobject_cast<SpinButtonWidget*>(widget)) {
            if ((control.style & StyleAutoBuddy) != 0)
                spinner->SetBuddy(qobject_cast<QLineEdit*>(previous));
            if (control.id > 0)
                spinners[control.id] = std::make_unique<CSpinButtonCtrl>(spinner);
        }
        if (qobject_cast<QAbstractButton*>(widget))
            connectButton(dialog, control.id, widget);
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (lastTabStop)
                QWidget::setTabOrder(lastTabStop, widget);
            lastTabStop = widget;
        }
        previous = widget;
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        box->lower();
    buildRadioGroups(*dialog.m_template);
}

void CDialog::Impl::connectButton(CDialog& dialog, int id, QWidget* widget)
{
    QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, window.get(),
                     [&dialog, id] { dialog.onCommand(id); });
}

void CDialog::Impl::buildRadioGroups(const DialogTemplate& layout)
{
    std::vector<QAbstractButton*> group;
    const auto closeGroup = [&] {
        if (!group.empty())
            radioGroups.push_back(makeRadioGroup(group, window.get()));
        group.clear();
    };
    for (const ControlTemplate& control : layout.controls) {
        if ((control.style & StyleGroup) != 0)
            closeGroup();
        if (control.kind == ControlKind::AutoRadioButton)
            group.push_back(static_cast<QAbstractButton*>(this->control(control.id)));
    }
    closeGroup();
}

void CDialog::Impl::showSystemMenu(CDialog& dialog, const QPoint& globalPos)
{
    if (!dialog.HasSystemMenu() || !window)
        return;
    QMenu menu(window.get());
    menu.addAction(QStringLiteral("Close"), window.get(), [&dialog] { dialog.OnCancel(); });
    for (const SystemMenuItem& item : systemMenu) {
        if (item.command == 0)
            menu.addSeparator();
        else
            menu.addAction(toQt(item.text), window.get(),
                           [&dialog, command = item.command] { dialog.SysCommand(command); });
    }
    menu.exec(globalPos);
}

void CDialog::Impl::fitTitle()
{
    if (!window)
        return;
    const QFontMetrics metrics(titleFontOf(*window));
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    window->setWindowTitle(titleForRoom(toQt(title), metrics, titleRoom(window->width(), frame, metrics)));
}

QWidget* CDialog::Impl::control(int id) const
{
    const auto found = controls.find(id);
    return found == controls.end() ? nullptr : found->second;
}

void CDialog::Impl::close()
{
    controls.clear();
    spinners.clear();
    radioGroups.clear();
    window.reset();
}

void CDialog::EndDialog(int result)
{
    m_nResult = result;
    m_bEnded = true;
    if (m_impl->window)
        m_impl->window->done(result);
}

QWidget* CDialog::GetDlgItem(int id) const
{
    return m_impl->control(id);
}

CSpinButtonCtrl* CDialog::GetSpinButton(int id) const
{
    const auto found = m_impl->spinners.find(id);
    return found == m_impl->spinners.end() ? nullptr : found->second.get();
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
    if (!m_impl->window || m_impl->window->focusWidget() == nullptr)
        return 0;
    return m_impl->window->focusWidget()->property("controlId").toInt();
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
    if (!m_impl->window)
        return;
    m_impl->title = title;
    m_impl->fitTitle();
}

std::string CDialog::GetWindowText() const
{
    return m_impl->window ? m_impl->title : std::string();
}

void CDialog::SetIcon(const Icon& icon, bool)
{
    // Qt keeps one icon with all its sizes for the caption, the task bar and
    // the minimised window alike.
    if (m_impl->window)
        m_impl->window->setWindowIcon(icon);
}

void CDialog::Invalidate()
{
    if (m_impl->window)
        m_impl->window->update();
}

// Qt paints a window from its own buffer after all the changes of an event,
// which shows no step between them.
void CDialog::ChangeControlsTogether(const std::function<void()>& change)
{
    change();
}

void CDialog::AppendSystemMenuSeparator()
{
    m_impl->systemMenu.push_back({0, {}});
}

void CDialog::AppendSystemMenuItem(int command, std::string_view text)
{
    m_impl->systemMenu.push_back({command, std::string(text)});
}

void CDialog::OnSysCommand(int, long) {}

std::string CDialog::WholeTextWhereShortened(int id) const
{
    QWidget* widget = GetDlgItem(id);
    if (const auto* label = dynamic_cast<EllipsisLabel*>(widget); label && label->shownText() != label->text())
        return fromQt(label->text());
    if (const auto* box = dynamic_cast<GroupFrame*>(widget); box && box->shownTitle() != box->title())
        return fromQt(box->title());
    return {};
}

std::string windowTitle(WindowHandle window)
{
    return window ? fromQt(window->windowTitle()) : std::string();
}

}  // namespace tk
