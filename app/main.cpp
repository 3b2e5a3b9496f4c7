#include "app/CConvertorApp.h"
#include "platform/cmdline/ConsoleLine.h"
#include "platform/cmdline/ProgramArguments.h"

int main(int argc, char** argv)
{
    turnWriteSignalsIntoErrors();
    try {
        ProgramArguments arguments(argc, argv);
        CConvertorApp app(arguments.argc(), arguments.argv());
        return app.run();
    } catch (...) {
        return 1;
    }
}
