/*
 * Starts Qt for the application object by creating the QApplication that widgets need, and ends it
 * through PlatformEnd.
 */
#include "platform/toolkit/CWinApp.h"

#include "dialogs/resources/Images.h"

#include <QApplication>

namespace tk {

struct CWinApp::Platform {
    // QApplication keeps the reference to argc, so argc and argv must outlive it.
    Platform(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
};

CWinApp::PlatformPtr CWinApp::startPlatform(int& argc, char** argv, const std::string& appName)
{
    PlatformPtr platform(new Platform(argc, argv));
    QApplication::setApplicationName(QString::fromLocal8Bit(appName));
    return platform;
}

// Defined where Platform is complete, so delete runs its destructor.
void CWinApp::PlatformEnd::operator()(Platform* platform) const
{
    delete platform;
}

Icon LoadIcon(int resourceId)
{
    return Res::loadIcon(resourceId);
}

}  // namespace tk
