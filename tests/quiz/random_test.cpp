#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "random.h"

namespace {

std::vector<std::int32_t> Draws(TRandomGenerator &generator, std::int32_t n, int count)
{
    std::vector<std::int32_t> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(generator.Random(n));
    }
    return result;
}

TEST(ClockSeededRandom, StaysInRange)
{
    TClockSeededRandom generator;
    for (const std::int32_t n : {1, 2, 3, 10, 97, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(n);
        for (const std::int32_t draw : Draws(generator, n, 2000)) {
            ASSERT_GE(draw, 0);
            ASSERT_LT(draw, n);
        }
    }
}

// 10000 draws over ten values: each expects 1000 with a spread near 30, so
// the bound of 500 only trips on a real bias (a stuck or skipped value).
TEST(ClockSeededRandom, ReachesEveryFactorDraw)
{
    TClockSeededRandom generator;
    std::array<int, 10> buckets{};
    for (const std::int32_t draw : Draws(generator, 10, 10000)) {
        ++buckets.at(static_cast<std::size_t>(draw));
    }
    for (std::size_t r = 0; r < buckets.size(); ++r) {
        EXPECT_GT(buckets[r], 500) << "value " << r;
    }
}

TEST(ClockSeededRandom, RandomizeRestartsFromTheClockReading)
{
    std::uint64_t reading = 12345;
    TClockSeededRandom generator([&reading] { return reading; });

    generator.Randomize();
    const std::vector<std::int32_t> first = Draws(generator, 1000, 20);
    generator.Randomize();
    EXPECT_EQ(Draws(generator, 1000, 20), first) << "same reading, same sequence";

    reading = 67890;
    generator.Randomize();
    EXPECT_NE(Draws(generator, 1000, 20), first) << "a new reading must give a new sequence";

    // Readings that differ only above the low 32 bits are different moments too.
    reading = 12345 + (std::uint64_t{1} << 32);
    generator.Randomize();
    EXPECT_NE(Draws(generator, 1000, 20), first);
}

} // namespace
