/*
 * Keeps a pointer to the one application object, through which the free functions reach its
 * resources.
 */
#include "platform/toolkit/WindowSystem.h"

namespace tk {
namespace {

WindowSystem* app = nullptr;

}  // namespace

WindowSystem::WindowSystem(int& argc, char** argv, const ProgramResources& resources)
    : m_resources(resources), m_platform(startPlatform(argc, argv, std::string(resources.name)))
{
    // Set only once the platform has started; until then instance() gives nullptr.
    app = this;
}

WindowSystem::~WindowSystem()
{
    // Runs before the members are destroyed, so the platform ends with instance() already nullptr.
    app = nullptr;
}

WindowSystem* WindowSystem::instance()
{
    return app;
}

std::string AfxGetAppName()
{
    return app ? std::string(app->resources().name) : std::string();
}

const DialogTemplate* findDialogTemplate(int id)
{
    return app && app->resources().findDialogTemplate ? app->resources().findDialogTemplate(id) : nullptr;
}

std::string_view loadString(int id)
{
    return app && app->resources().loadString ? app->resources().loadString(id) : std::string_view();
}

}  // namespace tk
