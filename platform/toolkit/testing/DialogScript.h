#pragma once

#include <deque>
#include <functional>
#include <string>

namespace tk {
class CDialog;
}

namespace tk::testing {

// Plays the part of the person in front of modal dialogs: each dialog that
// opens while the script is alive runs the next queued step, inside its
// modal loop. A step usually reads or sets controls and ends with
// EndDialog or a click. A dialog that opens with no step left, or that its
// step left open, is cancelled and counted, so a test cannot hang on it.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void then(std::function<void(CDialog&)> step) { m_steps.push_back(std::move(step)); }
    int stepsLeft() const { return static_cast<int>(m_steps.size()); }
    int unexpectedDialogs() const { return m_unexpected; }
    int dialogsLeftOpen() const { return m_leftOpen; }

private:
    void play(CDialog& dialog);

    std::deque<std::function<void(CDialog&)>> m_steps;
    int m_unexpected = 0;
    int m_leftOpen = 0;
};

// Clicks a button as a person would (the click runs its handler).
void click(CDialog& dialog, int controlId);
// Replaces the text of an edit as if typed.
void type(CDialog& dialog, int controlId, const char* text);
// Sends a key press to a control, e.g. Qt::Key_Up to an up-down's buddy;
// the key is the platform's own code.
void pressKey(CDialog& dialog, int controlId, int key);

// Presses the close box of the dialog's caption.
void pressCloseBox(CDialog& dialog);
// The tool tip that shows while the pointer rests on the control, also on a
// disabled one; "" when none shows.
std::string hoverToolTip(CDialog& dialog, int controlId);

// The keys tests press on every platform.
enum class Key { Escape, Return, Up, Down };
void pressKey(CDialog& dialog, int controlId, Key key);

}  // namespace tk::testing
