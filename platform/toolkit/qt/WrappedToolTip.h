#pragma once

#include <QString>

namespace tk {

// The text as QToolTip is to show it: as it is while it fits on one line of
// TOOL_TIP_WIDTH_AT_96_DPI, otherwise wrapped at that width (Qt's pixels are
// already scaled to the display).
QString wrappedToolTip(const QString& text);

}  // namespace tk
