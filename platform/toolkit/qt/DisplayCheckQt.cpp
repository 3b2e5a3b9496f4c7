/*
 * Judges from three environment variables alone whether a display is configured; one set to an
 * empty string counts as unset.
 */
#include "platform/toolkit/DisplayCheck.h"

#include <cstdlib>

namespace tk {
namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool displayAvailable()
{
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

}  // namespace tk
