/*
 * Holds the installed prompts in one pointer; while it is null, the platform's answer instead.
 */
#include "platform/toolkit/UserPrompts.h"

namespace tk {
namespace {

UserPrompts* g_installed = nullptr;

}  // namespace

UserPrompts& userPrompts()
{
    return g_installed ? *g_installed : platformUserPrompts();
}

void setUserPrompts(UserPrompts* prompts)
{
    g_installed = prompts;
}

}  // namespace tk
