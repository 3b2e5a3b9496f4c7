#pragma once

#include <cstddef>

// Asks for memory to be backed by large pages where the host offers them, so
// that filling a large buffer for the first time takes far fewer page
// faults. Changes nothing else; a host without them ignores the request.
void preferLargePages(char* memory, std::size_t size) noexcept;
