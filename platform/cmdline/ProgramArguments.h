#pragma once

#include <string>
#include <vector>

// The program's arguments as UTF-8 texts, in an argc/argv pair that lives
// as long as the object. On Windows they come from the system's wide command
// line, split by the system's rules: the narrow arguments the C runtime
// hands to main are in the ANSI code page and lose every letter outside it.
class ProgramArguments {
public:
    // Precondition: argv holds argc null-terminated texts. Throws
    // std::bad_alloc when memory runs out.
    ProgramArguments(int argc, char** argv);

    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    int argc() const { return static_cast<int>(m_texts.size()); }
    char** argv() { return m_pointers.data(); }

private:
    void point();

    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;  // into m_texts, then a null pointer
};
