#pragma once

// The one application object. It holds nothing: its start-up hook reads the
// command line, runs the chosen mode to its end and gives the exit status
// the program then ends with.
class CConvertorApp {
public:
    // Runs window mode, uninstall or the unattended conversion for the argc
    // UTF-8 texts of argv (the program's name first) and returns the exit
    // status.
    int InitInstance(int argc, char** argv);
};

// The program: its arguments as UTF-8 texts (ProgramArguments), run by the
// application object. Returns the exit status; throws std::bad_alloc when
// memory runs out.
int runProgram(int argc, char** argv);
