#pragma once

#include <cstdint>

// The program's one pseudo-random integer generator, as its users see it.
class TRandomGenerator
{
public:
    virtual ~TRandomGenerator() = default;
    // An integer uniformly distributed over 0..n-1 (n >= 1).
    virtual std::int32_t Random(std::int32_t n) = 0;
    // Reseed from the current reading of a high-resolution clock.
    virtual void Randomize() = 0;
};
