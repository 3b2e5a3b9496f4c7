#pragma once

#include "tests/support/TextFiles.h"

#include <string>

// The bytes of a golden file of tests/data/t3d.
inline std::string golden(const std::string& name)
{
    return testing_support::readBytes(std::string(KESTRANE_T3D_DATA) + "/" + name);
}
