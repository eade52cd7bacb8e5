#include "random.h"

#include <chrono>
#include <utility>

namespace {

// Both halves of the reading matter: the low half changes fastest, the high
// half separates runs that happen to share a low half.
std::mt19937::result_type SeedFrom(std::uint64_t reading)
{
    return static_cast<std::uint32_t>(reading ^ (reading >> 32));
}

} // namespace

std::uint64_t TClockSeededRandom::HighResolutionReading()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks);
}

TClockSeededRandom::TClockSeededRandom(TClockReading clock)
    : m_clock(std::move(clock))
    , m_engine(SeedFrom(m_clock()))
{ }

std::int32_t TClockSeededRandom::Random(std::int32_t n)
{
    if (n <= 1) {
        return 0;
    }
    std::uniform_int_distribution<std::int32_t> distribution(0, n - 1);
    return distribution(m_engine);
}

void TClockSeededRandom::Randomize()
{
    m_engine.seed(SeedFrom(m_clock()));
}

TRandomGenerator &ProgramRandom()
{
    static TClockSeededRandom generator;
    return generator;
}
