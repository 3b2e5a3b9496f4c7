#pragma once

#include "platform/toolkit/NativeHandles.h"
#include "platform/toolkit/ProgramResources.h"

#include <memory>
#include <string>

namespace tk {

// The application object of the window toolkit: it sets up the platform's
// windowing (the Qt application, or the common controls on Windows) and
// holds the program's resources. Create it only when a window is about to
// be shown: the command-line conversion must never start a window system.
class WindowSystem {
public:
    // Preconditions: no other WindowSystem exists; argc and argv outlive it.
    WindowSystem(int& argc, char** argv, const ProgramResources& resources);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    const ProgramResources& resources() const { return m_resources; }

    // The one application object, or nullptr while there is none.
    static WindowSystem* instance();

private:
    // What the platform's windowing needs for the program's life.
    struct Platform;
    struct PlatformEnd {
        void operator()(Platform* platform) const;
    };
    using PlatformPtr = std::unique_ptr<Platform, PlatformEnd>;
    static PlatformPtr startPlatform(int& argc, char** argv, const std::string& appName);

    ProgramResources m_resources;
    PlatformPtr m_platform;
};

// The program's name: that of the application object, or "" without one.
std::string AfxGetAppName();

// The icon resource with this number in the sizes the platform shows; an
// empty icon when there is none. Precondition: the application object exists.
Icon LoadIcon(int resourceId);

}  // namespace tk
