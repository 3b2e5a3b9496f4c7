/*
 * Gives two error numbers fixed wording; any other gets strerror's text, copied into the returned
 * string.
 */
#include "core/base/ErrorReason.h"

#include <cerrno>
#include <cstring>

std::string errorReason(int errorNumber)
{
    switch (errorNumber) {
    case ETXTBSY:
        return "in use by another program";
    case ENXIO:
        return "no program reads it";
    default:
        return std::strerror(errorNumber);
    }
}
