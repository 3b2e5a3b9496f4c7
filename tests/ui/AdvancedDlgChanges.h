#pragma once

#include "core/t3d/PolyFlags.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/ui/FlagCheckboxes.h"
#include "platform/toolkit/testing/DialogScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The inputs of the Advanced dialog that change several controls, and the
// check that the screen showed each of them as one change. Each platform's
// test gives the input as a person would and records the look each control
// painted, after every step where the system may show the window.

// What a control shows of such a change: its tick and whether it is enabled.
struct ControlLook {
    bool checked;
    bool enabled;
    bool operator==(const ControlLook&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ControlLook& look)
{
    return out << (look.checked ? "ticked" : "clear") << (look.enabled ? "" : " disabled");
}

// By control number.
using ControlLooks = std::map<int, ControlLook>;

// A key pressed where the focus is, or else a click on a control.
struct ControlsChange {
    const char* what;
    int focusedId;  // before the input
    std::optional<tk::testing::Key> key;
    int clickedId;
    int tickedId;  // the button ticked after it
    std::vector<int> watched;
};

// In the order given, from the stored defaults: derived flags, 256 x 256.
inline std::vector<ControlsChange> advancedDialogChanges()
{
    using res::IDC_ASSUME_256, res::IDC_CUSTOM_FLAGS, res::IDC_CUSTOM_SIZE, res::IDC_DERIVE_FLAGS, res::IDC_PROMPT_SIZE,
        tk::testing::Key;
    std::vector<int> flags{IDC_DERIVE_FLAGS, IDC_CUSTOM_FLAGS};
    for (std::size_t row = 0; row < POLY_FLAG_COUNT; ++row)
        flags.push_back(flagCheckboxId(row));
    const std::vector<int> sizes{IDC_ASSUME_256, IDC_PROMPT_SIZE,          IDC_CUSTOM_SIZE,       res::IDC_HEIGHT,
                                 res::IDC_WIDTH, res::IDC_CUSTOM_SIZE_BOX, res::IDC_HEIGHT_LABEL, res::IDC_WIDTH_LABEL};
    const int noOcclude = flagCheckboxId(ROW_NoOcclude);
    return {
        {"click Use Custom Flags", IDC_DERIVE_FLAGS, {}, IDC_CUSTOM_FLAGS, IDC_CUSTOM_FLAGS, flags},
        {"click PF_NoOcclude", IDC_CUSTOM_FLAGS, {}, noOcclude, noOcclude, flags},
        {"Up to Derive Flags", IDC_CUSTOM_FLAGS, Key::Up, 0, IDC_DERIVE_FLAGS, flags},
        {"Down to Use Custom Flags", IDC_DERIVE_FLAGS, Key::Down, 0, IDC_CUSTOM_FLAGS, flags},
        {"click Derive Flags", IDC_CUSTOM_FLAGS, {}, IDC_DERIVE_FLAGS, IDC_DERIVE_FLAGS, flags},
        {"click Use Custom Size", IDC_ASSUME_256, {}, IDC_CUSTOM_SIZE, IDC_CUSTOM_SIZE, sizes},
        {"Up to Prompt for Size", IDC_CUSTOM_SIZE, Key::Up, 0, IDC_PROMPT_SIZE, sizes},
    };
}

// The controls whose look in frame differs from the one before.
inline std::string changedIn(const ControlLooks& frame, const ControlLooks& before)
{
    std::string ids;
    for (const auto& [id, look] : frame) {
        if (look != before.at(id))
            ids.append(" ").append(std::to_string(id));
    }
    return ids;
}

// Every frame showed the looks of before or those of after, and the
// controls painted all of after in the end.
inline void expectShownAsOneChange(const ControlsChange& change, const ControlLooks& before, const ControlLooks& after,
                                   const ControlLooks& drawn, const std::vector<ControlLooks>& frames)
{
    EXPECT_NE(before, after) << change.what;
    EXPECT_EQ(drawn, after) << change.what << ": not all of the change was drawn";
    const auto halfway = std::find_if(frames.begin(), frames.end(),
                                      [&](const ControlLooks& frame) { return frame != before && frame != after; });
    EXPECT_TRUE(halfway == frames.end()) << change.what << ": in frame " << (halfway - frames.begin()) << " of "
                                         << frames.size() << " only" << changedIn(*halfway, before)
                                         << " showed the change";
}
