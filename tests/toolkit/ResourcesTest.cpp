/*
 * Checks the built-in resources by number: dialog templates, strings, bitmaps and icons. Known
 * numbers must give complete, consistent data, and the unknown numbers tried here must give a null
 * pointer, an empty string or a null picture, which callers can test for.
 */
#include "dialogs/resources/DialogTemplates.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/resources/StringTable.h"
#include "platform/toolkit/WindowSystem.h"
#include "platform/toolkit/qt/Pictures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Resources, EveryTemplateExistsWithUniqueControlsInsideItsFrame)
{
    for (int id : {100, 102, 136, 137, 140}) {
        const tk::DialogTemplate* dialog = res::findDialogTemplate(id);
        ASSERT_NE(dialog, nullptr) << id;
        std::set<int> numbers;
        for (const tk::ControlTemplate& control : dialog->controls) {
            // Numbers of zero or below may repeat within a template; positive ones must be unique,
            // because a control is looked up by its number.
            if (control.id > 0) {
                EXPECT_TRUE(numbers.insert(control.id).second) << id << ": " << control.id;
            }
            // Measured in dialog units; a control may touch the frame but not cross it.
            EXPECT_LE(control.x + control.cx, dialog->cx) << id << ": " << control.id;
            EXPECT_LE(control.y + control.cy, dialog->cy) << id << ": " << control.id;
        }
    }
    EXPECT_EQ(res::findDialogTemplate(101), nullptr);
    EXPECT_EQ(res::allDialogTemplates().size(), 5u);
}

// The boxes are collected in template order and not sorted, so box i must be number 1009 + i, up
// to 1039 for i = 30. The two option boxes are set apart first, as they lie outside that run.
TEST(Resources, AdvancedTemplateHasACheckboxPerFlagInNumberOrder)
{
    const tk::DialogTemplate* dialog = res::findDialogTemplate(res::IDD_ADVANCED);
    std::vector<int> boxes;
    std::set<int> optionBoxes;
    for (const tk::ControlTemplate& control : dialog->controls) {
        if (control.kind != tk::ControlKind::AutoCheckBox)
            continue;
        if (control.id == res::IDC_LENIENT || control.id == res::IDC_MAP)
            optionBoxes.insert(control.id);
        else
            boxes.push_back(control.id);
    }
    EXPECT_EQ(optionBoxes, (std::set<int>{res::IDC_LENIENT, res::IDC_MAP}));
    ASSERT_EQ(boxes.size(), 31u);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(boxes[static_cast<std::size_t>(i)], 1009 + i);
}

TEST(Resources, StringTableHoldsEveryEntryFrom101To148)
{
    for (int id = 101; id <= 148; ++id)
        EXPECT_FALSE(res::loadString(id).empty()) << id;
    EXPECT_EQ(res::loadString(100), "");
    EXPECT_EQ(res::loadString(149), "");
    EXPECT_EQ(res::loadString(101), "About Kestrane Convertor");
    EXPECT_EQ(res::loadString(108), "Convert ASE file to T3D file");
    EXPECT_EQ(res::loadString(123),
              "Game specific polygon level render control.  Numerically equal to PF_BigWavy flag.");
    EXPECT_EQ(res::loadString(139),
              "Combination of these flags : PF_Unlit | PF_Invisible | PF_Environment | PF_FakeBackDrop");
    EXPECT_EQ(res::loadString(146), "Width of texture in pixels");
}

TEST(Resources, PicturesHaveTheirPixelSizes)
{
    const QImage banner = tk::loadBitmap(res::IDB_BANNER);
    const QImage about = tk::loadBitmap(res::IDB_ABOUT);
    EXPECT_EQ(banner.size(), QSize(111, 111));
    EXPECT_EQ(about.size(), QSize(77, 76));
    EXPECT_FALSE(banner.hasAlphaChannel());
    EXPECT_TRUE(tk::loadBitmap(1).isNull());

    const QIcon icon = tk::LoadIcon(res::IDI_MAINFRAME);
    const QList<QSize> sizes = icon.availableSizes();
    // The icon must carry these sizes itself; availableSizes does not list scaled ones.
    for (int size : {16, 32, 48})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_TRUE(tk::LoadIcon(5).isNull());
}

}  // namespace
