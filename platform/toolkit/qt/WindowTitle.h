#pragma once

#include <QFont>
#include <QString>

class QFontMetrics;
class QWidget;

namespace tk {

// What a window manager's title bar takes beside the title: the window icon
// and three buttons, each about as wide as two lines of the title are high.
// Window managers differ; this is about the most that one takes.
int titleBarFurniture(const QFontMetrics& titleMetrics);

// The font that title bars are measured in: the window's own, bold.
QFont titleFontOf(const QWidget& window);

// title for a title bar with room pixels of metrics beside its buttons:
// whole where it fits; a file name that does not loses its extension, the
// part that tells least, so that the window manager, which cuts the rest in
// the middle, keeps more of the name itself.
QString titleForRoom(const QString& title, const QFontMetrics& metrics, int room);

}  // namespace tk
