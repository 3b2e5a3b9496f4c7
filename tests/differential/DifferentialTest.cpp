// Holds the in-memory reader to the plain std::istream reference: the same
// result code and the same scene, field for field, on generated scenes, on
// the corpus and on thousands of damaged copies of them, and the lenient
// reading to the strict one wherever that succeeds; and the same answers
// from the reading primitives on random sequences of reads.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "bench/SceneGenerator.h"
#include "core/ase/Cursor.h"
#include "core/ase/FindKeyword.h"
#include "core/ase/ReadQuoted.h"
#include "core/ase/Scene.h"
#include "tests/differential/Mutator.h"
#include "tests/differential/ReferenceReader.h"
#include "tests/differential/SceneDifference.h"
#include "tests/support/TextFiles.h"

namespace {

constexpr Bench::SceneVariant VARIANTS[] = {
    Bench::SceneVariant::Plain,         Bench::SceneVariant::LastMaterialBare,
    Bench::SceneVariant::ManyMaterials, Bench::SceneVariant::NoNormalsNoTverts,
    Bench::SceneVariant::ManyKeywords,
};

// Where the strict reading succeeds the lenient one succeeds too and gives
// the same scene, but where it leaves out what the writer could not write;
// it never substitutes a line the strict reading found. Empty when so,
// otherwise what differs.
std::string lenientDisagreement(std::string_view text, const ASE::Scene& strict)
{
    const ASE::LoadResult reading = ASE::parseScene(text, ASE::Reading::Lenient);
    const ASE::Scene& lenient = reading.scene;
    const int code = ASE::codeNumber(reading.code());
    if (reading.failure)
        return "strict reading succeeds, lenient result " + std::to_string(code);
    bool substituted = false;
    for (const ASE::LoadWarning& warning : reading.warnings) {
        if (warning.kind == ASE::LoadWarning::Kind::MissingLine)
            return "lenient reading substitutes what the strict one found: " + warning.text;
        substituted = substituted || !warning.leftObjectsOut();
    }
    if (substituted)
        return lenient.objects.size() == strict.objects.size() ? "" : "lenient reading keeps other objects";
    const std::string difference = Reference::firstDifference(strict, lenient);
    return difference.empty() ? "" : "strict vs lenient: " + difference;
}

// Empty when both readers agree, otherwise what differs.
std::string disagreement(std::string_view text)
{
    ASE::Scene expected;
    int expectedCode = Reference::parseScene(text, expected);
    const ASE::LoadResult loaded = ASE::parseScene(text);
    const ASE::Scene& actual = loaded.scene;
    int actualCode = ASE::codeNumber(loaded.code());
    if (expectedCode != actualCode)
        return "result " + std::to_string(actualCode) + ", reference " + std::to_string(expectedCode);
    std::string difference = Reference::firstDifference(expected, actual);
    if (!difference.empty())
        return "result " + std::to_string(actualCode) + " both; reference vs reader: " + difference;
    return !loaded.failure ? lenientDisagreement(text, actual) : std::string();
}

std::string smallScene(Bench::SceneVariant variant, std::uint64_t seed)
{
    Bench::SceneRecipe recipe;
    recipe.variant = variant;
    recipe.seed = seed;
    recipe.maxGridSide = 3;
    recipe.targetBytes = variant == Bench::SceneVariant::ManyMaterials ? 1 : 2500 * (seed % 3);
    return Bench::generateSceneText(recipe);
}

std::vector<std::string> corpusTexts(std::size_t maxBytes)
{
    std::vector<std::string> texts;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(KESTRANE_CORPUS_DIR, ec)) {
        auto extension = entry.path().extension().string();
        if ((extension != ".ase" && extension != ".ASE") || entry.file_size(ec) > maxBytes)
            continue;
        texts.push_back(testing_support::readBytes(entry.path()));
    }
    return texts;
}

// Runs both readers on many damaged copies of each text and reports the
// first few disagreements with what was done to the text.
void expectAgreementOnDamage(const std::vector<std::string>& texts, std::uint64_t copiesEach)
{
    int reported = 0;
    int disagreements = 0;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        for (std::uint64_t seed = 0; seed < copiesEach; ++seed) {
            Reference::Mutation damaged = Reference::mutate(texts[t], seed);
            std::string difference = disagreement(damaged.text);
            if (difference.empty())
                continue;
            ++disagreements;
            if (reported++ < 8)
                ADD_FAILURE() << "text " << t << ", seed " << seed << " (" << damaged.description
                              << "): " << difference;
        }
    }
    EXPECT_EQ(disagreements, 0);
}

TEST(Differential, GeneratedScenesReadTheSame)
{
    for (Bench::SceneVariant variant : VARIANTS) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            std::string text = smallScene(variant, seed);
            EXPECT_EQ(disagreement(text), "") << Bench::variantName(variant) << " seed " << seed;
            EXPECT_EQ(ASE::codeNumber(ASE::parseScene(text).code()), 0);
        }
    }
}

TEST(Differential, DamagedGeneratedScenesReadTheSame)
{
    std::vector<std::string> texts;
    // A block of unknown keywords, damaged, is still one: the scenes around
    // it are damaged in the other variants.
    for (Bench::SceneVariant variant : VARIANTS)
        if (variant != Bench::SceneVariant::ManyMaterials && variant != Bench::SceneVariant::ManyKeywords)
            for (std::uint64_t seed = 1; seed <= 3; ++seed)
                texts.push_back(smallScene(variant, seed));
    expectAgreementOnDamage(texts, 400);
    // 200 materials make each reading slow; fewer copies cover them.
    expectAgreementOnDamage({smallScene(Bench::SceneVariant::ManyMaterials, 1)}, 60);
}

TEST(Differential, CorpusFilesAndTheirDamagedCopiesReadTheSame)
{
    std::vector<std::string> texts = corpusTexts(60000);
    if (texts.empty())
        GTEST_SKIP() << "no corpus files in " << KESTRANE_CORPUS_DIR;
    for (std::size_t t = 0; t < texts.size(); ++t)
        EXPECT_EQ(disagreement(texts[t]), "") << "corpus text " << t;
    expectAgreementOnDamage(texts, 100);
}

// The line of keyword that holds a number, from the keyword to its line feed
// (exclusive), or npos.
std::pair<std::size_t, std::size_t> lineOf(const std::string& text, std::string_view keyword, std::size_t from)
{
    for (std::size_t at = text.find(keyword, from); at != std::string::npos; at = text.find(keyword, at + 1)) {
        const char after = at + keyword.size() < text.size() ? text[at + keyword.size()] : '\0';
        if (after == ' ' || after == '\t')
            return {at, text.find('\n', at)};
    }
    return {std::string::npos, std::string::npos};
}

// Where each token of line starts and ends.
std::vector<std::pair<std::size_t, std::size_t>> tokenSpans(std::string_view line)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t start = line.find_first_not_of(" \t\r", i);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        spans.emplace_back(start, end);
        i = end;
    }
    return spans;
}

// Copies of line, each changed in one place: a token left out, glued to the
// next, given an exponent, a plus sign or eight digits, put in place of
// another number or keyword, blanks or a line break before it.
std::vector<std::string> changedInOnePlace(const std::string& line)
{
    static constexpr std::string_view STAND_INS[] = {"7", "-1", "12345678", "*MESH_MTLID", "*MESH_FACE"};
    std::vector<std::string> copies;
    const auto spans = tokenSpans(line);
    for (const auto& [start, end] : spans) {
        const std::string before = line.substr(0, start);
        const std::string token = line.substr(start, end - start);
        const std::string after = line.substr(end);
        copies.push_back(before + after);
        copies.push_back(before + token + line.substr(std::min(line.size(), line.find_first_not_of(" \t", end))));
        copies.push_back(before + token + "e1" + after);
        copies.push_back(before + "+" + token + after);
        for (const std::string_view standIn : STAND_INS)
            copies.push_back(before + std::string(standIn) + after);
        copies.push_back(before + line.substr(spans.front().first, spans.front().second) + after);
        copies.push_back(before + " \t \v" + token + after);
        copies.push_back(before + "\r\n" + token + after);
        copies.push_back(before + token + "\n" + after);
    }
    return copies;
}

TEST(Differential, LinesOffTheCommonLayoutReadTheSame)
{
    static constexpr std::string_view KEYWORDS[] = {
        "*MESH_VERTEX", "*MESH_FACE", "*MESH_TVERT", "*MESH_TFACE", "*MESH_FACENORMAL", "*MESH_VERTEXNORMAL",
    };
    const std::string base = smallScene(Bench::SceneVariant::Plain, 1);
    std::vector<std::string> texts;
    for (const std::string_view keyword : KEYWORDS) {
        // The first line of its list and the second.
        const auto first = lineOf(base, keyword, 0);
        ASSERT_NE(first.first, std::string::npos) << keyword;
        for (const auto& [start, end] : {first, lineOf(base, keyword, first.second)}) {
            ASSERT_NE(end, std::string::npos) << keyword;
            const std::string line = base.substr(start, end - start);
            for (const std::string& copy : changedInOnePlace(line))
                texts.push_back(base.substr(0, start) + copy + base.substr(end));
            for (std::size_t cut = start; cut <= end + 1; ++cut)
                texts.push_back(base.substr(0, cut));
        }
    }
    std::string lineFeedsOnly = base;
    for (std::size_t at = lineFeedsOnly.find("\r\n"); at != std::string::npos; at = lineFeedsOnly.find("\r\n", at))
        lineFeedsOnly.erase(at, 1);
    texts.push_back(lineFeedsOnly);
    int reported = 0;
    for (const std::string& text : texts) {
        const std::string difference = disagreement(text);
        if (!difference.empty() && reported++ < 8)
            ADD_FAILURE() << difference << " on\n" << text;
    }
    EXPECT_EQ(reported, 0);
}

// The primitives on their own: a random walk of reads over damaged text, the
// cursor and an istringstream side by side, compared after every step.
class PrimitiveWalk {
public:
    explicit PrimitiveWalk(const std::string& text) : cursor_(text), stream_(text), size_(text.size()) {}

    // Empty while both agree, otherwise the step and what differs.
    std::string step(unsigned choice, std::string_view keyword, std::string_view stop)
    {
        std::ostringstream cursorSide;
        std::ostringstream streamSide;
        cursorSide.precision(17);
        streamSide.precision(17);
        switch (choice % 7) {
        case 0:
            cursorSide << "token " << cursor_.readToken();
            streamSide << "token " << streamToken();
            break;
        case 1:
            cursorSide << "int " << cursor_.readInt();
            streamSide << "int " << streamInt();
            break;
        case 2:
            cursorSide << "double " << cursor_.readDouble();
            streamSide << "double " << streamDouble();
            break;
        case 3:
            cursorSide << "quoted " << ASE::readQuoted(cursor_);
            streamSide << "quoted " << Reference::readQuoted(stream_);
            break;
        case 4:
            cursorSide << "char " << int{cursor_.readChar()};
            streamSide << "char " << int{streamChar()};
            break;
        case 5:
            cursorSide << "find " << keyword << ' ' << ASE::findKeyword(cursor_, keyword);
            streamSide << "find " << keyword << ' ' << Reference::findKeyword(stream_, keyword);
            break;
        default:
            cursorSide << "find " << keyword << " before " << stop << ' '
                       << ASE::findKeywordBefore(cursor_, keyword, stop);
            streamSide << "find " << keyword << " before " << stop << ' '
                       << Reference::findKeywordBefore(stream_, keyword, stop);
            break;
        }
        cursorSide << " failed " << cursor_.failed();
        streamSide << " failed " << stream_.fail();
        // tellg() itself fails on a stream at its end, so the end is compared
        // as the end.
        if (stream_.rdstate() == std::ios::goodbit) {
            cursorSide << " at " << cursor_.position();
            streamSide << " at " << stream_.tellg();
        } else if (stream_.rdstate() == std::ios::eofbit) {
            cursorSide << " at " << cursor_.position();
            streamSide << " at " << size_;
        }
        if (cursorSide.str() == streamSide.str())
            return {};
        return "cursor: " + cursorSide.str() + " / stream: " + streamSide.str();
    }

private:
    std::string streamToken()
    {
        std::string token;
        stream_ >> token;
        return token;
    }
    int streamInt()
    {
        int value = 0;
        return (stream_ >> value) ? value : 0;
    }
    double streamDouble()
    {
        double value = 0.0;
        return (stream_ >> value) ? value : 0.0;
    }
    char streamChar()
    {
        char c = 0;
        stream_ >> c;
        return c;
    }

    ASE::Cursor cursor_;
    std::istringstream stream_;
    std::size_t size_;
};

// Text made of numerals that part easily from std::istream, glued to each
// other, to quotes and to keywords in every way.
std::string numeralSoup(std::uint64_t seed)
{
    static constexpr std::string_view PIECES[] = {
        "1.5x",
        "-",
        "+.5",
        "1e5",
        "1e",
        "0x10",
        "99999999999",
        "1,5",
        ".",
        "-0",
        "1e999",
        "-1e999",
        "1e-400",
        "4.9e-324",
        "nan",
        "inf",
        "2147483648",
        "-2147483649",
        "0.",
        "-.e",
        "+-1",
        "1e+",
        "007",
        "\"",
        "*MESH_FACE",
        "*MATERIAL",
        "12",
        "-3.25",
        "2.2250738585072011e-308",
        "1.7976931348623159e308",
        "00000000000000000000000000000001.5",
        "0.1e-2147483649",
        "9e2147483648",
        "\t",
        " ",
        "\r\n",
        "9007199254740993",
        "1e22",
        "1e23",
        "1e-22",
        "1e-23",
        "12345678901234567890",
        "1234567890123456789e-3",
    };
    std::string text;
    std::uint64_t state = seed * 0x2545f4914f6cdd1dULL + 3;
    for (int i = 0; i < 200; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        text += PIECES[state % std::size(PIECES)];
        if ((state >> 20) % 3 != 0)
            text += (state >> 24) % 2 ? " " : "\t";
    }
    return text;
}

// A numeral of 1 to 22 digits with a point somewhere or nowhere, and now and
// then an exponent between -26 and 26: around the edges of the reader's exact
// path for decimals.
std::string randomNumeral(std::uint64_t& state)
{
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::string numeral = next() % 4 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(next() % 22);
    const int point = static_cast<int>(next() % (digits + 2));
    for (int i = 0; i < digits; ++i) {
        if (i == point)
            numeral += '.';
        const std::uint64_t kind = next() % 8;
        numeral += kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + next() % 10);
    }
    if (next() % 2 == 0)
        numeral += 'e' + std::to_string(static_cast<int>(next() % 53) - 26);
    return numeral;
}

// What follows a numeral: nothing, or text enough for the reader to look
// eight bytes ahead, starting with what may or may not continue the numeral.
constexpr std::string_view NUMERAL_TAILS[] = {
    "",
    "\t-12.5 7 8\r\n",
    " *MESH_VERTEX 1",
    "e+5\t\t\t\t\t\t",
    ".25\t\t\t\t\t\t",
    "7\r\n\t\t\t\t\t",
    "x\t\t\t\t\t\t\t",
};

TEST(Differential, DecimalNumeralsConvertLikeTheStream)
{
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    int reported = 0;
    for (int i = 0; i < 200000 && reported < 8; ++i) {
        const std::string numeral = randomNumeral(state);
        for (const std::string_view tail : NUMERAL_TAILS) {
            const std::string text = numeral + std::string(tail);
            std::istringstream stream(text);
            stream.imbue(std::locale::classic());
            double expected = 0.0;
            if (!(stream >> expected))
                expected = 0.0;
            const bool streamFailed = stream.fail();
            // At the end of the text tellg gives -1 (and sets the fail bit).
            const std::streamoff streamEnd = stream.tellg();
            ASE::Cursor cursor(text);
            const double actual = cursor.readDouble();
            const bool sameEnd =
                streamFailed ||
                cursor.position() == (streamEnd < 0 ? text.size() : static_cast<std::size_t>(streamEnd));
            if (std::bit_cast<std::uint64_t>(actual) != std::bit_cast<std::uint64_t>(expected) ||
                cursor.failed() != streamFailed || !sameEnd) {
                ADD_FAILURE() << text << ": reader " << actual << " to " << cursor.position() << ", stream " << expected
                              << " to " << streamEnd;
                ++reported;
            }
        }
    }
}

TEST(Differential, PrimitivesAnswerLikeTheStream)
{
    static constexpr std::string_view KEYWORDS[] = {
        "*MATERIAL", "*MESH_FACE", "*MESH_VERTEX", "*GEOMOBJECT", "*MATERIAL_NAME", "*BITMAP", "}", "0",
    };
    const std::string base = smallScene(Bench::SceneVariant::Plain, 2);
    int reported = 0;
    for (std::uint64_t seed = 0; seed < 600 && reported < 8; ++seed) {
        std::string text = seed % 2 ? Reference::mutate(base, seed).text : numeralSoup(seed);
        PrimitiveWalk walk(text);
        std::uint64_t state = seed * 0x9e3779b97f4a7c15ULL + 7;
        for (int step = 0; step < 400; ++step) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            std::string difference =
                walk.step(static_cast<unsigned>(state % 7), KEYWORDS[(state >> 8) % 8], KEYWORDS[(state >> 16) % 8]);
            if (!difference.empty()) {
                ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << difference;
                ++reported;
                break;
            }
        }
    }
}

}  // namespace
