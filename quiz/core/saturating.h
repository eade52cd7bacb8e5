#pragma once

#include <cstdint>
#include <limits>

// Counts stop at the largest 32-bit value instead of overflowing, so a
// correct count can never pass the total it is part of.
constexpr std::int32_t SaturatingIncrement(std::int32_t value) noexcept
{
    return value < std::numeric_limits<std::int32_t>::max() ? value + 1 : value;
}
