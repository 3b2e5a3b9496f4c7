#pragma once

// Result codes of writing a T3D file. Any value other than WRITE_OK is a
// failure. The values are named in T3D itself (T3D::WRITE_OK) and each means
// one thing; codeNumber gives the number messages write.
namespace T3D {

enum class WriteCode : int {
    WRITE_OK = 0,
    WRITE_CANNOT_OPEN = 12,
    WRITE_UNEXPECTED = 65535,
};
using enum WriteCode;

constexpr int codeNumber(WriteCode code)
{
    return static_cast<int>(code);
}

}  // namespace T3D
