/*
 * Keeps the pointer behind instance() and AfxGetAppName(): the constructor sets it once the
 * members are initialised, and the destructor clears it.
 */
#include "platform/toolkit/CWinApp.h"

namespace tk {
namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp(int& argc, char** argv, std::string appName)
    : m_strAppName(std::move(appName)), m_platform(startPlatform(argc, argv, m_strAppName))
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    g_app = nullptr;
}

CWinApp* CWinApp::instance()
{
    return g_app;
}

std::string AfxGetAppName()
{
    return g_app ? g_app->appName() : std::string();
}

}  // namespace tk
