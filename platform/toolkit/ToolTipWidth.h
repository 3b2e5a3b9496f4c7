#pragma once

namespace tk {

// Long tooltips wrap at this width, in pixels at 96 dots per inch, on every
// platform: one line of a long text would run off the screen.
inline constexpr int TOOL_TIP_WIDTH_AT_96_DPI = 320;

}  // namespace tk
