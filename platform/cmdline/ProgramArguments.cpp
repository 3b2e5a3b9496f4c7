/*
 * Rebuilds the argv array over the stored texts.
 */
#include "platform/cmdline/ProgramArguments.h"

void ProgramArguments::point()
{
    // Must run again after m_texts changes, since its strings may move.
    m_pointers.clear();
    m_pointers.reserve(m_texts.size() + 1);
    for (std::string& text : m_texts)
        m_pointers.push_back(text.data());
    m_pointers.push_back(nullptr);
}
