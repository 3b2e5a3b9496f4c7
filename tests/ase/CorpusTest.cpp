#include "core/ase/Scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Every real file of the corpus loads with the result its EXPECTED.tsv row
// gives (columns: file, load_result, ...; first line is the heading).
TEST(Corpus, EveryFileLoadsWithItsExpectedResult)
{
    const std::string folder = KESTRANE_ASE_CORPUS;
    std::ifstream table(folder + "/EXPECTED.tsv");
    ASSERT_TRUE(table) << folder;
    std::string row;
    std::getline(table, row);
    int files = 0;
    while (std::getline(table, row)) {
        std::istringstream fields(row);
        std::string file;
        int expected = 0;
        ASSERT_TRUE(std::getline(fields, file, '\t') && fields >> expected) << row;
        SCOPED_TRACE(file);
        const ASE::LoadResult loaded = ASE::loadScene(folder + "/" + file);
        const ASE::LoadFailure failure = loaded.failure.value_or(ASE::LoadFailure{});
        EXPECT_EQ(ASE::codeNumber(loaded.code()), expected) << failure.reason << " at line " << failure.line;
        EXPECT_EQ(loaded.scene.name, file);
        ++files;
    }
    EXPECT_EQ(files, 14);
}

}  // namespace
