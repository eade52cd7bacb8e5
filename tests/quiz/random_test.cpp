#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "random.h"

namespace {

std::vector<std::int32_t> Draws(TRandomGenerator &Generator, std::int32_t n, int Count)
{
    std::vector<std::int32_t> Result;
    for (int i = 0; i < Count; ++i) {
        Result.push_back(Generator.Random(n));
    }
    return Result;
}

TEST(ClockSeededRandom, StaysInRange)
{
    TClockSeededRandom Generator;
    for (const std::int32_t n : {1, 2, 3, 10, 97, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(n);
        for (const std::int32_t Draw : Draws(Generator, n, 2000)) {
            ASSERT_GE(Draw, 0);
            ASSERT_LT(Draw, n);
        }
    }
}

// 10000 draws over ten values: each expects 1000 with a spread near 30, so
// the bound of 500 only trips on a real bias (a stuck or skipped value).
TEST(ClockSeededRandom, ReachesEveryFactorDraw)
{
    TClockSeededRandom Generator;
    std::array<int, 10> Buckets{};
    for (const std::int32_t Draw : Draws(Generator, 10, 10000)) {
        ++Buckets.at(static_cast<std::size_t>(Draw));
    }
    for (std::size_t r = 0; r < Buckets.size(); ++r) {
        EXPECT_GT(Buckets[r], 500) << "value " << r;
    }
}

TEST(ClockSeededRandom, RandomizeRestartsFromTheClockReading)
{
    std::uint64_t Reading = 12345;
    TClockSeededRandom Generator([&Reading] { return Reading; });

    Generator.Randomize();
    const std::vector<std::int32_t> First = Draws(Generator, 1000, 20);
    Generator.Randomize();
    EXPECT_EQ(Draws(Generator, 1000, 20), First) << "same reading, same sequence";

    Reading = 67890;
    Generator.Randomize();
    EXPECT_NE(Draws(Generator, 1000, 20), First) << "a new reading must give a new sequence";

    // Readings that differ only above the low 32 bits are different moments too.
    Reading = 12345 + (std::uint64_t{1} << 32);
    Generator.Randomize();
    EXPECT_NE(Draws(Generator, 1000, 20), First);
}

} // namespace
