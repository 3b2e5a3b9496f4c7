#pragma once

// The application object's base: it keeps the program's arguments and runs
// the start-up hook once. The program ends when InitInstance returns; there
// is no event loop of its own.
class CWinApp {
public:
    // Precondition: argv holds argc null-terminated texts and outlives the
    // object.
    CWinApp(int argc, char** argv) : m_argc(argc), m_argv(argv) {}
    virtual ~CWinApp() = default;

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The start-up hook; its result tells whether to go on (nothing does).
    virtual bool InitInstance() = 0;

    // Runs InitInstance and returns the process exit status it set.
    int run()
    {
        InitInstance();
        return m_nExitStatus;
    }

    int getArgc() const { return m_argc; }
    char** getArgv() const { return m_argv; }

protected:
    void setExitStatus(int status) { m_nExitStatus = status; }

private:
    int m_argc;
    char** m_argv;
    int m_nExitStatus = 0;
};
