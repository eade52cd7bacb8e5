#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "randomgenerator.h"

// A generator that hands out the draws a test scripted, and logs every call
// ("seed" for a reseed, "draw n" for a draw over 0..n-1) so a test can check
// how many reseeds happen and where they fall between the draws.
class TScriptedRandom final : public TRandomGenerator
{
public:
    void Script(std::initializer_list<std::int32_t> draws) { m_draws.insert(m_draws.end(), draws); }

    std::int32_t Random(std::int32_t n) override
    {
        Log.push_back("draw " + std::to_string(n));
        if (m_draws.empty()) {
            ADD_FAILURE() << "draw over 0.." << n - 1 << " beyond the script";
            return 0;
        }
        const std::int32_t draw = m_draws.front();
        m_draws.pop_front();
        EXPECT_TRUE(draw >= 0 && draw < n) << "scripted draw " << draw << " outside 0.." << n - 1;
        return draw;
    }

    void Randomize() override
    {
        Log.push_back("seed");
        ++Reseeds;
    }

    std::size_t Unused() const { return m_draws.size(); }

    std::vector<std::string> Log;
    int Reseeds = 0;

private:
    std::deque<std::int32_t> m_draws;
};

// Scripted draws that make DrawFactor yield the given factors (draw r gives r + 1).
inline std::int32_t FactorDraw(std::int32_t factor)
{
    return factor - 1;
}

// Same for the division shape.
inline std::int32_t VariantDraw(std::int32_t variant)
{
    return variant - 1;
}
