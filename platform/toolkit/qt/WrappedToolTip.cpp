#include "platform/toolkit/qt/WrappedToolTip.h"

#include "platform/toolkit/ToolTipWidth.h"

#include <QFontMetrics>
#include <QToolTip>

namespace tk {

QString wrappedToolTip(const QString& text)
{
    if (QFontMetrics(QToolTip::font()).horizontalAdvance(text) <= TOOL_TIP_WIDTH_AT_96_DPI)
        return text;
    // Qt wraps only rich text, and a table is the width it can be held to.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
        .arg(TOOL_TIP_WIDTH_AT_96_DPI)
        .arg(escaped);
}

}  // namespace tk
