// GoogleTest entry of the dialog tests: the application object exists for
// the whole run, named as the program is, so warnings carry its caption.
#include "dialogs/resources/KestraneResources.h"
#include "platform/toolkit/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
#if !defined(_WIN32)
    // Tests never need a real screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    testing::InitGoogleTest(&argc, argv);
    tk::WindowSystem app(argc, argv, res::programResources());
    return RUN_ALL_TESTS();
}
