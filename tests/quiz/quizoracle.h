#pragma once

#include <cstdint>
#include <string>

#include "quizsession.h"

// What the learner should see and type for the problem on display, worked
// out from the session's fields alone. Shared by the tests and the fuzzer.

inline std::string ExpectedProblem(const TQuizSession &session)
{
    const std::int32_t a = session.FirstFactor();
    const std::int32_t b = session.SecondFactor();
    if (session.Mode() == TQuizMode::qmMultiplication) {
        return std::to_string(a) + "*" + std::to_string(b) + "=?";
    }
    const std::int32_t divisor = session.DivVariant() == 1 ? a : b;
    return std::to_string(a * b) + "/" + std::to_string(divisor) + "=?";
}

inline std::string ExpectedAnswer(const TQuizSession &session)
{
    const std::int32_t a = session.FirstFactor();
    const std::int32_t b = session.SecondFactor();
    if (session.Mode() == TQuizMode::qmMultiplication) {
        return std::to_string(a * b);
    }
    return std::to_string(session.DivVariant() == 1 ? b : a);
}
