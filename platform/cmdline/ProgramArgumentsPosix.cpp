#include "platform/cmdline/ProgramArguments.h"

ProgramArguments::ProgramArguments(int argc, char** argv) : m_texts(argv, argv + argc)
{
    point();
}
