#pragma once

// The command-line record: the program's arguments are handed to
// ParseParam one by one. Derived records keep what they need.
class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;

    // Called once per parameter, in order. param is the argument without its
    // flag character when flag is true; last is true for the last parameter.
    // Precondition: param is a null-terminated text.
    virtual void ParseParam(const char* param, bool flag, bool last);
};

// Whether argument is a flag: it begins with '-', or with '/' and has no
// further '/' (so that an absolute path such as /home/me/room.ase stays a
// path, while /UNINSTALL and /1024 are flags).
bool isFlagArgument(const char* argument);

// Hands argv[1] to argv[argc - 1] to info.ParseParam, flag characters
// removed. Precondition: argv holds argc null-terminated texts.
void ParseCommandLine(int argc, char** argv, CCommandLineInfo& info);
