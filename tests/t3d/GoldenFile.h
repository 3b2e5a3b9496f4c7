#pragma once

#include <fstream>
#include <iterator>
#include <string>

// The bytes of a golden file of tests/data/t3d or of any file written by a test.
inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string golden(const std::string& name)
{
    return readBytes(std::string(KESTRANE_T3D_DATA) + "/" + name);
}
