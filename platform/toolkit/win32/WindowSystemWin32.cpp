#include "platform/toolkit/win32/Win32.h"

#include "platform/toolkit/WindowSystem.h"

namespace tk {

// The common controls register their window classes (up-down, tool tips)
// once, before the first dialog is created.
struct WindowSystem::Platform {};

WindowSystem::PlatformPtr WindowSystem::startPlatform(int&, char**, const std::string&)
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
    return PlatformPtr(new Platform);
}

void WindowSystem::PlatformEnd::operator()(Platform* platform) const
{
    delete platform;
}

Icon LoadIcon(int resourceId)
{
    // Shared icons belong to the system, which frees them with the program.
    const auto load = [resourceId](int sideMetric) {
        const int side = GetSystemMetrics(sideMetric);
        return static_cast<HICON>(
            LoadImageW(win32::resourceModule(), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, side, side, LR_SHARED));
    };
    return Icon{load(SM_CXICON), load(SM_CXSMICON)};
}

}  // namespace tk
