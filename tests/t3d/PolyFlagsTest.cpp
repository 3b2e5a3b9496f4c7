/*
 * Checks how a set of polygon flag bits and a row of checkboxes turn into each other. showOnBoxes
 * ticks the rows whose bits are in a set, rebuildFromBoxes goes back to a set, and applyClickRules
 * adjusts the other boxes after one has been toggled. The two directions are not exact inverses:
 * bits without a name are lost, and names that share a bit come back together. The tests find rows
 * by name and mostly compare names, so a failure can be read without the table.
 */
#include "core/t3d/PolyFlags.h"

#include <bit>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An unknown name records a failure but does not stop the test: it goes on with row 0, so later
// messages may speak of the wrong row.
std::size_t rowOf(const char* name)
{
    for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row) {
        if (std::strcmp(POLY_FLAG_TABLE[row].name, name) == 0)
            return row;
    }
    ADD_FAILURE() << "no row " << name;
    return 0;
}

std::set<std::string> tickedNames(const PolyFlagBoxes& boxes)
{
    std::set<std::string> names;
    for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row) {
        if (boxes[row])
            names.insert(POLY_FLAG_TABLE[row].name);
    }
    return names;
}

// Works on its own copy of the boxes, so a caller must keep the returned value to build on the
// click.
PolyFlagBoxes click(PolyFlagBoxes boxes, const char* name)
{
    const std::size_t row = rowOf(name);
    boxes[row] = !boxes[row];
    // Must follow the toggle, as the rules go by the box's new state.
    applyClickRules(boxes, row);
    return boxes;
}

TEST(PolyFlags, TableRowsAreInCheckboxOrderWithTheirOwnValues)
{
    EXPECT_EQ(rowOf("PF_Invisible"), 0u);
    // strcmp tells upper from lower case, so the capital L is part of the name.
    EXPECT_EQ(rowOf("PF_CLoudWavy"), 19u);
    EXPECT_EQ(rowOf("PF_Mirrored"), 28u);
    EXPECT_EQ(POLY_FLAG_TABLE[rowOf("PF_CLoudWavy")].value, 0x00020000u);
    EXPECT_EQ(POLY_FLAG_TABLE[rowOf("PF_Mirrored")].value, 0x08000000u);
    // The two combinations have just PF_Invisible in common: 0x47 & 0x00400091 = 0x1.
    EXPECT_EQ(PF_NoOcclude, 0x00000047u);
    EXPECT_EQ(PF_NoShadows, 0x00400091u);
    // The ROW_ constants must name the rows they say.
    EXPECT_EQ(ROW_Invisible, rowOf("PF_Invisible"));
    EXPECT_EQ(ROW_Masked, rowOf("PF_Masked"));
    EXPECT_EQ(ROW_Translucent, rowOf("PF_Translucent"));
    EXPECT_EQ(ROW_Environment, rowOf("PF_Environment"));
    EXPECT_EQ(ROW_Modulated, rowOf("PF_Modulated"));
    EXPECT_EQ(ROW_FakeBackdrop, rowOf("PF_FakeBackdrop"));
    EXPECT_EQ(ROW_Unlit, rowOf("PF_Unlit"));
    EXPECT_EQ(ROW_NoOcclude, rowOf("PF_NoOcclude"));
    EXPECT_EQ(ROW_NoShadows, rowOf("PF_NoShadows"));
}

TEST(PolyFlags, SingleFlagsCoverTwentySixDistinctBits)
{
    PolyFlagSet all = 0;
    for (std::size_t row = 0; row < ROW_NoOcclude; ++row)
        all |= POLY_FLAG_TABLE[row].value;
    // Bits are counted, not rows, because some names share one. 0xF3000000 holds the other 6 of 32
    // bits, so together the two checks leave 0x0CFFFFFF as the named bits.
    EXPECT_EQ(std::popcount(all), 26);
    EXPECT_EQ(all & 0xF3000000u, 0u);  // the bits without a name
}

TEST(PolyFlags, MembershipNeedsEveryBitOfTheFlag)
{
    EXPECT_TRUE(holdsFlag(0x47, PF_NoOcclude));
    // 0x46 lacks only bit 0x1. A test for any common bit would accept it, since 0x46 & 0x47 is
    // 0x46.
    EXPECT_FALSE(holdsFlag(0x46, PF_NoOcclude));
    EXPECT_TRUE(holdsFlag(0x10, PF_ForceViewZone));
    EXPECT_TRUE(holdsFlag(0x10, PF_Environment));
    EXPECT_FALSE(holdsFlag(0x20, PF_Environment));
}

TEST(PolyFlags, ShowsASetOnTheBoxes)
{
    struct Case {
        PolyFlagSet set;
        std::set<std::string> ticked;
    };
    // A combination ticks its own row and those of its members. Shared bits tick two names each:
    // 0x10 gives PF_Environment and PF_ForceViewZone, and the two bits of 0x00201000 give four
    // names.
    const Case cases[] = {
        {0x00000047, {"PF_Invisible", "PF_Masked", "PF_Translucent", "PF_Modulated", "PF_NoOcclude"}},
        {0x00400091,
         {"PF_Invisible", "PF_Environment", "PF_ForceViewZone", "PF_FakeBackdrop", "PF_Unlit", "PF_NoShadows"}},
        {0x00201000, {"PF_BigWavy", "PF_SpecialPolygon", "PF_Gouraud", "PF_NoBoundRejection"}},
        {0x01000000, {}},
        {0xF3000000, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tickedNames(showOnBoxes(c.set)), c.ticked) << std::hex << c.set;
}

TEST(PolyFlags, RebuildingDropsBitsWithoutAName)
{
    EXPECT_EQ(rebuildFromBoxes(showOnBoxes(0x01000000)), 0u);
    EXPECT_EQ(rebuildFromBoxes(showOnBoxes(0xFFFFFFFF)), 0x0CFFFFFFu);
    // The mask takes nothing away from 0x08A48301, so every bit has a name and the round trip must
    // be exact.
    const PolyFlagSet named = 0x08A48301 & 0x0CFFFFFF;
    EXPECT_EQ(rebuildFromBoxes(showOnBoxes(named)), named);
}

TEST(PolyFlags, OnePairNameTickedAloneGivesTheSharedBit)
{
    PolyFlagBoxes boxes = click(PolyFlagBoxes{}, "PF_ForceViewZone");
    EXPECT_EQ(tickedNames(boxes), (std::set<std::string>{"PF_ForceViewZone"}));
    // The boxes still know which of the two names was ticked, but the set keeps only 0x10, so
    // showing it again ticks both.
    const PolyFlagSet set = rebuildFromBoxes(boxes);
    EXPECT_EQ(set, 0x00000010u);
    EXPECT_EQ(tickedNames(showOnBoxes(set)), (std::set<std::string>{"PF_Environment", "PF_ForceViewZone"}));
}

TEST(PolyFlags, TickingACombinationTicksItsMembersAndClearingLeavesThem)
{
    PolyFlagBoxes boxes = click(PolyFlagBoxes{}, "PF_NoShadows");
    EXPECT_EQ(tickedNames(boxes),
              (std::set<std::string>{"PF_NoShadows", "PF_Unlit", "PF_Environment", "PF_Invisible", "PF_FakeBackdrop"}));
    // This second click clears the combination's own box only. The members still add up to
    // 0x00400091, so showing the rebuilt set ticks PF_NoShadows again.
    boxes = click(boxes, "PF_NoShadows");
    EXPECT_EQ(rebuildFromBoxes(boxes), 0x00400091u);
    EXPECT_TRUE(showOnBoxes(rebuildFromBoxes(boxes))[ROW_NoShadows]);

    boxes = click(PolyFlagBoxes{}, "PF_NoOcclude");
    EXPECT_EQ(tickedNames(boxes),
              (std::set<std::string>{"PF_NoOcclude", "PF_Masked", "PF_Translucent", "PF_Invisible", "PF_Modulated"}));
}

TEST(PolyFlags, ClearingAMemberClearsItsCombinations)
{
    struct Case {
        const char* member;
        bool noOccludeAfter;
        bool noShadowsAfter;
    };
    const Case cases[] = {
        {"PF_Masked", false, true},     {"PF_Translucent", false, true},  {"PF_Modulated", false, true},
        {"PF_Unlit", true, false},      {"PF_Environment", true, false},  {"PF_FakeBackdrop", true, false},
        {"PF_Invisible", false, false}, {"PF_ForceViewZone", true, true}, {"PF_TwoSided", true, true},
    };
    for (const Case& c : cases) {
        PolyFlagBoxes boxes = click(click(PolyFlagBoxes{}, "PF_NoOcclude"), "PF_NoShadows");
        // Ticked by hand, because a click on PF_NoShadows ticks PF_Environment but not the other
        // name of bit 0x10. Each member must be ticked here, or the click below would tick it
        // instead of clearing it.
        boxes[rowOf("PF_ForceViewZone")] = true;
        boxes[rowOf("PF_TwoSided")] = true;
        boxes = click(boxes, c.member);
        EXPECT_EQ(boxes[ROW_NoOcclude], c.noOccludeAfter) << c.member;
        EXPECT_EQ(boxes[ROW_NoShadows], c.noShadowsAfter) << c.member;
    }
}

TEST(PolyFlags, ClearingInvisibleUnderBothCombinationsKeepsTheOtherMembers)
{
    PolyFlagBoxes boxes = click(click(PolyFlagBoxes{}, "PF_NoOcclude"), "PF_NoShadows");
    boxes = click(boxes, "PF_Invisible");
    // In numbers: 0x47 | 0x00400091 = 0x004000D7, and without bit 0x1 that is 0x004000D6.
    EXPECT_EQ(rebuildFromBoxes(boxes), (PF_NoOcclude | PF_NoShadows) & ~PF_Invisible);
}

TEST(PolyFlags, TickingTheLastMemberDoesNotTickTheCombination)
{
    PolyFlagBoxes boxes{};
    for (const char* member : {"PF_Masked", "PF_Translucent", "PF_Invisible", "PF_Modulated"})
        boxes = click(boxes, member);
    // The click rules do not work upwards from members to a combination. The four bits make 0x47
    // all the same, so the box appears once the set is rebuilt and shown.
    EXPECT_FALSE(boxes[ROW_NoOcclude]);
    EXPECT_TRUE(showOnBoxes(rebuildFromBoxes(boxes))[ROW_NoOcclude]);
}

}  // namespace
