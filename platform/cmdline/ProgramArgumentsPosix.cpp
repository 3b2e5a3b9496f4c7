/*
 * Copies the arguments first, so that the pointers lead into the copies.
 */
#include "platform/cmdline/ProgramArguments.h"

ProgramArguments::ProgramArguments(int argc, char** argv) : texts_(argv, argv + argc)
{
    point();
}
