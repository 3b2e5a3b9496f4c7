/*
 * Plays the person who answers prompts: each question is recorded first, then answered from the
 * front of its own queue, so answers are used in the order they were added.
 */
#include "platform/toolkit/testing/ScriptedPrompts.h"

#include "platform/toolkit/MessageBox.h"

namespace tk::testing {

ScriptedPrompts::ScriptedPrompts()
{
    setUserPrompts(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    setUserPrompts(nullptr);
}

int ScriptedPrompts::showMessageBox(const MessageBoxRequest& request)
{
    // The title is read now, while the owner is still there to ask.
    Box box{request.text, request.caption, request.type, request.owner != nullptr, windowTitle(request.owner)};
    m_boxes.push_back(std::move(box));
    if (m_boxAnswers.empty())
        return IDOK;
    const int answer = m_boxAnswers.front();
    m_boxAnswers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPrompts::chooseFile(const FileDialogRequest& request)
{
    m_files.push_back({request, request.owner != nullptr});
    if (m_fileAnswers.empty())
        return std::nullopt;
    // A queued nullopt cancels just as an empty queue does, but uses up its turn.
    std::optional<std::string> answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return answer;
}

}  // namespace tk::testing
