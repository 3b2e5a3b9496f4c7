/*
 * Times T3D::formatNumber on 4096 doubles prepared beforehand, so only the formatting falls inside
 * the measured loop. The values come from a fixed starting state and are the same in each run,
 * cycling through four kinds of magnitude.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/t3d/NumberFormat.h"

namespace {

// Values like those a brush carries: coordinates of a few thousand units
// with four written decimals, unit normals, texture-axis components.
std::vector<double> typicalValues()
{
    std::vector<double> values;
    std::uint64_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        double unit = static_cast<double>(state >> 11) * 0x1.0p-53;
        switch (i % 4) {
        case 0:
            values.push_back((unit - 0.5) * 8000.0);
            break;
        case 1:
            // Cutting to a whole number of ten-thousandths before dividing leaves about four
            // decimals: a unit of 0.50003089 gives 1235.6, cut to 1235, then 0.1235.
            values.push_back(static_cast<double>(static_cast<long long>((unit - 0.5) * 40000000.0)) / 10000.0);
            break;
        case 2:
            values.push_back(unit * 2.0 - 1.0);
            break;
        default:
            values.push_back((unit - 0.5) * 2.0e-3);
            break;
        }
    }
    return values;
}

void BM_FormatNumber(benchmark::State& state)
{
    const std::vector<double> values = typicalValues();
    std::array<char, T3D::MAX_NUMBER_LENGTH> out{};
    for (auto _ : state) {
        for (double value : values) {
            char* end = T3D::formatNumber(value, out.data());
            // Passing end on keeps the compiler from dropping the call, whose result is otherwise
            // unused.
            benchmark::DoNotOptimize(end);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatNumber);

}  // namespace
