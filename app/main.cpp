#include "app/CConvertorApp.h"
#include "platform/cmdline/ProgramArguments.h"

int main(int argc, char** argv)
{
    try {
        ProgramArguments arguments(argc, argv);
        CConvertorApp app(arguments.argc(), arguments.argv());
        return app.Run();
    } catch (...) {
        return 1;
    }
}
