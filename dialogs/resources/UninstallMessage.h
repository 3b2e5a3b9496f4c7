#pragma once

// The message of an uninstall run: shown in a box, or printed where no window
// can be shown. Header only, so the build without the dialog toolkit uses the
// same text.
namespace Res {

inline constexpr const char* kUninstalledText = "All registry entries for this application have \n"
                                                "been removed. Running this application\n"
                                                "again will restore them.";
inline constexpr const char* kUninstalledCaption = "Kestrane Uninstalled";

}  // namespace Res
