// An output path that names the scene file itself, under any spelling, is
// refused like the identical path: exit status 2, nothing written, the scene
// file as it was. Otherwise the conversion would truncate its own input.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/hostile/ChildProcess.h"
#include "tests/hostile/TriangleScene.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

class OutputNamesInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(folder / "maps");
        testing_support::writeBytes(folder / "maps" / "room.ase", scene);
        fs::create_symlink("room.ase", folder / "maps" / "link.ase");
        fs::create_hard_link(folder / "maps" / "room.ase", folder / "maps" / "hard.ase");
        fs::create_directory(folder / "other");
    }

    // Expects the program, run in folder/maps, to refuse the arguments and
    // leave every file as it was.
    void expectRefused(const std::vector<std::string>& arguments) const
    {
        std::string shown;
        for (const std::string& argument : arguments)
            shown += " '" + argument + "'";
        EXPECT_EQ(Hostile::runProgram(folder / "maps", arguments), 2) << shown;
        EXPECT_EQ(testing_support::readBytes(folder / "maps" / "room.ase"), scene) << shown;
        EXPECT_TRUE(fs::is_symlink(folder / "maps" / "link.ase")) << shown;
        EXPECT_FALSE(fs::exists(folder / "maps" / "room.t3d")) << shown;
    }

    testing_support::TemporaryFolder folder;
    const std::string scene = Hostile::TriangleScene().text();
};

TEST_F(OutputNamesInput, EverySpellingOfTheInputIsRefused)
{
    const std::string absolute = (folder / "maps" / "room.ase").string();
    const std::vector<std::vector<std::string>> refused = {
        {"room.ase", "room.ase"},
        {"room.ase", "./room.ase"},
        {"./room.ase", "room.ase"},
        {"room.ase", absolute},
        {"room.ase", "../maps/room.ase"},
        {"room.ase", "../other/../maps/room.ase"},
        {"room.ase", ".//room.ase"},
        {"room.ase", "link.ase"},
        {"link.ase", "room.ase"},
        {"room.ase", "hard.ase"},
        {"room.ase", "./room.ase", "/1024"},
    };
    for (const auto& arguments : refused)
        expectRefused(arguments);
}

// "scene.t3d" alone would be converted into "scene.t3d" itself.
TEST_F(OutputNamesInput, ADerivedOutputPathThatIsTheInputIsRefused)
{
    testing_support::writeBytes(folder / "maps" / "scene.t3d", scene);
    EXPECT_EQ(Hostile::runProgram(folder / "maps", {"scene.t3d"}), 2);
    EXPECT_EQ(testing_support::readBytes(folder / "maps" / "scene.t3d"), scene);
}

TEST_F(OutputNamesInput, AnotherFileOrOneNotThereYetIsConvertedInto)
{
    testing_support::writeBytes(folder / "maps" / "copy.ase", scene);
    EXPECT_EQ(Hostile::runProgram(folder / "maps", {"room.ase", "copy.ase"}), 0);
    EXPECT_EQ(testing_support::readBytes(folder / "maps" / "copy.ase").rfind("Begin Brush Name=room\r\n", 0), 0u);
    EXPECT_EQ(Hostile::runProgram(folder / "maps", {"room.ase", "../other/room.ase"}), 0);
    EXPECT_TRUE(fs::exists(folder / "other" / "room.ase"));
    EXPECT_EQ(testing_support::readBytes(folder / "maps" / "room.ase"), scene);
}

}  // namespace
