#include "platform/toolkit/WindowSystem.h"

namespace tk {
namespace {

WindowSystem* g_app = nullptr;

}  // namespace

WindowSystem::WindowSystem(int& argc, char** argv, std::string appName)
    : m_strAppName(std::move(appName)), m_platform(startPlatform(argc, argv, m_strAppName))
{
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
    return g_app ? g_app->appName() : std::string();
}

}  // namespace tk
