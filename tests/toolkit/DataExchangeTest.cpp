/*
 * Checks how dialog fields travel between edit controls and variables: first the number parser and
 * the warning text on their own, then whole dialogs. SizeDialog declares two fields with a range,
 * and a test queues a step in a DialogScript before it calls DoModal, which runs the step while
 * the dialog is open. The step types and clicks as a user would, and ScriptedPrompts records the
 * warning boxes so that they can be compared once the dialog has closed.
 */
#include "platform/toolkit/DataExchange.h"
#include "dialogs/resources/ResourceIds.h"
#include "platform/toolkit/CDialog.h"
#include "platform/toolkit/MessageBox.h"
#include "platform/toolkit/testing/DialogScript.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"

#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

namespace {

using tk::testing::click;
using tk::testing::type;

TEST(DataExchange, UnsignedFieldsAcceptDigitsBetweenBlanksOnly)
{
    // Blanks and tabs may stand only at the ends: "  32\t" gives 32, but "1 2" gives no value.
    // 4294967296 is 2 to the power 32, so a parser that let it wrap round would hand back 0.
    struct Case {
        const char* text;
        std::optional<unsigned> value;
    } cases[] = {
        {"256", 256u},
        {"  32\t", 32u},
        {"\t 0 ", 0u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},  // does not fit
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12a", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1 2", std::nullopt},
        {"1,024", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tk::parseUnsignedField(c.text), c.value) << '"' << c.text << '"';
}

TEST(DataExchange, RangeWarningNamesBothBounds)
{
    EXPECT_EQ(tk::rangeWarning(32, 2048), "Please enter an integer between 32 and 2048.");
}

// Two checked fields on the texture-size template: height first, then width.
class SizeDialog : public tk::CDialog {
public:
    SizeDialog() : CDialog(res::IDD_TEXTURE_SIZE) {}
    unsigned height = 256;
    unsigned width = 256;

protected:
    // One function serves both directions. The range check receives a value but no control number,
    // so it follows directly on the transfer of its own field, whose edit a refusal has to focus.
    void DoDataExchange(tk::CDataExchange& dx) override
    {
        tk::DDX_Text(dx, 1060, height);
        tk::DDV_MinMaxUInt(dx, height, 32, 2048);
        tk::DDX_Text(dx, 1061, width);
        tk::DDV_MinMaxUInt(dx, width, 32, 2048);
    }
};

std::string selectedText(tk::CDialog& dialog, int id)
{
    // The cast is used unchecked, so the dialog must be open and the number must belong to a line
    // edit.
    return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id))->selectedText().toStdString();
}

TEST(DataExchange, RefusedFieldWarnsFocusesItsEditAndKeepsTheDialogOpen)
{
    tk::testing::ScriptedPrompts prompts;
    tk::testing::DialogScript script;
    SizeDialog dialog;
    dialog.height = 100;
    script.then([&](tk::CDialog& open) {
        // Towards the controls the fields are written as plain numbers.
        EXPECT_EQ(open.GetDlgItemText(1060), "100");
        EXPECT_EQ(open.GetDlgItemText(1061), "256");

        type(open, 1060, "12x");
        click(open, tk::IDOK);
        EXPECT_TRUE(open.isOpen());
        EXPECT_EQ(open.getFocusId(), 1060);
        EXPECT_EQ(selectedText(open, 1060), "12x");

        // A number is stored before its range is tested.
        type(open, 1060, "20");
        click(open, tk::IDOK);
        EXPECT_TRUE(open.isOpen());
        // The refused 20 has already replaced 100, so the members count as accepted values only
        // once DoModal returns IDOK.
        EXPECT_EQ(dialog.height, 20u);

        // Height passes; width is reached and refused.
        type(open, 1060, "2048");
        type(open, 1061, "2049");
        click(open, tk::IDOK);
        EXPECT_TRUE(open.isOpen());
        EXPECT_EQ(open.getFocusId(), 1061);
        EXPECT_EQ(selectedText(open, 1061), "2049");
        EXPECT_EQ(dialog.height, 2048u);
        EXPECT_EQ(dialog.width, 2049u);

        // Both bounds are inclusive: 2048 passed for the height, and 32 passes here with blanks
        // round it.
        type(open, 1061, " 32 ");
        click(open, tk::IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), tk::IDOK);
    EXPECT_EQ(dialog.height, 2048u);
    EXPECT_EQ(dialog.width, 32u);

    // One box for each refused click: "12x", "20" and "2049". The last click adds none.
    ASSERT_EQ(prompts.boxes().size(), 3u);
    const std::string expected[] = {"Please enter a positive integer.", "Please enter an integer between 32 and 2048.",
                                    "Please enter an integer between 32 and 2048."};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& box = prompts.boxes()[i];
        EXPECT_EQ(box.text, expected[i]);
        EXPECT_EQ(box.caption, res::PROGRAM_NAME);
        EXPECT_EQ(box.type, tk::MB_OK | tk::MB_ICONEXCLAMATION);
        EXPECT_TRUE(box.hasOwner);
        EXPECT_EQ(box.ownerTitle, "Get Texture Dimensions");
    }
    EXPECT_EQ(script.unexpectedDialogs(), 0);
}

// The template asks for no close box, but a window manager may draw one all
// the same: it cancels as Escape does.
TEST(DataExchange, EscapeAndTheCloseBoxOfTheWindowManagerTakeNothingFromTheControls)
{
    const std::function<void(tk::CDialog&)> closers[] = {
        [](tk::CDialog& open) { tk::testing::pressKey(open, 1060, Qt::Key_Escape); },
        [](tk::CDialog& open) {
            EXPECT_FALSE(open.hasSystemMenu());
            tk::testing::pressCloseBox(open);
        },
    };
    for (const auto& close : closers) {
        tk::testing::ScriptedPrompts prompts;
        tk::testing::DialogScript script;
        SizeDialog dialog;
        script.then([&](tk::CDialog& open) {
            type(open, 1060, "512");
            type(open, 1061, "128");
            close(open);
            EXPECT_FALSE(open.isOpen());
        });
        EXPECT_EQ(dialog.DoModal(), tk::IDCANCEL);
        // Both typed numbers lie within 32 to 2048, so OK would have stored them without a
        // warning. The unchanged 256 shows that cancelling skips the transfer.
        EXPECT_EQ(dialog.height, 256u);
        EXPECT_EQ(dialog.width, 256u);
        EXPECT_TRUE(prompts.boxes().empty());
    }
}

}  // namespace
