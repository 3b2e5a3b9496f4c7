#include "platform/toolkit/CDialog.h"

#include "platform/toolkit/CSpinButtonCtrl.h"
#include "platform/toolkit/Cursors.h"
#include "platform/toolkit/DataExchange.h"
#include "platform/toolkit/DialogTemplate.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/OpenDialogs.h"
#include "platform/toolkit/ProgramResources.h"
#include "platform/toolkit/WindowWatch.h"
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
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace tk {
namespace {

QString toQt(std::string_view text)
{
    // The length is passed along because a string_view need not end in a zero.
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string fromQt(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

Qt::WindowFlags windowFlagsOf(const DialogTemplate& dialog)
{
    // CustomizeWindowHint switches off Qt's default title bar buttons, so a close button appears
    // only with DialogSystemMenu.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog.style & DialogSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (dialog.style & DialogTopMost)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// The size a dialog of size whole is shown at on screen: whole where it fits
// beside the window manager's frame (its title bar about two lines of font
// high), else as much as fits, with room for the scroll bars that then
// reach the rest.
QSize shownSize(const QSize& whole, const QScreen* screen, const QFontMetrics& metrics, int scrollBar)
{
    if (screen == nullptr)
        return whole;
    const QSize room = screen->availableGeometry().size() - QSize(metrics.height(), 3 * metrics.height());
    if (whole.width() <= room.width() && whole.height() <= room.height())
        return whole;
    const bool scrollsAcross = whole.width() > room.width();
    const bool scrollsDown = whole.height() > room.height();
    return {qMin(whole.width() + (scrollsDown ? scrollBar : 0), room.width()),
            qMin(whole.height() + (scrollsAcross ? scrollBar : 0), room.height())};
}

// Qt paints a button that the mouse or the Space key clicks at once, before
// it tells of the click, so that what the click's handler changes would
// show a frame later: the radio buttons switched, the controls they govern
// not yet. While such an input is delivered the window's updates wait, and
// once it has been handled the button and all its handler changed are
// painted together.
class ClickShownWithItsHandling final : public QObject {
public:
    explicit ClickShownWithItsHandling(QWidget& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool mayClick = event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease;
        if (mayClick && m_window.updatesEnabled()) {
            m_window.setUpdatesEnabled(false);
            QMetaObject::invokeMethod(
                this, [this] { m_window.setUpdatesEnabled(true); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& m_window;
};

DialogBaseUnits baseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The width of all 52 letters together, not an average; baseUnitsFromFont expects the sum.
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
    // A surface of size whole inside the window, scrolling to what does not
    // show.
    QWidget* scrollingSurface(const QSize& whole);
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
    // What the controls lie on: the window, or inside a window too small for
    // them a surface that scrolls.
    QWidget* surface = nullptr;
    QScrollArea* scroller = nullptr;  // the window's, when the surface scrolls
    std::string title;                // whole, where the title bar may show less
    std::map<int, QWidget*> controls;
    std::map<int, std::unique_ptr<CSpinButtonCtrl>> spinners;
    std::vector<QButtonGroup*> radioGroups;
    QObject* clickShown = nullptr;  // owned by the window
    std::vector<SystemMenuItem> systemMenu;
};

// The Qt window of an open CDialog; it hands the standard commands back to
// the dialog object.
class CDialog::Impl::Window final : public QDialog {
public:
    Window(CDialog& owner, QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_owner(owner) {}

    // Qt calls reject for Escape. Neither override calls QDialog's own version, so the window
    // stays open unless the dialog object decides to end through EndDialog, which uses done()
    // instead.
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
        // A control that ignores the event lets Qt pass it on to its parents, up to
        // contextMenuEvent above, which shows the dialog's menu.
        QWidget* target = focusWidget() ? focusWidget() : this;
        const QPoint centre = target->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, centre, target->mapToGlobal(centre));
        QApplication::sendEvent(target, &menu);
    }

    void showToolTip(QHelpEvent* help)
    {
        QWidget* surface = m_owner.m_impl->surface;
        const QPoint at = surface->mapFrom(this, help->pos());
        for (GroupFrame* box : surface->findChildren<GroupFrame*>(Qt::FindDirectChildrenOnly)) {
            if (box->showTitleToolTip(box->mapFromParent(at), help->globalPos()))
                return;
        }
        QWidget* control = surface->childAt(at);
        while (control != nullptr && control->parentWidget() != surface)
            control = control->parentWidget();
        const int id = control ? control->property("controlId").toInt() : 0;
        const std::string text = id > 0 ? m_owner.toolTipText(id) : std::string();
        if (text.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), wrappedToolTip(toQt(text)), control);
    }

    CDialog& m_owner;
};

// The template is looked up here, not in DoModal, so the application object must exist before the
// dialog is constructed. Otherwise m_template stays null and DoModal returns -1.
CDialog::CDialog(int templateId, CDialog* parent)
    : m_template(findDialogTemplate(templateId)), m_pParentWnd(parent), m_impl(std::make_unique<Impl>())
{}

CDialog::~CDialog()
{
    // A window is still there only when the dialog is destroyed while open; the stack must not
    // keep a pointer to it.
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
    QWidget* owner = m_pParentWnd && m_pParentWnd->isOpen() ? m_pParentWnd->GetSafeHwnd()
                     : innermostOpenDialog()                ? innermostOpenDialog()->GetSafeHwnd()
                                                            : nullptr;
    m_impl->build(*this, owner);
    m_ended = false;
    m_result = IDCANCEL;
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
    if (!m_ended) {
        Impl::Window& window = *m_impl->window;
        if ((m_template->style & DialogForeground) && QGuiApplication::platformName() != "offscreen") {
            window.raise();
            window.activateWindow();
        }
        QTimer::singleShot(0, &window, [this] {
            if (!m_ended)
                tellDialogShown(*this);
        });
        const ModalCursorScope arrow;
        window.exec();
    }
    removeOpenDialog(*this);
    m_impl->close();
    return m_result;
}

void CDialog::Impl::build(CDialog& dialog, QWidget* owner)
{
    const DialogTemplate& layout = *dialog.m_template;
    window = std::make_unique<Window>(dialog, owner, windowFlagsOf(layout));
    window->setModal(true);
    clickShown = new ClickShownWithItsHandling(*window);
    title = layout.caption;
    window->setWindowTitle(toQt(layout.caption));
    QFont font(toQt(layout.fontName), layout.fontPointSize);
    window->setFont(font);
    const DialogBaseUnits units = baseUnitsOf(window->font());
    const PixelRect size = mapDialogRect(0, 0, layout.cx, layout.cy, units);
    const QSize whole(size.width, size.height);
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QSize shown = shownSize(whole, screen, QFontMetrics(window->font()),
                                  window->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    window->setFixedSize(shown);
    surface = shown == whole ? window.get() : scrollingSurface(whole);
    createControls(dialog, units);
}

QWidget* CDialog::Impl::scrollingSurface(const QSize& whole)
{
    scroller = new QScrollArea(window.get());
    scroller->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control, as without it.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setGeometry(window->rect());
    auto* content = new QWidget;
    content->setFixedSize(whole);
    scroller->setWidget(content);
    // Tab and the program bring a control into view as they focus it.
    QObject::connect(qApp, &QApplication::focusChanged, scroller, [area = scroller, content](QWidget*, QWidget* now) {
        if (now != nullptr && content->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    return content;
}

void CDialog::Impl::createControls(CDialog& dialog, DialogBaseUnits units)
{
    QWidget* previous = nullptr;
    QWidget* lastTabStop = nullptr;
    for (const ControlTemplate& control : dialog.m_template->controls) {
        QWidget* widget = createControl(control, surface, units);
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
    for (QGroupBox* box : surface->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        box->lower();
    buildRadioGroups(*dialog.m_template);
}

void CDialog::Impl::connectButton(CDialog& dialog, int id, QWidget* widget)
{
    QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, window.get(),
                     [&dialog, id] { dialog.onCommand(id); });
    widget->installEventFilter(clickShown);
}

// A control of whatever kind with StyleGroup ends the group before it. For radio A with the style,
// radio B, an edit field with the style and radio C, the edit field closes {A, B}, and the call
// after the loop closes {C}.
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
    if (!dialog.hasSystemMenu() || !window)
        return;
    QMenu menu(window.get());
    menu.addAction(QStringLiteral("Close"), window.get(), [&dialog] { dialog.OnCancel(); });
    for (const SystemMenuItem& item : systemMenu) {
        if (item.command == 0)
            menu.addSeparator();
        else
            menu.addAction(toQt(item.text), window.get(),
                           [&dialog, command = item.command] { dialog.sysCommand(command); });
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
    surface = nullptr;
    scroller = nullptr;
    controls.clear();
    spinners.clear();
    radioGroups.clear();
    clickShown = nullptr;
    window.reset();
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_impl->window)
        m_impl->window->done(result);
}

QWidget* CDialog::GetDlgItem(int id) const
{
    return m_impl->control(id);
}

CSpinButtonCtrl* CDialog::getSpinButton(int id) const
{
    const auto found = m_impl->spinners.find(id);
    return found == m_impl->spinners.end() ? nullptr : found->second.get();
}

void CDialog::SetDlgItemText(int id, std::string_view text)
{
    QWidget* widget = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(toQt(text));
        // setText leaves the cursor at the end; moving it back shows the start of a text too long
        // for the field.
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
    QWidget* widget = GetDlgItem(id);
    if (widget == nullptr)
        return;
    widget->setFocus(Qt::OtherFocusReason);
    // Focus changes tell only while the window is active.
    if (m_impl->scroller != nullptr)
        m_impl->scroller->ensureWidgetVisible(widget);
}

int CDialog::getFocusId() const
{
    if (!m_impl->window || m_impl->window->focusWidget() == nullptr)
        return 0;
    return m_impl->window->focusWidget()->property("controlId").toInt();
}

void CDialog::selectAllAndFocus(int id)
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
    // setChecked does not emit clicked, so no command reaches the dialog. With the group not
    // exclusive, ticking one button leaves the others as they are: a caller moving the tick clears
    // the old one itself.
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
void CDialog::changeControlsTogether(const std::function<void()>& change)
{
    change();
}

void CDialog::appendSystemMenuSeparator()
{
    m_impl->systemMenu.push_back({0, {}});
}

void CDialog::appendSystemMenuItem(int command, std::string_view text)
{
    m_impl->systemMenu.push_back({command, std::string(text)});
}

void CDialog::OnSysCommand(int, long) {}

std::string CDialog::wholeTextWhereShortened(int id) const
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
    // The title as shown, which SetWindowText may have shortened; GetWindowText returns it whole.
    return window ? fromQt(window->windowTitle()) : std::string();
}

}  // namespace tk
