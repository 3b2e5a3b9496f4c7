#pragma once

#include <QFont>
#include <QMargins>
#include <QString>

class QFontMetrics;
class QWidget;

namespace tk {

// What a window manager's title bar takes beside the title: the window icon
// and three buttons, each about as wide as two lines of the title are high.
// Window managers differ; this is about the most that one takes.
int titleBarFurniture(const QFontMetrics& titleMetrics);

// The room for the title in the title bar of a window width pixels wide
// whose frame has these margins: once the window manager has framed it with
// a title bar (a top margin at least a line of the title high), that bar's
// width less the icon and three buttons, squares as high as the bar; before
// that, or without a window manager, the width less titleBarFurniture.
int titleRoom(int width, const QMargins& frame, const QFontMetrics& titleMetrics);

// The font that title bars are measured in: the window's own, bold.
QFont titleFontOf(const QWidget& window);

// title for a title bar with room pixels of metrics beside its buttons:
// whole where it fits; a file name that does not loses its extension, the
// part that tells least, so that the window manager, which cuts the rest in
// the middle, keeps more of the name itself.
QString titleForRoom(const QString& title, const QFontMetrics& metrics, int room);

}  // namespace tk
