#pragma once

// The side lengths, in pixels, that the dialogs let a user give a texture:
// the custom size of the Advanced dialog and the size asked per bitmap.
inline constexpr short MIN_TEXTURE_SIDE = 32;
inline constexpr short MAX_TEXTURE_SIDE = 2048;
