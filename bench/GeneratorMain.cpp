// kestrane_gen VARIANT MEGABYTES SEED OUT.ase
// Writes one generated ASE scene of about MEGABYTES (decimal, 10^6 bytes).
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string_view>

#include "bench/SceneGenerator.h"

namespace {

// Accepts text only if all of it is one number in Number's range: "12x", an empty argument and,
// for unsigned types, "-1" are refused.
template <typename Number>
bool parseNumber(std::string_view text, Number& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int usage()
{
    std::cerr << "usage: kestrane_gen plain|last-material-bare|many-materials|no-normals-no-tverts|many-keywords"
                 " MEGABYTES SEED OUT.ase\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return usage();
    auto variant = Bench::variantFromName(argv[1]);
    std::size_t megabytes = 0;
    std::uint64_t seed = 0;
    if (!variant || !parseNumber(argv[2], megabytes) || !parseNumber(argv[3], seed))
        return usage();
    // Binary mode keeps the generator's CR LF as written; text mode on Windows would turn it into
    // CR CR LF.
    std::ofstream out(argv[4], std::ios::binary);
    if (!out) {
        std::cerr << "kestrane_gen: cannot write " << argv[4] << "\n";
        return 1;
    }
    Bench::SceneRecipe recipe;
    recipe.variant = *variant;
    recipe.targetBytes = megabytes * 1000000;
    recipe.seed = seed;
    Bench::generateScene(recipe, [&out](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
    // Closing flushes what the stream still buffers, so the test below also sees errors that
    // appear only then. Errors from earlier pieces stay set in the stream and are caught here too.
    out.close();
    if (!out) {
        std::cerr << "kestrane_gen: writing " << argv[4] << " failed\n";
        return 1;
    }
    return 0;
}
