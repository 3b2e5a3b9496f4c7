// The number formatter on arbitrary doubles, eight bytes each, held to the
// exact decimal expansion; three at a time also as one line's triple.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/t3d/NumberFormat.h"
#include "tests/support/ExactDecimal.h"

namespace {

void failUnless(bool same, const char* what, double value)
{
    if (same)
        return;
    std::fprintf(stderr, "%s differs for %a\n", what, value);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double values[3] = {};
    std::string texts[3];
    for (std::size_t i = 0; i + sizeof(double) <= size; i += sizeof(double)) {
        const std::size_t slot = i / sizeof(double) % 3;
        std::memcpy(&values[slot], data + i, sizeof(double));
        texts[slot] = testing_support::reference(values[slot]);
        failUnless(T3D::formatNumber(values[slot]) == texts[slot], "formatNumber", values[slot]);
        if (slot == 2) {
            char line[3 * T3D::MAX_NUMBER_LENGTH + 2];
            char* end = T3D::formatTriple(values[0], values[1], values[2], line);
            failUnless(std::string(+line, end) == texts[0] + "," + texts[1] + "," + texts[2], "formatTriple",
                       values[0]);
        }
    }
    return 0;
}
