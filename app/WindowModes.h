#pragma once

// The two modes that may show a window. WindowModes.cpp runs them in the
// dialogs; a build without the dialog toolkit links NoWindowModes.cpp
// instead. Both return the process exit status.
int runWindowMode(int argc, char** argv);
int runUninstallMode(int argc, char** argv);
