#pragma once

#include "randomgenerator.h"

#include <cstdint>
#include <functional>
#include <random>

// Mersenne Twister seeded from a clock reading. The clock is a parameter so a
// test can hold it still and see that a reseed restarts the sequence.
class TClockSeededRandom final : public TRandomGenerator
{
public:
    using TClockReading = std::function<std::uint64_t()>;

    // Ticks of std::chrono::high_resolution_clock since its epoch.
    static std::uint64_t HighResolutionReading();

    explicit TClockSeededRandom(TClockReading clock = HighResolutionReading);

    // n < 1 has no valid result; it yields 0 rather than undefined behaviour.
    std::int32_t Random(std::int32_t n) override;
    void Randomize() override;

private:
    TClockReading m_clock;
    std::mt19937 m_engine;
};

// The generator the whole program shares.
TRandomGenerator &ProgramRandom();
