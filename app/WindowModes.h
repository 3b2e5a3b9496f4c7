#pragma once

// The two modes that need the dialog toolkit: WindowModes.cpp runs them on
// the dialogs, a build without the toolkit links NoWindowModes.cpp instead.
// Both return the process exit status.
int runWindowMode(int argc, char** argv);
int runUninstallMode(int argc, char** argv);
