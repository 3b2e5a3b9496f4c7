#pragma once

#include "platform/toolkit/UserPrompts.h"

class QFontMetrics;
class QString;

namespace tk {

// The least width of a message box's contents so that its caption fits
// beside the title bar's buttons.
int messageBoxWidthForCaption(const QFontMetrics& metrics, const QString& caption);

// Real windows: QMessageBox and QFileDialog. Needs the Qt application.
class QtUserPrompts final : public UserPrompts {
public:
    int showMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> chooseFile(const FileDialogRequest& request) override;
};

}  // namespace tk
