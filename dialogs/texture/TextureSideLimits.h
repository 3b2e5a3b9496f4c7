#pragma once

// The side lengths, in pixels, that the dialogs let a user give a texture:
// the custom size of the Advanced dialog and the size asked per bitmap.
inline constexpr short kMinTextureSide = 32;
inline constexpr short kMaxTextureSide = 2048;
