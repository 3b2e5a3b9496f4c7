#pragma once

#include "platform/cmdline/CWinApp.h"

// The one application object: start-up reads the command line and runs the
// chosen mode to its end.
class CConvertorApp : public CWinApp {
public:
    using CWinApp::CWinApp;

    // Runs window mode, uninstall or the unattended conversion, sets the exit
    // status and returns false, so that the program ends.
    bool InitInstance() override;
};
