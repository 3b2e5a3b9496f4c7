/*
 * Rebuilds the argv pointers, which hold only while texts_ stays unchanged.
 */
#include "platform/cmdline/ProgramArguments.h"

void ProgramArguments::point()
{
    pointers_.clear();
    pointers_.reserve(texts_.size() + 1);
    for (std::string& text : texts_)
        pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}
