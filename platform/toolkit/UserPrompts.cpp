/*
 * Hands out the installed prompts, or the platform's while the installed pointer is null.
 */
#include "platform/toolkit/UserPrompts.h"

namespace tk {
namespace {

UserPrompts* installed = nullptr;

}  // namespace

UserPrompts& userPrompts()
{
    return installed ? *installed : platformUserPrompts();
}

void setUserPrompts(UserPrompts* prompts)
{
    installed = prompts;
}

}  // namespace tk
