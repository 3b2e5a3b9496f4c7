#pragma once

#include "platform/toolkit/CDialog.h"

// The about box: the program's picture and an OK button. Made and destroyed
// for each opening.
class CAboutDlg : public tk::CDialog {
public:
    explicit CAboutDlg(tk::CDialog* parent = nullptr);
};
