#pragma once

#include <cstdint>
#include <string>

#include "quizsession.h"

// What the learner should see and type for the problem on display, worked
// out from the session's fields alone. Shared by the tests and the fuzzer.

inline std::string ExpectedProblem(const TQuizSession &Session)
{
    const std::int32_t a = Session.FirstFactor();
    const std::int32_t b = Session.SecondFactor();
    if (Session.Mode() == TQuizMode::qmMultiplication) {
        return std::to_string(a) + "*" + std::to_string(b) + "=?";
    }
    const std::int32_t Divisor = Session.DivVariant() == 1 ? a : b;
    return std::to_string(a * b) + "/" + std::to_string(Divisor) + "=?";
}

inline std::string ExpectedAnswer(const TQuizSession &Session)
{
    const std::int32_t a = Session.FirstFactor();
    const std::int32_t b = Session.SecondFactor();
    if (Session.Mode() == TQuizMode::qmMultiplication) {
        return std::to_string(a * b);
    }
    return std::to_string(Session.DivVariant() == 1 ? b : a);
}
