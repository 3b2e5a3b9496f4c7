/*
 * Makes the one application object reachable through a static pointer, set by the constructor and
 * cleared by the destructor. The free functions read the program's resources through it and answer
 * with empty values while it is null.
 */
#include "platform/toolkit/WindowSystem.h"

namespace tk {
namespace {

WindowSystem* g_app = nullptr;

}  // namespace

WindowSystem::WindowSystem(int& argc, char** argv, const ProgramResources& resources)
    : m_resources(resources), m_platform(startPlatform(argc, argv, std::string(resources.name)))
{
    // Set only after startPlatform has returned, so lookups during start-up find no application
    // object.
    g_app = this;
}

WindowSystem::~WindowSystem()
{
    g_app = nullptr;
}

WindowSystem* WindowSystem::instance()
{
    return g_app;
}

std::string AfxGetAppName()
{
    return g_app ? std::string(g_app->resources().name) : std::string();
}

const DialogTemplate* findDialogTemplate(int id)
{
    return g_app && g_app->resources().findDialogTemplate ? g_app->resources().findDialogTemplate(id) : nullptr;
}

std::string_view loadString(int id)
{
    return g_app && g_app->resources().loadString ? g_app->resources().loadString(id) : std::string_view();
}

}  // namespace tk
