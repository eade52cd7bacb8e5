#include "random.h"

#include <chrono>
#include <utility>

namespace {

// Both halves of the reading matter: the low half changes fastest, the high
// half separates runs that happen to share a low half.
std::mt19937::result_type SeedFrom(std::uint64_t Reading)
{
    return static_cast<std::uint32_t>(Reading ^ (Reading >> 32));
}

} // namespace

std::uint64_t TClockSeededRandom::HighResolutionReading()
{
    const auto Ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(Ticks);
}

TClockSeededRandom::TClockSeededRandom(TClockReading Clock)
    : FClock(std::move(Clock))
    , FEngine(SeedFrom(FClock()))
{ }

std::int32_t TClockSeededRandom::Random(std::int32_t n)
{
    if (n <= 1) {
        return 0;
    }
    std::uniform_int_distribution<std::int32_t> Distribution(0, n - 1);
    return Distribution(FEngine);
}

void TClockSeededRandom::Randomize()
{
    FEngine.seed(SeedFrom(FClock()));
}

TRandomGenerator &ProgramRandom()
{
    static TClockSeededRandom Generator;
    return Generator;
}
