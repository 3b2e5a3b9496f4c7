#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/TemporaryFolder.h"
#include <gtest/gtest.h>

#include "app/UnattendedConversion.h"

namespace {

namespace fs = std::filesystem;

// Every real file of the corpus converts the way its EXPECTED.tsv row says:
// file, load_result, write_result_cli, polygons_written ("-" where the load
// fails). The polygons written are the Begin Polygon lines of the file,
// complete or not.
TEST(CorpusConversion, EveryFileGivesItsExpectedResult)
{
    const testing_support::TemporaryFolder folder{"kestrane-corpus"};
    std::ifstream table(KESTRANE_CORPUS "/EXPECTED.tsv");
    ASSERT_TRUE(table) << KESTRANE_CORPUS;
    std::string row;
    std::getline(table, row);  // the heading
    int files = 0;
    while (std::getline(table, row)) {
        std::istringstream fields(row);
        std::string file, loadResult, writeResult, polygons;
        std::getline(fields, file, '\t');
        std::getline(fields, loadResult, '\t');
        std::getline(fields, writeResult, '\t');
        std::getline(fields, polygons, '\t');
        ++files;

        CConvertorCommandLineInfo info;
        info.m_strInputPath = std::string(KESTRANE_CORPUS) + "/" + file;
        info.m_strOutputPath = (folder / (file + ".t3d")).string();
        info.m_nParamCount = 2;
        const ConversionOutcome outcome = runUnattendedConversion(info);
        EXPECT_EQ(outcome.loadResult, std::stoi(loadResult)) << file;
        if (loadResult != "0")
            continue;
        EXPECT_EQ(outcome.writeResult, std::stoi(writeResult)) << file << ": " << outcome.errorLine;
        std::ifstream written(info.m_strOutputPath, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        std::size_t count = 0;
        for (std::size_t at = text.find("Begin Polygon"); at != std::string::npos;
             at = text.find("Begin Polygon", at + 1))
            ++count;
        EXPECT_EQ(count, std::stoul(polygons)) << file;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
