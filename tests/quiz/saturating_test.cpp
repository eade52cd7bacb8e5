#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "saturating.h"

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// No session can be driven to 2^31 answers in a test, so the counts' step
// is checked on its own.
TEST(SaturatingIncrement, StepsByOneAndStopsAtTheLargestValue)
{
    struct TCase {
        std::int32_t Value;
        std::int32_t Next;
    };
    for (const TCase Case : {TCase{0, 1}, TCase{41, 42}, TCase{Max - 1, Max}, TCase{Max, Max}}) {
        SCOPED_TRACE(Case.Value);
        EXPECT_EQ(SaturatingIncrement(Case.Value), Case.Next);
    }
}

} // namespace
