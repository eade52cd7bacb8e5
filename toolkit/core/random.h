#pragma once

#include <cstdint>
#include <functional>
#include <random>

// The program's one pseudo-random integer generator.
class TRandomGenerator
{
public:
    virtual ~TRandomGenerator() = default;
    // An integer uniformly distributed over 0..n-1 (n >= 1).
    virtual std::int32_t Random(std::int32_t n) = 0;
    // Reseed from the current reading of a high-resolution clock.
    virtual void Randomize() = 0;
};

// Mersenne Twister seeded from a clock reading. The clock is a parameter so a
// test can hold it still and see that a reseed restarts the sequence.
class TClockSeededRandom final : public TRandomGenerator
{
public:
    using TClockReading = std::function<std::uint64_t()>;

    // Ticks of std::chrono::high_resolution_clock since its epoch.
    static std::uint64_t HighResolutionReading();

    explicit TClockSeededRandom(TClockReading Clock = HighResolutionReading);

    // n < 1 has no valid result; it yields 0 rather than undefined behaviour.
    std::int32_t Random(std::int32_t n) override;
    void Randomize() override;

private:
    TClockReading FClock;
    std::mt19937 FEngine;
};

// The generator the whole program shares.
TRandomGenerator &ProgramRandom();
