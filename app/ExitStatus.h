#pragma once

// Exit statuses of the program.
inline constexpr int EXIT_CONVERTED = 0;          // also: a window, uninstall, help or version run that ended normally
inline constexpr int EXIT_CONVERSION_FAILED = 1;  // the load or the write failed
inline constexpr int EXIT_INVALID_COMMAND_LINE = 2;  // nothing was done
