#pragma once

#include "platform/toolkit/UserPrompts.h"

namespace tk {

// Real windows: QMessageBox and QFileDialog. Needs the Qt application.
class QtUserPrompts final : public UserPrompts {
public:
    int showMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> chooseFile(const FileDialogRequest& request) override;
};

}  // namespace tk
