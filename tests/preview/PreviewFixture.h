#pragma once

#include "dialogs/ui/CResultsDlg.h"
#include "platform/toolkit/testing/ScriptedPrompts.h"
#include "tests/preview/SampleBrush.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

// The Results dialog of a conversion that wrote the sample brush as
// room.t3d into a folder of its own, with the prompts scripted: where
// every preview test starts, on each toolkit.
class PreviewFixture : public ::testing::Test {
protected:
    PreviewFixture()
    {
        writeSampleBrush(m_t3dPath);
        m_results.t3dPath = m_t3dPath;
        m_results.brushName = "room";
        m_results.fileName = "room.t3d";
    }

    testing_support::TemporaryFolder m_folder{"kestrane-preview-window"};
    std::string m_t3dPath = (m_folder / "room.t3d").string();
    CResultsDlg m_results;
    tk::testing::ScriptedPrompts m_prompts;
};
