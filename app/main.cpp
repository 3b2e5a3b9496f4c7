#include "app/CConvertorApp.h"

int main(int argc, char** argv)
{
    try {
        CConvertorApp app(argc, argv);
        return app.Run();
    } catch (...) {
        return 1;
    }
}
