#pragma once

#include "core/base/InnerFailure.h"
#include "platform/toolkit/NativeHandles.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

class CDataExchange;
class CSpinButtonCtrl;
struct DialogTemplate;

// A modal dialog built from a dialog template and addressed by control
// numbers. The object outlives its window: DoModal creates the window from
// the template, runs it and destroys it again, so fields of a derived class
// persist between openings while the controls exist only during one.
//
// Control 1 is OK and control 2 Cancel; Enter presses the default button,
// Escape and the close box cancel. Calls that address controls do nothing
// while the dialog is not open.
class CDialog {
public:
    // Precondition: templateId names a template of the program's resources
    // (ProgramResources.h); parent, when
    // given, outlives this object. Without a parent the innermost open dialog
    // owns the window, and without one the window has no owner.
    explicit CDialog(int templateId, CDialog* parent = nullptr);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Creates, runs and destroys the window; returns the EndDialog result,
    // or -1 when the template does not exist.
    int DoModal();
    // Closes the open dialog with this result. Precondition: it is open.
    void EndDialog(int result);
    // True from window creation until EndDialog.
    bool isOpen() const;
    // The window while the dialog is open, otherwise nullptr.
    WindowHandle GetSafeHwnd() const;

    // --- controls by number
    WindowHandle GetDlgItem(int id) const;
    CSpinButtonCtrl* getSpinButton(int id) const;
    void SetDlgItemText(int id, std::string_view text);
    std::string GetDlgItemText(int id) const;
    void EnableWindow(int id, bool enable = true);
    bool IsWindowEnabled(int id) const;
    // Moves the keyboard focus to the control.
    void GotoDlgCtrl(int id);
    // The number of the control that has (or will get) the focus; 0 for none.
    int getFocusId() const;
    // Focuses an edit and selects all of its text.
    void selectAllAndFocus(int id);
    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    // Ticks checkId and clears the other radio buttons firstId to lastId.
    void CheckRadioButton(int firstId, int lastId, int checkId);

    // --- the window
    // A title too long for the title bar is shortened there, on Qt as
    // tk::titleForRoom says, on Win32 by the system; GetWindowText gives it
    // whole.
    void SetWindowText(std::string_view title);
    std::string GetWindowText() const;
    void SetIcon(const Icon& icon, bool bigIcon);
    // Schedules a repaint of the whole dialog.
    void Invalidate();
    // Runs change with the dialog's drawing held, then repaints the controls
    // whose state or text it changed in one go, before it returns and
    // without erasing the dialog under them: many controls changed together
    // never show a blank dialog, nor some of them changed and others not.
    void changeControlsTogether(const std::function<void()>& change);
    bool hasSystemMenu() const;
    // Adds to the dialog's system menu (opened with Alt+Space or a right
    // click on the dialog); a chosen item calls OnSysCommand(command).
    void appendSystemMenuSeparator();
    void appendSystemMenuItem(int command, std::string_view text);
    void sysCommand(int command, long param = 0) { OnSysCommand(command, param); }

    // --- data exchange
    // Runs DoDataExchange; towards the fields when save is true. Returns
    // false when a check failed (its warning has been shown).
    bool UpdateData(bool save = true);

    // --- tooltips
    // Switches on tooltips for the controls; each asks OnToolTipNeedText.
    void EnableToolTips(bool enable = true) { m_toolTipsEnabled = enable; }
    // The tooltip text of a control: the whole text of a static or group box
    // title shown shortened with "...", tooltips on or off; else "" when
    // tooltips are off or it has none.
    std::string toolTipText(int id);

    // Thrown by CDataExchange::Fail and caught by UpdateData.
    struct DataExchangeFailed : InnerFailure {};

protected:
    // After the controls exist. The default exchanges the fields towards the
    // controls and returns true, which focuses the first Tab stop; return
    // false when the focus was set here.
    virtual bool OnInitDialog();
    // Control 1 and Enter on it: the default takes the fields over and closes
    // with IDOK when the checks pass.
    virtual void OnOK();
    // Control 2, Escape and the close box: the default closes with IDCANCEL.
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange& dx);
    // A command of the system menu; the default ignores it.
    virtual void OnSysCommand(int command, long param);
    // The string-table number of a control's tooltip; 0 for no tooltip.
    virtual int OnToolTipNeedText(int id);

    // Calls handler when the button id is clicked (after an automatic
    // checkbox or radio button has changed). Replaces OnOK or OnCancel for
    // controls 1 and 2.
    void OnClicked(int id, std::function<void()> handler);

private:
    // The window of the open dialog and what the toolkit keeps beside it:
    // qt/CDialogQt.cpp and win32/CDialogWin32.cpp define it.
    struct Impl;

    void onCommand(int id);
    // The whole text of control id where it shows it shortened, else "";
    // each platform's CDialog source defines it.
    std::string wholeTextWhereShortened(int id) const;

    const DialogTemplate* m_template;
    CDialog* m_pParentWnd;
    std::map<int, std::function<void()>> m_clickHandlers;
    bool m_toolTipsEnabled = false;
    bool m_ended = false;
    int m_result = 0;
    std::unique_ptr<Impl> m_impl;
};

// The innermost open dialog, or nullptr.
CDialog* innermostOpenDialog();

}  // namespace tk
