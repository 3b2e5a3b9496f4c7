#pragma once

// The two modes that need the dialog toolkit. The user interface implements
// them; a build without it links app/NoWindowModes.cpp instead. Both return
// the process exit status.
int runWindowMode(int argc, char** argv);
int runUninstallMode(int argc, char** argv);
