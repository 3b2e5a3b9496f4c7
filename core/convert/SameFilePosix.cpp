/*
 * Equal texts match without asking the file system; otherwise it decides, an error meaning no.
 */
#include "core/convert/SameFile.h"

#include <filesystem>
#include <system_error>

bool namesSameFile(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}
