/*
 * Maps resource numbers to pictures compiled into the program as Qt resources; an unknown number
 * gives a null image or icon.
 */
#include "dialogs/resources/Images.h"

#include "dialogs/resources/ResourceIds.h"

#include <QString>

#include <array>

namespace Res {

QImage loadBitmap(int id)
{
    switch (id) {
    case IDB_ABOUT:
        return QImage(QStringLiteral(":/kestrane/art/about.png"));
    case IDB_BANNER:
        return QImage(QStringLiteral(":/kestrane/art/banner.png"));
    default:
        return {};
    }
}

QIcon loadIcon(int id)
{
    if (id != IDI_MAINFRAME)
        return {};
    QIcon icon;
    // The size also forms the file name, as in icon16.png, so a further size needs a picture of
    // that name among the resources.
    for (int size : std::array{16, 32, 48})
        icon.addFile(QStringLiteral(":/kestrane/art/icon%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace Res
