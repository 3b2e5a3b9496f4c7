/*
 * Creates the QApplication inside Platform and hands it over in a PlatformPtr, whose deleter ends
 * it.
 */
#include "platform/toolkit/WindowSystem.h"

#include <QApplication>

namespace tk {

struct WindowSystem::Platform {
    // QApplication keeps referring to argc and argv, so both must outlive app.
    Platform(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
};

WindowSystem::PlatformPtr WindowSystem::startPlatform(int& argc, char** argv, const std::string& appName)
{
    PlatformPtr platform(new Platform(argc, argv));
    QApplication::setApplicationName(QString::fromLocal8Bit(appName));
    return platform;
}

void WindowSystem::PlatformEnd::operator()(Platform* platform) const
{
    delete platform;
}

}  // namespace tk
