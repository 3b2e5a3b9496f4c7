/*
 * Builds images and icons from numbered Qt resources, an icon gathering every PNG in its folder.
 */
#include "platform/toolkit/qt/Pictures.h"

#include "platform/toolkit/WindowSystem.h"

#include <QDir>
#include <QString>

namespace tk {

QImage loadBitmap(int id)
{
    return QImage(QStringLiteral(":/tk/bitmap/%1.png").arg(id));
}

Icon LoadIcon(int resourceId)
{
    const QDir sizes(QStringLiteral(":/tk/icon/%1").arg(resourceId));
    QIcon icon;
    for (const QFileInfo& file : sizes.entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
        // The file name is the side in pixels: 32.png is registered as 32 by 32.
        const int side = file.baseName().toInt();
        icon.addFile(file.filePath(), QSize(side, side));
    }
    return icon;
}

}  // namespace tk
