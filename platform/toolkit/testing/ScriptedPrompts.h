#pragma once

#include "platform/toolkit/UserPrompts.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tk::testing {

// Answers message boxes and file dialogs from queues filled by a test, and
// records every question. Installs itself for its lifetime.
// Unanswered message boxes get IDOK; unanswered file dialogs are cancelled.
class ScriptedPrompts final : public UserPrompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    struct Box {
        std::string text;
        std::string caption;
        unsigned type = 0;
        bool hasOwner = false;
        std::string ownerTitle;  // window title of the owner when shown
    };
    struct FileQuestion {
        FileDialogRequest request;  // owner pointer is valid only while asked
        bool hasOwner = false;
    };

    void answerNextBox(int result) { m_boxAnswers.push_back(result); }
    // A path as a person would type or pick it; nullopt cancels.
    void answerNextFile(std::optional<std::string> path) { m_fileAnswers.push_back(std::move(path)); }

    const std::vector<Box>& boxes() const { return m_boxes; }
    const std::vector<FileQuestion>& fileQuestions() const { return m_files; }

    int showMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> chooseFile(const FileDialogRequest& request) override;

private:
    std::deque<int> m_boxAnswers;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::vector<Box> m_boxes;
    std::vector<FileQuestion> m_files;
};

}  // namespace tk::testing
