#pragma once

#include <memory>
#include <string>

class QApplication;

namespace tk {

// The application object of the window toolkit: it owns the Qt application
// and knows the program's name, the caption of the toolkit's own warnings.
// Create it only when a window is about to be shown: the command-line
// conversion must never start Qt.
class CWinApp {
public:
    // Preconditions: no other CWinApp exists; argc and argv outlive it.
    CWinApp(int& argc, char** argv, std::string appName);
    ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    const std::string& appName() const { return m_strAppName; }

    // The one application object, or nullptr while there is none.
    static CWinApp* instance();

private:
    std::string m_strAppName;
    std::unique_ptr<QApplication> m_app;
};

// The program's name: that of the application object, or "" without one.
std::string AfxGetAppName();

}  // namespace tk
