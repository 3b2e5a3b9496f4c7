/*
 * Checks that formatInOrder delivers the chunks' text in ascending order for several thread counts
 * and windows, and what comes out when a callback throws. run() gives it one callback that formats
 * and one that delivers, either of which can be made to throw at a chosen index, and gathers the
 * deliveries and the exception's text in an Outcome. The tests compare that with the list from
 * chunksUpTo().
 */
#include "core/t3d/OrderedFormatting.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The largest std::size_t, which no index here reaches, so the comparisons in run() never match
// it.
constexpr std::size_t NO_FAILURE = static_cast<std::size_t>(-1);

struct Outcome {
    std::vector<std::string> delivered;
    std::string error;  // what left formatInOrder, if anything
};

// Chunk i writes "chunk i" and, when it is the failing one, half a line
// before it throws.
Outcome run(std::size_t count, unsigned threads, std::size_t window, std::size_t failing,
            std::size_t deliverFailing = NO_FAILURE)
{
    Outcome result;
    T3D::FormattingBuffers buffers;
    try {
        T3D::formatInOrder(
            count, threads, window,
            [&](std::size_t chunk, T3D::TextOut& out) {
                out.append("chunk " + std::to_string(chunk));
                out.endLine();
                if (chunk == failing) {
                    out.append("half a line");
                    throw std::runtime_error("format " + std::to_string(chunk));
                }
            },
            [&](std::string_view lines) {
                // Appends without a lock, so this relies on deliveries not overlapping, even with
                // several formatting threads.
                result.delivered.emplace_back(lines);
                // The text is stored before the throw, so a failing delivery still counts: with
                // deliverFailing 5, six entries remain.
                if (result.delivered.size() - 1 == deliverFailing)
                    throw std::runtime_error("deliver " + std::to_string(deliverFailing));
            },
            buffers);
    } catch (const std::runtime_error& error) {
        result.error = error.what();
    }
    return result;
}

// The end is exclusive: 2 gives "chunk 0\r\n" and "chunk 1\r\n", 0 an empty list.
std::vector<std::string> chunksUpTo(std::size_t end)
{
    std::vector<std::string> chunks;
    for (std::size_t i = 0; i < end; ++i)
        chunks.push_back("chunk " + std::to_string(i) + "\r\n");
    return chunks;
}

TEST(OrderedFormatting, DeliversInOrderAndStopsAtTheFirstFailure)
{
    struct Case {
        std::size_t count;
        std::size_t failing;
    };
    // No chunks, a single one, then 50 with no failure or one at the first, a middle and the last
    // chunk.
    const Case cases[] = {{0, NO_FAILURE}, {1, NO_FAILURE}, {50, NO_FAILURE}, {50, 0}, {50, 17}, {50, 49}};
    for (const unsigned threads : {1u, 3u, 8u}) {
        for (const std::size_t window : {1, 2, 16}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(threads) + " threads, window " + std::to_string(window) + ", " +
                             std::to_string(c.count) + " chunks, failing " + std::to_string(c.failing));
                const Outcome result = run(c.count, threads, window, c.failing);
                if (c.failing == NO_FAILURE) {
                    EXPECT_EQ(result.delivered, chunksUpTo(c.count));
                    EXPECT_EQ(result.error, "");
                } else {
                    // The failing chunk's complete line still arrives; its
                    // half line and every later chunk do not.
                    EXPECT_EQ(result.delivered, chunksUpTo(c.failing + 1));
                    EXPECT_EQ(result.error, "format " + std::to_string(c.failing));
                }
            }
        }
    }
}

TEST(OrderedFormatting, AFailedDeliveryEndsTheRun)
{
    const Outcome result = run(200, 4, 8, NO_FAILURE, 5);
    EXPECT_EQ(result.delivered, chunksUpTo(6));
    EXPECT_EQ(result.error, "deliver 5");
}

}  // namespace
