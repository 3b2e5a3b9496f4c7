// On Windows the registry functions are the system's, whose header makes
// macros of names the toolkit also uses: Win32.h takes them back, before any
// toolkit header is read.
#if defined(_WIN32)
#include "platform/toolkit/win32/Win32.h"
#endif

#include "dialogs/ui/CAdvancedDlg.h"

#include "dialogs/resources/ResourceIds.h"
#include "dialogs/resources/StringTable.h"
#include "platform/registry/Registry.h"
#include "platform/settings/SettingsStore.h"
#include "platform/toolkit/MessageBox.h"
#include "tests/support/Options.h"
#include "tests/ui/DialogTestFolder.h"

#include <functional>
#include <set>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#include <string>
#include <vector>

namespace {

using tk::testing::click;

using res::IDC_HEIGHT;
using res::IDC_RESET_FILES;
using res::IDC_WIDTH;

using testing_support::customFlags;
using testing_support::customSize;

// Returns the numbers of all ticked flag boxes, 1009 to 1039. Comparing the whole set also catches
// a box that is ticked but should not be.
std::set<int> tickedFlagBoxes(const tk::CDialog& dialog)
{
    std::set<int> ticked;
    for (int id = 1009; id <= 1039; ++id) {
        if (dialog.IsDlgButtonChecked(id))
            ticked.insert(id);
    }
    return ticked;
}

// The same for a handful of given controls. For a group of radio buttons the result shows both
// which one is ticked and that the others are clear.
std::set<int> tickedOf(const tk::CDialog& dialog, std::initializer_list<int> ids)
{
    std::set<int> ticked;
    for (const int id : ids) {
        if (dialog.IsDlgButtonChecked(id))
            ticked.insert(id);
    }
    return ticked;
}

// Runs the real dialog over stored options and compares what is stored before and after, so a test
// covers loading, the controls and saving together.
class AdvancedDlgTest : public DialogTestFolder {
protected:
    // Stores `before`, opens the dialog as the main dialog's Advanced button
    // does, plays step in it and returns what was stored when it closed.
    ConversionOptions runAdvanced(const ConversionOptions& before, std::function<void(tk::CDialog&)> step)
    {
        SettingsStore::save(before);
        // The step is queued before runModal, which returns only when the step has closed the
        // dialog.
        script.then(std::move(step));
        CAdvancedDlg dialog;
        dialog.runModal();
        expectScriptPlayed();
        const ConversionOptions stored = storedOptions();
        // The dialog's own record and the stored one must agree after OK and after Cancel alike,
        // since the caller may go on with either.
        EXPECT_EQ(dialog.options(), stored);
        return stored;
    }

    // Reads the options back through the normal load. EXPECT is used because the ASSERT macros
    // cannot stand in a function that returns a value.
    static ConversionOptions storedOptions()
    {
        ConversionOptions options;
        EXPECT_TRUE(SettingsStore::load(options));
        return options;
    }
};

TEST_F(AdvancedDlgTest, ShowsTheStoredFlagSetOnTheBoxes)
{
    struct Case {
        const char* what;
        ConversionOptions stored;
        std::set<int> ticked;
    };
    // 0x47 is 0x40 + 0x04 + 0x02 + 0x01, shown on boxes 1016, 1011, 1010 and 1009; as all four are
    // set, the combination box 1038 is ticked too. In 0x400091 the bit 0x10 ticks both 1013 and
    // 1014.
    const Case cases[] = {
        {"the members of PF_NoOcclude tick it", customFlags(0x00000047), {1009, 1010, 1011, 1016, 1038}},
        {"the members of PF_NoShadows tick it, and both names of 0x10",
         customFlags(0x00400091),
         {1009, 1013, 1014, 1017, 1034, 1039}},
        {"both names of a shared bit", customFlags(0x00201000), {1022, 1023, 1032, 1033}},
        {"a bit without a name ticks nothing", customFlags(0x01000000), {}},
        {"derived flags still show the custom set",
         ConversionOptions{false, 256, 256, TxAssume256, 0x08000100, false},
         {1018, 1037}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runAdvanced(c.stored, [&](tk::CDialog& open) {
            EXPECT_EQ(tickedFlagBoxes(open), c.ticked);
            // The flag mode decides only whether the boxes are enabled. Their ticks show the
            // stored set in both modes.
            for (int id = 1009; id <= 1039; ++id)
                EXPECT_EQ(open.IsWindowEnabled(id), c.stored.useCustomFlags) << id;
            EXPECT_EQ(tickedOf(open, {1055, 1056}), std::set<int>{c.stored.useCustomFlags ? 1056 : 1055});
            click(open, tk::IDCANCEL);
        });
    }
}

TEST_F(AdvancedDlgTest, ShowsTheTextureModeAndTheStoredSizeWithinTheSpinnerRange)
{
    struct Case {
        const char* what;
        ConversionOptions stored;
        std::set<int> tickedMode;
        bool sizeEnabled;
        const char* width;
        const char* height;
    };
    // The shown size goes through the spinners even where the mode does not use it: a stored
    // height of 20 appears as 32 in a disabled edit.
    const Case cases[] = {
        {"custom size, 4096 shown as 2048", customSize(4096, 128), {1059}, true, "2048", "128"},
        {"assumed size: the stored size shows, disabled", customSize(300, 20, TxAssume256), {1057}, false, "300", "32"},
        {"prompt mode", customSize(640, 480, TxPrompt), {1058}, false, "640", "480"},
        {"an unknown mode ticks nothing",
         customSize(512, 512, static_cast<TextureSizeMode>(7)),
         {},
         true,
         "512",
         "512"},
        // The spinners take the low 16 bits: 65536 + 10 is 10, limited to 32.
        {"the low 16 bits of the size", customSize(65536 + 10, 65536 + 1000), {1059}, true, "32", "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runAdvanced(c.stored, [&](tk::CDialog& open) {
            // Mode 7 ticks no button and still leaves the size controls enabled, so enabling
            // cannot hang on the custom button being ticked.
            EXPECT_EQ(tickedOf(open, {1057, 1058, 1059}), c.tickedMode);
            for (const int id : {1060, 1061, 1063, 1064, 1065})
                EXPECT_EQ(open.IsWindowEnabled(id), c.sizeEnabled) << id;
            // The two spinners stay enabled in every mode, unlike the edits they belong to.
            EXPECT_TRUE(open.IsWindowEnabled(1074));
            EXPECT_TRUE(open.IsWindowEnabled(1076));
            EXPECT_EQ(open.GetDlgItemText(IDC_WIDTH), c.width);
            EXPECT_EQ(open.GetDlgItemText(IDC_HEIGHT), c.height);
            click(open, tk::IDCANCEL);
        });
    }
}

// Ticking a combination ticks its members, and clearing a member clears each combination that
// contains it. The reverse does not hold: clearing a combination leaves the members, and
// completing the members by hand does not tick it.
TEST_F(AdvancedDlgTest, ClicksOnFlagBoxesFollowTheCombinationRules)
{
    struct Case {
        const char* what;
        PolyFlagSet stored;
        std::vector<int> clicks;
        std::set<int> ticked;
        PolyFlagSet confirmed;
    };
    // Worked example: both combinations together give 0x47 | 0x400091 = 0x4000D7. Clearing box
    // 1009 removes bit 0x01, which leaves 0x4000D6, and unticks 1038 and 1039, as both contain
    // that bit.
    const Case cases[] = {
        {"ticking PF_NoOcclude ticks its members", 0, {1038}, {1009, 1010, 1011, 1016, 1038}, 0x47},
        {"ticking PF_NoShadows ticks its members", 0, {1039}, {1009, 1013, 1017, 1034, 1039}, 0x400091},
        {"clearing a combination keeps its members", 0, {1039, 1039}, {1009, 1013, 1017, 1034}, 0x400091},
        {"clearing PF_Invisible clears both combinations",
         0,
         {1038, 1039, 1009},
         {1010, 1011, 1013, 1016, 1017, 1034},
         0x4000D6},
        {"clearing PF_Masked clears PF_NoOcclude", 0x47, {1010}, {1009, 1011, 1016}, 0x45},
        {"clearing PF_Modulated clears PF_NoOcclude", 0x47, {1016}, {1009, 1010, 1011}, 0x07},
        {"clearing PF_Unlit clears PF_NoShadows", 0x400091, {1034}, {1009, 1013, 1014, 1017}, 0x91},
        {"clearing PF_FakeBackdrop clears PF_NoShadows", 0x400091, {1017}, {1009, 1013, 1014, 1034}, 0x400011},
        {"clearing PF_Environment clears PF_NoShadows", 0x400091, {1013}, {1009, 1014, 1017, 1034}, 0x400091},
        {"clearing PF_ForceViewZone clears no combination", 0x400091, {1014}, {1009, 1013, 1017, 1034, 1039}, 0x400091},
        {"completing the members does not tick the combination",
         0,
         {1010, 1011, 1009, 1016},
         {1009, 1010, 1011, 1016},
         0x47},
        {"PF_ForceViewZone alone", 0, {1014}, {1014}, 0x10},
        {"a box without rules", 0x47, {1012}, {1009, 1010, 1011, 1012, 1016, 1038}, 0x4F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConversionOptions stored = runAdvanced(customFlags(c.stored), [&](tk::CDialog& open) {
            // A click toggles, so a number listed twice is ticked and then cleared.
            for (const int id : c.clicks)
                click(open, id);
            EXPECT_EQ(tickedFlagBoxes(open), c.ticked);
            click(open, tk::IDOK);
        });
        // Ticks and confirmed bits can differ. With 1013 cleared, box 1014 still stands for the
        // same bit 0x10, so 0x400091 is stored unchanged.
        EXPECT_EQ(stored.polyFlags, c.confirmed);
    }
}

TEST_F(AdvancedDlgTest, ConfirmedSetsShowAgainWithBothNamesAndTheirCombinations)
{
    // Ticking PF_ForceViewZone confirms 0x10, which shows both of its names;
    // a cleared PF_NoShadows whose members stayed comes back ticked.
    runAdvanced(customFlags(0), [](tk::CDialog& open) {
        // This click sets 0x10 through its second name; the next two tick the combination and
        // clear it again. The members left ticked add up to 0x400091, with box 1039 itself clear
        // when OK is pressed.
        click(open, 1014);
        click(open, 1039);
        click(open, 1039);
        click(open, tk::IDOK);
    });
    // The second opening does not use runAdvanced, which would first store other options over the
    // confirmed ones.
    script.then([](tk::CDialog& open) {
        EXPECT_EQ(tickedFlagBoxes(open), (std::set<int>{1009, 1013, 1014, 1017, 1034, 1039}));
        click(open, tk::IDCANCEL);
    });
    CAdvancedDlg reopened;
    reopened.runModal();
    expectScriptPlayed();
}

TEST_F(AdvancedDlgTest, OkDropsBitsWithoutANameEvenWhenFlagsAreDerived)
{
    ConversionOptions derived;
    // No box stands for the bits of 0xF1000000. OK builds the set from the boxes, so only 0x47
    // survives, although the flags are derived and the boxes disabled.
    derived.polyFlags = 0xF1000047;
    const ConversionOptions stored = runAdvanced(derived, [](tk::CDialog& open) { click(open, tk::IDOK); });
    EXPECT_EQ(stored.polyFlags, 0x47u);
    EXPECT_FALSE(stored.useCustomFlags);

    const ConversionOptions unnamedOnly =
        runAdvanced(customFlags(0x01000000), [](tk::CDialog& open) { click(open, tk::IDOK); });
    EXPECT_EQ(unnamedOnly.polyFlags, 0u);
}

TEST_F(AdvancedDlgTest, OkReadsTheSizeEditsOnlyInCustomMode)
{
    struct Case {
        const char* what;
        ConversionOptions stored;
        std::vector<int> clicks;
        // A null pointer leaves the edit alone, whereas "" empties it, and an empty edit is stored
        // as 0.
        const char* typedWidth;  // nullptr: left as shown
        const char* typedHeight;
        TextureSizeMode mode;
        std::int32_t width;
        std::int32_t height;
    };
    // The spinner limits a value when the dialog fills the edit, not when OK reads it. So an
    // untouched 4096 is stored as the 2048 on show, while a typed 5000 is stored as it is.
    const Case cases[] = {
        {"custom: the shown 2048 is stored for 4096", customSize(4096, 128), {}, nullptr, nullptr, TxCustom, 2048, 128},
        {"custom: no range limit, an empty edit gives 0", customSize(256, 256), {}, "5000", "", TxCustom, 5000, 0},
        {"assumed: the edits are not read",
         customSize(300, 400, TxAssume256),
         {},
         "5000",
         "6000",
         TxAssume256,
         300,
         400},
        {"prompt: the edits are not read", customSize(300, 400, TxPrompt), {}, "5000", "6000", TxPrompt, 300, 400},
        {"switching to custom reads them", customSize(300, 400, TxAssume256), {1059}, "640", "480", TxCustom, 640, 480},
        {"switching away from custom does not", customSize(300, 400), {1057}, "640", "480", TxAssume256, 300, 400},
        {"an unknown mode does not read them",
         customSize(300, 400, static_cast<TextureSizeMode>(7)),
         {},
         "640",
         "480",
         static_cast<TextureSizeMode>(7),
         300,
         400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConversionOptions stored = runAdvanced(c.stored, [&](tk::CDialog& open) {
            // The clicks come before the typing, so that the mode in force at OK alone decides
            // whether the typed numbers are read.
            for (const int id : c.clicks)
                click(open, id);
            if (c.typedWidth)
                open.SetDlgItemText(IDC_WIDTH, c.typedWidth);
            if (c.typedHeight)
                open.SetDlgItemText(IDC_HEIGHT, c.typedHeight);
            click(open, tk::IDOK);
        });
        EXPECT_EQ(stored.txOpt, c.mode);
        EXPECT_EQ(stored.txWidth, c.width);
        EXPECT_EQ(stored.txHeight, c.height);
    }
}

// The flag mode and the texture mode are kept although the dialog is cancelled. The typed width,
// the ticked flag and the choice to reset the files are dropped.
TEST_F(AdvancedDlgTest, CancelKeepsTheModeClicksAndDropsEverythingElse)
{
    ConversionOptions before = customSize(300, 400);
    before.polyFlags = PF_TwoSided;
    const ConversionOptions stored = runAdvanced(before, [](tk::CDialog& open) {
        click(open, 1056);  // Use Custom Flags
        click(open, 1058);  // Prompt for Size
        open.SetDlgItemText(IDC_WIDTH, "999");
        click(open, 1012);
        click(open, IDC_RESET_FILES);
        click(open, tk::IDCANCEL);
    });
    // Built from the options stored before, with just the two modes changed, so the comparison
    // also shows that no other field moved.
    ConversionOptions expected = before;
    expected.useCustomFlags = true;
    expected.txOpt = TxPrompt;
    EXPECT_EQ(stored, expected);
}

TEST_F(AdvancedDlgTest, EscapeAndTheCloseBoxCancelLikeTheButton)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Escape");
        // The two clicks tell the rules apart: the texture mode from 1059 must survive the cancel,
        // while the reset choice must not.
        const ConversionOptions stored = runAdvanced(ConversionOptions{}, [closeBox](tk::CDialog& open) {
            click(open, 1059);
            click(open, IDC_RESET_FILES);
            if (closeBox)
                tk::testing::pressCloseBox(open);
            else
                tk::testing::pressKey(open, 1, tk::testing::Key::Escape);
        });
        EXPECT_EQ(stored.txOpt, TxCustom);
        EXPECT_FALSE(stored.resetFiles);
    }
}

// A click on a flag mode fills all controls again from the record, which loses whatever was ticked
// or typed but not yet confirmed. OK after such a click therefore stores the old values.
TEST_F(AdvancedDlgTest, FlagModeClicksRefillTheControlsFromTheRecord)
{
    ConversionOptions before = customSize(300, 400);
    before.useCustomFlags = true;
    before.polyFlags = PF_TwoSided;
    const ConversionOptions stored = runAdvanced(before, [](tk::CDialog& open) {
        click(open, 1012);
        open.SetDlgItemText(IDC_WIDTH, "999");
        click(open, IDC_RESET_FILES);

        click(open, 1055);  // Derive Flags from ASE file
        // Only the stored PF_TwoSided, box 1018, is left; the tick on 1012 is gone. The width
        // returns from 999 to 300 in the same way.
        EXPECT_EQ(tickedFlagBoxes(open), std::set<int>{1018});
        EXPECT_FALSE(open.IsWindowEnabled(1018));
        EXPECT_EQ(open.GetDlgItemText(IDC_WIDTH), "300");
        EXPECT_EQ(tickedOf(open, {1088, 1089}), std::set<int>{1088});

        click(open, 1056);  // Use Custom Flags
        EXPECT_EQ(tickedFlagBoxes(open), std::set<int>{1018});
        EXPECT_TRUE(open.IsWindowEnabled(1018));
        click(open, tk::IDOK);
    });
    EXPECT_EQ(stored, before);
}

// The controls must follow within the same open dialog, right after the click, and in both
// directions: custom enables them and prompt disables them again.
TEST_F(AdvancedDlgTest, TextureModeClicksEnableTheCustomSizeAtOnce)
{
    runAdvanced(ConversionOptions{}, [](tk::CDialog& open) {
        for (const int id : {1060, 1061, 1063, 1064, 1065})
            EXPECT_FALSE(open.IsWindowEnabled(id)) << id;
        click(open, 1059);
        for (const int id : {1060, 1061, 1063, 1064, 1065})
            EXPECT_TRUE(open.IsWindowEnabled(id)) << id;
        click(open, 1058);
        for (const int id : {1060, 1061, 1063, 1064, 1065})
            EXPECT_FALSE(open.IsWindowEnabled(id)) << id;
        click(open, tk::IDOK);
    });
}

TEST_F(AdvancedDlgTest, AfterConversionChoiceIsTakenOnOk)
{
    const ConversionOptions stored = runAdvanced(ConversionOptions{}, [](tk::CDialog& open) {
        EXPECT_EQ(tickedOf(open, {1088, 1089}), std::set<int>{1088});
        click(open, IDC_RESET_FILES);
        click(open, tk::IDOK);
    });
    EXPECT_TRUE(stored.resetFiles);
    // A second opening checks the display side: the stored choice must tick 1089 and leave 1088
    // clear.
    runAdvanced(stored, [](tk::CDialog& open) {
        EXPECT_EQ(tickedOf(open, {1088, 1089}), std::set<int>{1089});
        click(open, tk::IDCANCEL);
    });
}

// "Accept files from other exporters" and "Write the brush inside a map":
// each box shows its option, changes only its own, and only on OK.
TEST_F(AdvancedDlgTest, TheLenientAndMapBoxesAreTakenOnOkOnly)
{
    // Pairs a box with the option it stands for through a pointer to member, so the same steps run
    // for both.
    struct Box {
        int id;
        bool ConversionOptions::*option;
    };
    for (const Box box :
         {Box{res::IDC_LENIENT, &ConversionOptions::lenient}, Box{res::IDC_MAP, &ConversionOptions::map}}) {
        SCOPED_TRACE(box.id);
        // Three openings follow one another, each starting from the result of the last: tick and
        // OK stores the option, untick and Cancel keeps it, untick and OK brings back the
        // defaults.
        ConversionOptions stored = runAdvanced(ConversionOptions{}, [&](tk::CDialog& open) {
            EXPECT_FALSE(open.IsDlgButtonChecked(box.id));
            EXPECT_TRUE(open.IsWindowEnabled(box.id));
            click(open, box.id);
            click(open, tk::IDOK);
        });
        ConversionOptions expected;
        expected.*box.option = true;
        // The whole record is compared, so a box that also changed its neighbour's option would
        // fail here.
        EXPECT_EQ(stored, expected);
        stored = runAdvanced(stored, [&](tk::CDialog& open) {
            EXPECT_TRUE(open.IsDlgButtonChecked(box.id));
            click(open, box.id);
            click(open, tk::IDCANCEL);
        });
        EXPECT_EQ(stored, expected);
        stored = runAdvanced(stored, [&](tk::CDialog& open) {
            click(open, box.id);
            click(open, tk::IDOK);
        });
        EXPECT_EQ(stored, ConversionOptions{});
    }
}

// Flags, texture mode and size fall back to their defaults together, while the flag mode and the
// reset choice still come from the stored values.
TEST_F(AdvancedDlgTest, AFailedLoadFallsBackForFlagsAndSizeButKeepsTheTwoChoices)
{
    ConversionOptions before = customSize(640, 480);
    before.polyFlags = PF_Portal;
    before.useCustomFlags = true;
    before.resetFiles = true;
    SettingsStore::save(before);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orbisle\\Kestrane", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // One missing value is enough to make the load fail. The other stored values stay in place,
    // among them the width of 640, which must not show up in the dialog.
    EXPECT_EQ(RegDeleteValueA(key, "TxHeight"), ERROR_SUCCESS);
    RegCloseKey(key);

    script.then([](tk::CDialog& open) {
        EXPECT_EQ(tickedFlagBoxes(open), std::set<int>{});
        // The stored mode was custom, button 1059; after the failed load the default, 1057, is
        // ticked.
        EXPECT_EQ(tickedOf(open, {1057, 1058, 1059}), std::set<int>{1057});
        EXPECT_EQ(open.GetDlgItemText(IDC_WIDTH), "256");
        EXPECT_EQ(tickedOf(open, {1055, 1056}), std::set<int>{1056});
        EXPECT_EQ(tickedOf(open, {1088, 1089}), std::set<int>{1089});
        click(open, tk::IDCANCEL);
    });
    CAdvancedDlg dialog;
    dialog.runModal();
    expectScriptPlayed();
    ConversionOptions expected;
    expected.useCustomFlags = true;
    expected.resetFiles = true;
    // Cancelling also writes the record back in full: storedOptions expects the load to succeed,
    // which it could not do with TxHeight still missing.
    EXPECT_EQ(storedOptions(), expected);
}

#if !defined(_WIN32)
// Another program holds the options lock past the wait while the dialog is
// open: closing it saves without the lock and a warning box says so.
TEST_F(AdvancedDlgTest, ASaveWithoutTheLockIsToldInABox)
{
    // This first save leaves the lock file in place, which the open call below needs because it
    // does not pass O_CREAT.
    SettingsStore::save(ConversionOptions());
    const std::filesystem::path lock = m_config.folder() / "kestrane" / "registry" / "lock";
    int held = -1;
    script.then([&](tk::CDialog& open) {
        // A flock lock belongs to the open file description, so this separate open conflicts with
        // the dialog's own lock just as another program's would, even within one process.
        held = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        // The save on OK runs while the lock is held, and runModal returns after the wait has run
        // out. The test therefore takes as long as that wait.
        click(open, tk::IDOK);
    });
    CAdvancedDlg dialog;
    dialog.runModal();
    ::close(held);
    expectScriptPlayed();
    // An ASSERT, because the lines below index the first box.
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].type, tk::MB_OK | tk::MB_ICONWARNING);
    // A search limited to position 0 that returns 0 means that the text starts with this sentence.
    // What follows it is left open.
    EXPECT_EQ(prompts.boxes()[0].text.rfind("The options were saved without the lock that keeps two programs from "
                                            "saving them at once (another program has held it for 10 seconds)",
                                            0),
              0u)
        << prompts.boxes()[0].text;
}
#endif

TEST_F(AdvancedDlgTest, ToolTipsExplainTheFlagsAndOptions)
{
    struct Case {
        int id;
        const char* text;
    };
    // The texts are spelled out here because the loop over the flag boxes compares the dialog with
    // the string table, where a wrong entry would agree with itself.
    const Case cases[] = {
        {1009, "Polygon is invisible"},
        {1023, "Game specific polygon level render control.  Numerically equal to PF_BigWavy flag."},
        {1028, "Polygon appears wavy like clouds"},
        {1032, "Use Gouraud shading.  Numerically equal to PF_NoBoundRejection flag."},
        {1039, "Combination of these flags : PF_Unlit | PF_Invisible | PF_Environment | PF_FakeBackDrop"},
        {1055, "Polygon flags in T3D file will be based on ASE polygon settings"},
        {1056, "Polygon flags in T3D will be those shown below"},
        {1057, "Uses default Unreal texture dimensions of 256 x 256 pixels"},
        {1058, "During conversion you will be prompted for each texture dimensions"},
        {1059, "Use custom texture dimensions"},
        {1060, "Height of texture in pixels"},
        {1061, "Width of texture in pixels"},
        {1090, "Also read files of other exporters: lines they leave out are taken as 3ds Max writes them, and each "
               "kind of substitution is listed after the conversion"},
        {1091, "Write the brush inside one brush actor of a map, as the editor's paste and map import and the "
               "Blender add-on read it; without it, the bare brush that the editor's brush import reads"},
    };
    runAdvanced(ConversionOptions{}, [&](tk::CDialog& open) {
        for (const Case& c : cases)
            EXPECT_EQ(open.toolTipText(c.id), c.text) << c.id;
        // Flag checkbox 1009 + r shows string 109 + r.
        for (int id = 1009; id <= 1039; ++id)
            EXPECT_EQ(open.toolTipText(id), res::loadString(id - 900)) << id;
        // These controls have no text, and asking for it gives an empty string.
        for (const int id : {1, 2, 1045, 1051, 1052, 1063, 1064, 1065, 1074, 1076, 1086, 1088, 1089})
            EXPECT_EQ(open.toolTipText(id), "") << id;

        // Flags are derived and the size is assumed, so these are disabled,
        // and they still explain themselves under the mouse.
        for (const Case& c :
             {Case{1020, "Automatically pans in V direction"}, Case{1060, "Height of texture in pixels"}}) {
            ASSERT_FALSE(open.IsWindowEnabled(c.id));
            // Goes by what appears under the mouse, not by the stored text: a disabled control
            // could have a text and still never show it.
            EXPECT_EQ(tk::testing::hoverToolTip(open, c.id), c.text);
        }
        click(open, tk::IDCANCEL);
    });
}

}  // namespace
