#include "core/ase/KeywordIndex.h"
#include "core/ase/TextEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/FailingAllocation.h"

namespace {

using ASE::KeywordIndex;

// Each keyword of such a file takes a few bytes of it: an index that kept an
// entry for each would hold more than the file itself. Its census, taken
// side by side at this size, and the blocks of the keywords it lists must
// stay a small part of the text, and it must answer as it always did.
TEST(KeywordIndexFootprint, MillionsOfDistinctKeywordsKeepTheIndexSmall)
{
    constexpr int KEYWORDS = 2'000'000;
    std::string text = "*3DSMAX_ASCIIEXPORT\t200\r\n";
    for (int i = 0; i < KEYWORDS; ++i)
        text += "*K" + std::to_string(i) + "\r\n";
    struct Query {
        std::string_view keyword;
        KeywordIndex::Position from;
        KeywordIndex::Position expected;
    };
    const Query queries[] = {
        {"*SCENE_BACKGROUND_STATIC", 0, KeywordIndex::npos}, {"*MATERIAL_LIST", 0, KeywordIndex::npos},
        {"*K1999999", 0, text.find("*K1999999\r")},          {"*K1234567", 0, text.find("*K1234567\r")},
        {"*K0", text.find("*K0") + 1, KeywordIndex::npos},   {"*K2000000", 0, KeywordIndex::npos},
    };
    std::vector<KeywordIndex::Position> found;
    found.reserve(std::size(queries));
    const std::size_t before = failing_allocation::heldBytes();
    failing_allocation::restartMostHeld();
    {
        KeywordIndex index(text);
        for (const Query& query : queries)
            found.push_back(index.next(query.keyword, query.from));
    }
    EXPECT_LT(failing_allocation::mostHeldBytes() - before, text.size() / 8)
        << "the most the index held at once, against a text of " << text.size() << " bytes";
    for (std::size_t i = 0; i < std::size(queries); ++i)
        EXPECT_EQ(found[i], queries[i].expected) << queries[i].keyword << " from " << queries[i].from;
}

// A UTF-16 file of characters that take three bytes in UTF-8 decodes to one
// and a half times its size: the text gets that and no more, where growing
// it as it filled took up to twice that at once.
TEST(Utf16Footprint, TheDecodedTextTakesOnlyTheMemoryItNeeds)
{
    std::string bytes = "\xFF\xFE";
    for (int i = 0; i < 1'000'000; ++i)
        bytes += {'\x00', '\x4E'};  // U+4E00, little endian
    const std::size_t before = failing_allocation::heldBytes();
    failing_allocation::restartMostHeld();
    const std::optional<std::string> text = ASE::utf16AsUtf8(bytes);
    const std::size_t held = failing_allocation::mostHeldBytes() - before;
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), 3'000'000u);
    EXPECT_EQ(text->substr(0, 3), "\xE4\xB8\x80");
    EXPECT_LE(held, text->size() + 1) << "the most held at once while decoding";
}

}  // namespace
