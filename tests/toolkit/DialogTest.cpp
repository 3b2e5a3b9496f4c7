/*
 * Opens real dialogs from numbered templates and checks control access, layout, radio groups,
 * keyboard, tooltips, system menu, ownership and the ways a dialog ends. A test queues steps in a
 * DialogScript and then calls DoModal; a step runs while its dialog is open and normally ends it.
 * Small CDialog subclasses record clicks and menu commands or supply tooltip numbers, and the
 * tests compare what was recorded after DoModal returns. One test needs no dialog: it checks how
 * much of a window title fits beside the title bar's icon and buttons.
 */
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/resources/StringTable.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/DialogUnits.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/ToolTipWidth.h"
#include "platform/toolkit/qt/WindowTitle.h"
#include "platform/toolkit/qt/WrappedToolTip.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tk::testing::click;

// The Advanced template has every kind of control: buttons, 31 checkboxes,
// three radio groups, edits with spinners, group boxes and statics.
class AdvancedLike : public tk::CDialog {
public:
    AdvancedLike() : CDialog(res::IDD_ADVANCED) { EnableToolTips(); }
    std::vector<int> clicks;
    void listenTo(int id)
    {
        // The number is captured by value, but the list is reached through this, so the dialog
        // object must outlive its handlers. Repeated clicks are appended in the order they happen.
        OnClicked(id, [this, id] { clicks.push_back(id); });
    }

protected:
    int OnToolTipNeedText(int id) override
    {
        // Control numbers map to string numbers by a fixed offset: 1009 gives 109, 1038 gives 138
        // and 1039 gives 139. Returning 0 means that the control has no tooltip.
        if (id >= 1009 && id <= 1039)
            return id - 900;
        return id == 1060 ? 145 : 0;
    }
};

TEST(Dialog, ControlsAreAddressedByNumberAndTabInTemplateOrder)
{
    tk::testing::DialogScript script;
    tk::CDialog dialog(res::IDD_CONVERTOR);
    script.then([](tk::CDialog& open) {
        EXPECT_EQ(open.GetWindowText(), "Kestrane Convertor");
        EXPECT_EQ(open.GetDlgItemText(1006), "Convert");
        EXPECT_FALSE(open.IsWindowEnabled(1006));
        EXPECT_FALSE(open.IsWindowEnabled(1008));
        EXPECT_TRUE(open.IsWindowEnabled(1003));
        EXPECT_EQ(open.GetDlgItem(4242), nullptr);

        // The read-only edits are no Tab stops; disabled buttons are skipped.
        std::vector<int> order;
        // Follows Qt's focus chain from Cancel and notes four stops. The chain is a ring, so the
        // fourth stop being 2 again proves that nothing else takes Tab.
        QWidget* widget = open.GetDlgItem(2);
        for (int i = 0; i < 4; ++i) {
            order.push_back(widget->property("controlId").toInt());
            // Steps on before testing, otherwise the control just noted would be found again at
            // once.
            do
                widget = widget->nextInFocusChain();
            while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled());
        }
        EXPECT_EQ(order, (std::vector<int>{2, 1003, 1004, 2}));

        open.SetDlgItemText(1002, "room.ase");
        EXPECT_EQ(open.GetDlgItemText(1002), "room.ase");
        // Control 1008 started disabled, and a disabled control cannot take the focus, so it is
        // enabled first.
        open.EnableWindow(1008);
        open.GotoDlgCtrl(1008);
        EXPECT_EQ(open.getFocusId(), 1008);
        open.EndDialog(77);
    });
    // The number given to EndDialog comes back unchanged, even one that belongs to no button.
    // Afterwards the controls can no longer be reached.
    EXPECT_EQ(dialog.DoModal(), 77);
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(dialog.GetDlgItem(1002), nullptr);
}

TEST(Dialog, WindowAndControlsArePlacedInDialogUnitsOfItsFont)
{
    tk::testing::DialogScript script;
    tk::CDialog dialog(res::IDD_RESULTS);
    script.then([](tk::CDialog& open) {
        // The font must be the dialog's own, because dialog units scale with it; metrics of
        // another font would give other pixel sizes.
        const QFontMetrics metrics(open.GetSafeHwnd()->font());
        // The width passed in is that of all 52 letters in one string, not that of a single
        // character.
        const tk::DialogBaseUnits units = tk::baseUnitsFromFont(
            metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), metrics.height());
        ASSERT_GT(units.cx, 0);
        // 152 x 86 units; OK at 20, 65, 50, 14.
        EXPECT_EQ(open.GetSafeHwnd()->size(), QSize(tk::mulDiv(152, units.cx, 4), tk::mulDiv(86, units.cy, 8)));
        const tk::PixelRect ok = tk::mapDialogRect(20, 65, 50, 14, units);
        EXPECT_EQ(open.GetDlgItem(tk::IDOK)->geometry(), QRect(ok.x, ok.y, ok.width, ok.height));
        open.EndDialog(tk::IDOK);
    });
    dialog.DoModal();
}

TEST(Dialog, AMissingTemplateFailsAndAClosedDialogIgnoresControlCalls)
{
    tk::CDialog missing(999);
    // The failure value -1 differs from the results of OK and Cancel, so a caller can tell a
    // dialog that never opened from a cancelled one.
    EXPECT_EQ(missing.DoModal(), -1);
    tk::CDialog closed(res::IDD_RESULTS);
    // Before DoModal there are no controls: setters do nothing, text getters give an empty string,
    // and the enabled state and UpdateData give false.
    closed.SetDlgItemText(1040, "x");
    closed.CheckDlgButton(1, true);
    closed.EnableWindow(1, false);
    closed.SetWindowText("x");
    EXPECT_EQ(closed.GetDlgItemText(1040), "");
    EXPECT_FALSE(closed.IsWindowEnabled(1));
    EXPECT_EQ(closed.GetWindowText(), "");
    EXPECT_FALSE(closed.UpdateData(true));
}

TEST(Dialog, RadioButtonsFormOneGroupPerGroupStart)
{
    tk::testing::DialogScript script;
    AdvancedLike dialog;
    dialog.listenTo(1057);
    script.then([&](tk::CDialog& open) {
        // Nothing is ticked until the program or the user ticks something.
        for (int id : {1055, 1056, 1057, 1058, 1059, 1088, 1089})
            EXPECT_FALSE(open.IsDlgButtonChecked(id)) << id;

        // The arguments are the first button of the group, the last one, and the one to tick.
        open.CheckRadioButton(1055, 1056, 1056);
        open.CheckRadioButton(1088, 1089, 1088);
        click(open, 1058);
        click(open, 1057);  // the handler runs after the tick has moved
        EXPECT_TRUE(open.IsDlgButtonChecked(1057));
        EXPECT_FALSE(open.IsDlgButtonChecked(1058));
        // The other groups are untouched.
        EXPECT_TRUE(open.IsDlgButtonChecked(1056));
        EXPECT_TRUE(open.IsDlgButtonChecked(1088));

        // A program may clear every button of a group.
        open.CheckDlgButton(1057, false);
        for (int id : {1057, 1058, 1059})
            EXPECT_FALSE(open.IsDlgButtonChecked(id)) << id;

        // Automatic checkboxes toggle on a click.
        click(open, 1009);
        EXPECT_TRUE(open.IsDlgButtonChecked(1009));
        click(open, 1009);
        EXPECT_FALSE(open.IsDlgButtonChecked(1009));
        open.EndDialog(tk::IDCANCEL);
    });
    dialog.DoModal();
    // Only 1057 is listened to, so the click on 1058 leaves no trace. Clearing 1057 from the
    // program adds no second entry either: it is not a click.
    EXPECT_EQ(dialog.clicks, std::vector<int>{1057});
}

// Sends a key with modifiers to whatever control has the focus.
void pressOnFocus(tk::CDialog& dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = dialog.GetSafeHwnd()->focusWidget();
    // The assertion leaves only this helper; the calling step carries on and reports its own
    // failures.
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // sendEvent delivers the key before it returns, so the caller can check the focus and the
    // ticks on its next line. The event stays owned here and may live on the stack.
    QApplication::sendEvent(focus, &press);
}

TEST(Dialog, TabEntersARadioGroupAtItsTickedButton)
{
    // The cases enter all three groups, forwards and backwards, and tick the first, middle or last
    // button, so that neither a fixed entry button nor the nearest one would pass them all.
    struct Case {
        int ticked;  // the button ticked in its group
        int from;    // the focused control before the key
        int key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    } cases[] = {
        {1056, 1039, Qt::Key_Tab, Qt::NoModifier, 1056},
        {1055, 1039, Qt::Key_Tab, Qt::NoModifier, 1055},
        {1059, 1056, Qt::Key_Tab, Qt::NoModifier, 1059},
        {1058, 1060, Qt::Key_Backtab, Qt::ShiftModifier, 1058},
        {1089, 1061, Qt::Key_Tab, Qt::NoModifier, 1089},
        {1089, 1, Qt::Key_Backtab, Qt::ShiftModifier, 1089},  // backwards round the end
    };
    for (const Case& c : cases) {
        tk::testing::DialogScript script;
        AdvancedLike dialog;
        script.then([&](tk::CDialog& open) {
            open.CheckRadioButton(1055, 1056, 1056);
            open.CheckRadioButton(1057, 1059, 1057);
            open.CheckRadioButton(1088, 1089, 1088);
            // Finds the bounds of the group that holds the ticked button: 1058 is above 1056 but
            // not above 1059, so its group runs from 1057 to 1059.
            const int first = c.ticked <= 1056 ? 1055 : c.ticked <= 1059 ? 1057 : 1088;
            const int last = c.ticked <= 1056 ? 1056 : c.ticked <= 1059 ? 1059 : 1089;
            // The focus has been in the group before, on another button.
            open.GotoDlgCtrl(first == c.ticked ? last : first);
            // Ticks again after the visit, so that the ticked button and the one focused last
            // differ. With 1056 ticked, the focus was on 1055, and a group that went back to its
            // last focus would fail.
            open.CheckRadioButton(first, last, c.ticked);
            open.GotoDlgCtrl(c.from);
            pressOnFocus(open, c.key, c.modifiers);
            EXPECT_EQ(open.getFocusId(), c.expected) << "from " << c.from << " with " << c.ticked << " ticked";
            open.EndDialog(tk::IDCANCEL);
        });
        dialog.DoModal();
    }
}

TEST(Dialog, ArrowsMoveTheTickWithinARadioGroupAndWrap)
{
    // The keys Down and Right move forwards, Up and Left backwards. Moving up from 1057 has to end
    // at 1059, not at 1056, which belongs to the group before.
    struct Case {
        int from;
        int key;
        int expected;
    } cases[] = {
        {1057, Qt::Key_Down, 1058}, {1058, Qt::Key_Right, 1059},
        {1059, Qt::Key_Down, 1057},  // wraps to the group's first button
        {1057, Qt::Key_Up, 1059},   {1056, Qt::Key_Left, 1055},
        {1088, Qt::Key_Down, 1089},
    };
    for (const Case& c : cases) {
        tk::testing::DialogScript script;
        AdvancedLike dialog;
        // Listens only to the button the key should reach, so the click that sets up the starting
        // button is not recorded.
        dialog.listenTo(c.expected);
        script.then([&](tk::CDialog& open) {
            click(open, c.from);
            open.GotoDlgCtrl(c.from);
            pressOnFocus(open, c.key);
            EXPECT_EQ(open.getFocusId(), c.expected) << c.from;
            EXPECT_TRUE(open.IsDlgButtonChecked(c.expected)) << c.from;
            EXPECT_FALSE(open.IsDlgButtonChecked(c.from)) << c.from;
            open.EndDialog(tk::IDCANCEL);
        });
        dialog.DoModal();
        // The move is a click: the new button's handler ran.
        EXPECT_EQ(dialog.clicks, std::vector<int>{c.expected}) << c.from;
    }
}

TEST(Dialog, ArrowsSkipADisabledButtonOfTheGroup)
{
    tk::testing::DialogScript script;
    AdvancedLike dialog;
    script.then([&](tk::CDialog& open) {
        click(open, 1057);
        open.GotoDlgCtrl(1057);
        // With 1058 disabled, Down from 1057 must go on to 1059 instead of stopping or ticking a
        // button that cannot be used.
        open.EnableWindow(1058, false);
        pressOnFocus(open, Qt::Key_Down);
        EXPECT_EQ(open.getFocusId(), 1059);
        EXPECT_TRUE(open.IsDlgButtonChecked(1059));
        open.EndDialog(tk::IDCANCEL);
    });
    dialog.DoModal();
}

TEST(Dialog, ShiftF10OpensTheMenuTheMenuKeyOpens)
{
    tk::testing::DialogScript script;
    std::vector<int> commands;
    class WithMenu : public tk::CDialog {
    public:
        explicit WithMenu(std::vector<int>& commands) : CDialog(res::IDD_CONVERTOR), m_commands(commands) {}

    protected:
        void OnSysCommand(int command, long) override { m_commands.push_back(command); }

    private:
        // Refers to the test's own list, which is declared before the dialog and therefore
        // outlives it.
        std::vector<int>& m_commands;
    } dialog(commands);
    dialog.appendSystemMenuSeparator();
    dialog.appendSystemMenuItem(16, "About");
    std::vector<std::string> entries;
    script.then([&](tk::CDialog& open) {
        // The timer has to be set before the key is sent: the open menu holds up that call in an
        // event loop of its own, and this step runs from there. Closing the menu at the end lets
        // the test go on.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            menu->actions().back()->trigger();
            menu->close();
        });
        open.GotoDlgCtrl(1003);
        pressOnFocus(open, Qt::Key_F10, Qt::ShiftModifier);
        open.EndDialog(tk::IDCANCEL);
    });
    dialog.DoModal();
    // Only the separator and "About" were appended; "Close" is there from the start and stays
    // first.
    EXPECT_EQ(entries, (std::vector<std::string>{"Close", "-", "About"}));
    // Triggering the last entry delivers the number it was appended with.
    EXPECT_EQ(commands, std::vector<int>{16});
}

TEST(Dialog, TooltipsAskTheDialogAlsoForDisabledControls)
{
    tk::testing::DialogScript script;
    AdvancedLike dialog;
    script.then([&](tk::CDialog& open) {
        // Number 1038 leads to string 138. The two controls after it get 0 from OnToolTipNeedText
        // and so an empty text.
        EXPECT_EQ(open.toolTipText(1038), "Combination of these flags : PF_Masked | PF_Translucent | "
                                          "PF_Invisible | PF_Modulated");
        EXPECT_EQ(open.toolTipText(1089), "");
        EXPECT_EQ(open.toolTipText(1), "");

        // A help event over a control without text shows nothing; one that
        // reaches a disabled control is answered with that control's text.
        QWidget* reset = open.GetDlgItem(1089);
        QHelpEvent none(QEvent::ToolTip, QPoint(2, 2), reset->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(reset, &none);
        // Checked before the second help event, since QToolTip keeps one state for the whole
        // application and a tooltip left showing would make the later check pass by itself.
        EXPECT_FALSE(QToolTip::isVisible());

        open.EnableWindow(1060, false);
        QWidget* edit = open.GetDlgItem(1060);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(edit, &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().toStdString(), "Height of texture in pixels");
        open.EndDialog(tk::IDCANCEL);
    });
    dialog.DoModal();
}

// The "Accept files from other exporters" tooltip on every control.
class LongToolTips : public tk::CDialog {
public:
    LongToolTips() : CDialog(res::IDD_ADVANCED) { EnableToolTips(); }

protected:
    // Ignores the control number, so any control can be hovered to get the long text.
    int OnToolTipNeedText(int) override { return 147; }
};

TEST(Dialog, ALongTooltipWrapsAtTheToolTipWidthAndAShortOneStaysAsItIs)
{
    tk::testing::DialogScript script;
    LongToolTips dialog;
    script.then([](tk::CDialog& open) {
        const std::string text(res::loadString(147));
        EXPECT_EQ(tk::testing::hoverToolTip(open, res::IDC_LENIENT), text);
        QWidget* label = nullptr;
        // Qt shows a tooltip in a top-level label of its own, which can be found only by its
        // object name. Hidden labels are passed over because an earlier tooltip may still exist.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "qtooltip_label" && widget->isVisible())
                label = widget;
        ASSERT_NE(label, nullptr);
        // Qt's own wrapping, where the screen is too narrow for one line,
        // gives another width.
        EXPECT_GE(label->width(), tk::TOOL_TIP_WIDTH_AT_96_DPI);
        EXPECT_LE(label->width(), tk::TOOL_TIP_WIDTH_AT_96_DPI + 16);
        // More than two lines high, so the text really was broken and not merely cut off at the
        // width.
        EXPECT_GT(label->height(), 2 * label->fontMetrics().height());
        EXPECT_EQ(tk::wrappedToolTip("Height of texture in pixels"), "Height of texture in pixels");
        open.EndDialog(tk::IDCANCEL);
    });
    dialog.DoModal();
}

TEST(Dialog, TooltipsAreOffUntilSwitchedOn)
{
    AdvancedLike dialog;
    // Undoes what the constructor switched on. The text can be asked for without opening the
    // dialog, so this test needs no script.
    dialog.EnableToolTips(false);
    EXPECT_EQ(dialog.toolTipText(1009), "");
    dialog.EnableToolTips();
    EXPECT_EQ(dialog.toolTipText(1009), "Polygon is invisible");
}

TEST(Dialog, OkCancelEscapeAndCloseBoxEndTheDialog)
{
    // Escape is sent to a checkbox and Enter to an edit, so these keys must act on the dialog from
    // a control that is not itself a button for OK or Cancel.
    struct Case {
        const char* how;
        std::function<void(tk::CDialog&)> act;
        int result;
    } cases[] = {
        {"OK button", [](tk::CDialog& d) { click(d, tk::IDOK); }, tk::IDOK},
        {"Cancel button", [](tk::CDialog& d) { click(d, tk::IDCANCEL); }, tk::IDCANCEL},
        {"Escape", [](tk::CDialog& d) { tk::testing::pressKey(d, 1009, Qt::Key_Escape); }, tk::IDCANCEL},
        {"Enter", [](tk::CDialog& d) { tk::testing::pressKey(d, 1060, Qt::Key_Return); }, tk::IDOK},
        {"close box", [](tk::CDialog& d) { d.GetSafeHwnd()->close(); }, tk::IDCANCEL},
    };
    for (const Case& c : cases) {
        tk::testing::DialogScript script;
        AdvancedLike dialog;
        script.then([&](tk::CDialog& open) {
            c.act(open);
            // If the action failed to close the dialog, this ends it with -5, a result no case
            // expects, so the test fails with the name of the case.
            if (open.isOpen())
                open.EndDialog(-5);
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.how;
    }
}

TEST(Dialog, DefaultButtonFollowsTheTemplate)
{
    tk::testing::DialogScript script;
    tk::CDialog dialog(res::IDD_RESULTS);
    script.then([](tk::CDialog& open) {
        EXPECT_TRUE(qobject_cast<QPushButton*>(open.GetDlgItem(tk::IDOK))->isDefault());
        // The window flags come from the template too: this one stays on top and has neither a
        // close box nor a system menu.
        EXPECT_TRUE(open.GetSafeHwnd()->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(open.GetSafeHwnd()->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(open.hasSystemMenu());
        open.EndDialog(tk::IDOK);
    });
    dialog.DoModal();
}

// A dialog that closes itself during initialisation never shows.
class ClosesAtOnce : public tk::CDialog {
public:
    ClosesAtOnce() : CDialog(res::IDD_ABOUTBOX) {}

protected:
    bool OnInitDialog() override
    {
        // Runs inside DoModal before the window is shown, so DoModal has to notice the result and
        // return 9 without starting its loop.
        EndDialog(9);
        return false;
    }
};

TEST(Dialog, EndingDuringInitialisationReturnsAtOnce)
{
    tk::testing::DialogScript script;
    ClosesAtOnce dialog;
    EXPECT_EQ(dialog.DoModal(), 9);
    // The script has no step queued, so a dialog that did show would be counted as unexpected.
    EXPECT_EQ(script.unexpectedDialogs(), 0);
}

TEST(Dialog, AScriptCancelsDialogsNobodyWouldClose)
{
    tk::testing::DialogScript script;
    tk::CDialog forgotten(res::IDD_RESULTS);
    // The empty step leaves the first dialog open, which counts as left open. The second run finds
    // no step at all, which counts as unexpected. Both are cancelled, so a faulty test ends
    // instead of hanging.
    script.then([](tk::CDialog&) {});
    EXPECT_EQ(forgotten.DoModal(), tk::IDCANCEL);
    EXPECT_EQ(forgotten.DoModal(), tk::IDCANCEL);
    EXPECT_EQ(script.dialogsLeftOpen(), 1);
    EXPECT_EQ(script.unexpectedDialogs(), 1);
}

TEST(Dialog, ADialogOpenedFromAnotherIsOwnedByIt)
{
    tk::testing::DialogScript script;
    tk::testing::ScriptedPrompts prompts;
    tk::CDialog outer(res::IDD_CONVERTOR);
    tk::CDialog inner(res::IDD_RESULTS);
    script.then([&](tk::CDialog& open) {
        // This nested DoModal uses up the second step while the first is still running, so the
        // steps are queued in the order in which the dialogs open.
        EXPECT_EQ(inner.DoModal(), tk::IDOK);
        tk::MessageBox(nullptr, "no owner", "A", tk::MB_OK);
        open.EndDialog(tk::IDCANCEL);
    });
    script.then([&](tk::CDialog& open) {
        EXPECT_EQ(open.GetSafeHwnd()->parentWidget(), outer.GetSafeHwnd());
        EXPECT_EQ(tk::innermostOpenDialog(), &inner);
        tk::MessageBox(open.GetSafeHwnd(), "owned", "B", tk::MB_OKCANCEL);
        click(open, tk::IDOK);
    });
    outer.DoModal();
    EXPECT_EQ(tk::innermostOpenDialog(), nullptr);
    ASSERT_EQ(prompts.boxes().size(), 2u);
    // The box of the inner dialog comes first, because the outer step shows its own only after the
    // inner DoModal has returned.
    EXPECT_EQ(prompts.boxes()[0].ownerTitle, "Results");
    EXPECT_EQ(prompts.boxes()[0].type, tk::MB_OKCANCEL);
    // A null owner stays null: the box is not attached to the outer dialog, although that is still
    // open.
    EXPECT_FALSE(prompts.boxes()[1].hasOwner);
}

// A system-menu item reaches OnSysCommand with its command number.
class WithMenu : public tk::CDialog {
public:
    WithMenu() : CDialog(res::IDD_ABOUTBOX) {}
    std::vector<int> commands;

protected:
    void OnSysCommand(int command, long) override { commands.push_back(command); }
};

TEST(Dialog, SystemMenuItemsSendTheirCommand)
{
    tk::testing::DialogScript script;
    WithMenu dialog;
    dialog.appendSystemMenuSeparator();
    dialog.appendSystemMenuItem(16, "About");
    script.then([&](tk::CDialog& open) {
        EXPECT_TRUE(open.hasSystemMenu());
        // Sends the command straight to the dialog without opening a menu, so this checks the
        // delivery alone.
        open.sysCommand(16);
        open.EndDialog(tk::IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.commands, std::vector<int>{16});
}

// The title bar that a window manager draws is measured once it is there:
// a name that fits beside its icon and buttons keeps its ".pcx", where the
// estimate made before (or without a window manager) would have dropped it.
TEST(WindowTitle, TheRoomIsMeasuredFromTheTitleBarTheWindowManagerGives)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int width = 30 * metrics.averageCharWidth();
    const int bar = metrics.height() * 3 / 2;  // a title bar a line and a half high
    const QMargins framed(1, bar, 1, 1);
    const int measured = tk::titleRoom(width, framed, metrics);
    // The side margins add 1 + 1 pixels, and the icon and buttons each take a square as high as
    // the bar. With a line height of 16 and an average character width of 8, that is 240 + 2 - 4 *
    // 24 = 146.
    EXPECT_EQ(measured, width + 2 - 4 * bar);  // the window icon and three buttons
    // Frame margins lower than a line are no title bar.
    const int estimated = tk::titleRoom(width, QMargins(2, 2, 2, 2), metrics);
    // A top margin of 2 is lower than a line of text, so the margins are ignored and the estimate
    // is used.
    EXPECT_EQ(estimated, width - tk::titleBarFurniture(metrics));
    // The rest depends on this gap: without it no title could fit the measured room and yet be too
    // wide for the estimated one.
    ASSERT_GT(measured, estimated);

    // A name as wide as the room measured: whole there, without ".pcx" in
    // the estimate's.
    QString name = QStringLiteral("stone_floor");
    // Tests the name with one more underscore before adding it, so the loop stops at the longest
    // name that still fits together with its ".pcx".
    while (metrics.horizontalAdvance(name + QStringLiteral("_.pcx")) <= measured)
        name += QLatin1Char('_');
    const QString title = name + QStringLiteral(".pcx");
    ASSERT_GT(metrics.horizontalAdvance(title), estimated);
    EXPECT_EQ(tk::titleForRoom(title, metrics, measured), title);
    EXPECT_EQ(tk::titleForRoom(title, metrics, estimated), name);
}

// On a screen too small for a dialog (the Advanced one at twice the size,
// as a second run of this test has it) the window keeps inside the screen
// beside its frame and scrolls: each control focused comes into view, OK and
// Cancel at the bottom too. On a screen that holds it, it shows whole.
TEST(Dialog, ADialogLargerThanTheScreenScrollsEachFocusedControlIntoView)
{
    tk::testing::DialogScript script;
    tk::CDialog dialog(res::IDD_ADVANCED);
    script.then([&](tk::CDialog& open) {
        QWidget* window = open.GetSafeHwnd();
        const QRect available = window->screen()->availableGeometry();
        EXPECT_LE(window->width(), available.width());
        EXPECT_LE(window->height(), available.height());
        // The braces turn the two constants into int, because a braced list in a loop needs a
        // single element type.
        for (const int id : {int{tk::IDOK}, int{tk::IDCANCEL}, 1090, 1009}) {
            open.GotoDlgCtrl(id);
            QWidget* control = open.GetDlgItem(id);
            // The position is converted to window coordinates, since a control inside a scrolled
            // area has its own position relative to its parent.
            const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
            EXPECT_TRUE(window->rect().contains(shown)) << id;
            // Lying within the window is not enough, as the scrolling area may still clip the
            // control. The visible part must be the whole control.
            EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect()) << id;
        }
        open.EndDialog(tk::IDCANCEL);
    });
    dialog.DoModal();
    // Shows that the step really ran: had DoModal failed to open the dialog, none of the checks in
    // it would have been made.
    EXPECT_EQ(script.stepsLeft(), 0);
}

}  // namespace
