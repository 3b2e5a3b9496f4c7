#pragma once

#include "platform/toolkit/CDialog.h"

#include <cstdint>
#include <string>

// "Results": reports one finished conversion. The caller sets the fields
// before each opening and ignores the result. "Preview" shows the brush read
// back from the written file. The names show their control characters
// escaped.
class CResultsDlg : public tk::CDialog {
public:
    explicit CResultsDlg(tk::CDialog* parent = nullptr);

    std::string fileName;           // title of group box 1046
    std::string brushName;          // static text 1040
    std::int32_t warningCount = 0;  // static text 1048
    std::int32_t textureCount = 0;  // static text 1045
    std::int32_t polygonCount = 0;  // static text 1044
    std::string t3dPath;            // the written file, read again by Preview

protected:
    bool OnInitDialog() override;

private:
    void OnPreview();
};
