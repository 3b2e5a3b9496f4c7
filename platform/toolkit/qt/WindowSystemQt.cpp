#include "platform/toolkit/WindowSystem.h"

#include "platform/registry/RegistryPaths.h"

#include <QApplication>
#include <QFile>
#include <QSettings>

#include <filesystem>

namespace tk {
namespace {

// Qt's file dialogs keep their history and view in Qt's own settings, by
// default a file of the configuration folder that every Qt program of the
// user shares. This program keeps them in its own folder instead, so that
// uninstall removes them with the options. Before any settings are read.
void keepQtSettingsInTheProgramsFolder()
{
    const std::filesystem::path folder = registry_paths::toolkitFolder();
    if (folder.empty()) {
        return;
    }
    const QString path = QFile::decodeName(folder.c_str());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

}  // namespace

struct WindowSystem::Platform {
    // QApplication keeps referring to argc and argv, so both must outlive app.
    Platform(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
};

WindowSystem::PlatformPtr WindowSystem::startPlatform(int& argc, char** argv, const std::string& appName)
{
    keepQtSettingsInTheProgramsFolder();
    PlatformPtr platform(new Platform(argc, argv));
    QApplication::setApplicationName(QString::fromLocal8Bit(appName));
    return platform;
}

void WindowSystem::PlatformEnd::operator()(Platform* platform) const
{
    delete platform;
}

}  // namespace tk
