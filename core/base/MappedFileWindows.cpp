#include "core/base/MappedFile.h"

// Windows reads its files into memory: a read of a mapped view whose page
// cannot be brought in (a network drive gone, a disk error) raises an
// exception that only structured handling around every read could take.
bool MappedFile::map(const std::string&) noexcept
{
    return false;
}

MappedFile::~MappedFile() = default;

void MappedFile::release(const char*, const char*) const noexcept {}

bool MappedFile::changed() const noexcept
{
    return false;
}
