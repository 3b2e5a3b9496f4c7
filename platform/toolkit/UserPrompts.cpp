#include "platform/toolkit/UserPrompts.h"

#include "platform/toolkit/QtUserPrompts.h"

namespace tk {
namespace {

UserPrompts* g_installed = nullptr;

}  // namespace

UserPrompts& userPrompts()
{
    static QtUserPrompts qtPrompts;
    return g_installed ? *g_installed : qtPrompts;
}

void setUserPrompts(UserPrompts* prompts)
{
    g_installed = prompts;
}

}  // namespace tk
