/*
 * Runs the program and turns an escaping exception into exit status 1.
 */
#include "app/CConvertorApp.h"
#include "platform/cmdline/ConsoleLine.h"

int main(int argc, char** argv)
{
    turnWriteSignalsIntoErrors();
    try {
        return runProgram(argc, argv);
    } catch (...) {
        return 1;
    }
}
