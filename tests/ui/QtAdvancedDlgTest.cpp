// The Advanced dialog on Qt: what the screen shows of a change of many
// controls.
#include "dialogs/ui/CAdvancedDlg.h"
#include "platform/toolkit/MessageBox.h"
#include "tests/ui/AdvancedDlgChanges.h"
#include "tests/ui/DialogTestFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

ControlLook lookOf(const QWidget& control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    return {button != nullptr && button->isChecked(), control.isEnabled()};
}

// The look each watched control last painted, and what they showed
// together each time the window's picture was brought up to date (one
// frame each), in order.
class DrawnLooks : public QObject {
public:
    DrawnLooks(tk::CDialog& dialog, const std::vector<int>& ids) : m_window(dialog.GetSafeHwnd())
    {
        for (const int id : ids) {
            QWidget* control = dialog.GetDlgItem(id);
            m_ids[control] = id;
            m_drawn[id] = lookOf(*control);
        }
        QApplication::instance()->installEventFilter(this);
    }
    ~DrawnLooks() override { QApplication::instance()->removeEventFilter(this); }

    const ControlLooks& drawn() const { return m_drawn; }
    const std::vector<ControlLooks>& frames() const { return m_frames; }
    ControlLooks current() const
    {
        ControlLooks looks;
        for (const auto& [control, id] : m_ids)
            looks[id] = lookOf(*control);
        return looks;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each update paints what is due and then shows it: the looks before
        // one are those the one before it showed.
        if (event->type() == QEvent::UpdateRequest && watched == m_window)
            m_frames.push_back(m_drawn);
        if (event->type() == QEvent::Paint) {
            if (const auto found = m_ids.find(static_cast<QWidget*>(watched)); found != m_ids.end())
                m_drawn[found->second] = lookOf(*found->first);
        }
        return false;
    }

private:
    QWidget* m_window;
    std::map<QWidget*, int> m_ids;
    ControlLooks m_drawn;
    std::vector<ControlLooks> m_frames;
};

Qt::Key qtKey(tk::testing::Key key)
{
    return key == tk::testing::Key::Up ? Qt::Key_Up : Qt::Key_Down;
}

using QtAdvancedDlgTest = DialogTestFolder;

// Qt paints a button clicked with the mouse before it tells of the click:
// one frame showed the flag mode switched and none of the rows it governs,
// another a combination box ticked without its members.
TEST_F(QtAdvancedDlgTest, AModeSwitchOrACombinationIsShownAsOneChange)
{
    script.then([](tk::CDialog& open) {
        QWidget* window = open.GetSafeHwnd();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (const ControlsChange& change : advancedDialogChanges()) {
            open.GotoDlgCtrl(change.focusedId);
            window->repaint();
            const DrawnLooks looks(open, change.watched);
            const ControlLooks before = looks.current();
            if (change.key)
                QTest::keyClick(open.GetDlgItem(change.focusedId), qtKey(*change.key));
            else
                QTest::mouseClick(open.GetDlgItem(change.clickedId), Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_TRUE(open.IsDlgButtonChecked(change.tickedId)) << change.what;
            expectShownAsOneChange(change, before, looks.current(), looks.drawn(), looks.frames());
        }
        open.EndDialog(tk::IDCANCEL);
    });
    CAdvancedDlg dialog;
    dialog.runModal();
    expectScriptPlayed();
}

}  // namespace
