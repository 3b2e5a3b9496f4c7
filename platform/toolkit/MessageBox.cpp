/*
 * Packs the arguments of a box into a MessageBoxRequest and hands it to the UserPrompts in force,
 * with the application name and innermost open dialog filled in for AfxMessageBox.
 */
#include "platform/toolkit/MessageBox.h"

#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/UserPrompts.h"
#include "platform/toolkit/WindowSystem.h"

namespace tk {

int MessageBox(WindowHandle owner, std::string_view text, std::string_view caption, unsigned type)
{
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.type = type;
    return userPrompts().showMessageBox(request);
}

int AfxMessageBox(std::string_view text, unsigned type)
{
    CDialog* active = innermostOpenDialog();
    // The temporary name lives until the call returns; the request has its own copy.
    return MessageBox(active ? active->GetSafeHwnd() : nullptr, text, AfxGetAppName(), type);
}

}  // namespace tk
