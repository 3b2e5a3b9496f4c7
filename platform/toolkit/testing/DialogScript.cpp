/*
 * Answers each shown dialog with the next queued step, hooked in from construction to destruction.
 */
#include "platform/toolkit/testing/DialogScript.h"

#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/ShownHooks.h"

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
    // Taken off the queue before it runs: a step that opens another dialog re-enters play, which
    // must find the following step in front.
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
    if (dialog.isOpen()) {
        ++m_leftOpen;
        dialog.EndDialog(IDCANCEL);
    }
}

}  // namespace tk::testing
