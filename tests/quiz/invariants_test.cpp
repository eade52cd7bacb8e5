#include <array>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "quizfixture.h"
#include "quizsession.h"
#include "random.h"

namespace {

// A long mixed run on the real generator (with a clock that ticks on each
// reading, so the run repeats exactly): the invariants hold after every step,
// and every factor from 1 to 10 turns up in both places.
TEST(QuizSessionInvariants, HoldThroughAMixedRun)
{
    std::uint64_t tick = 0;
    TClockSeededRandom generator([&tick] { return ++tick; });
    TQuizSession session(generator);
    session.Start();
    ASSERT_NO_FATAL_FAILURE(ExpectInvariants(session));

    std::mt19937 choices(2024);
    std::uniform_int_distribution<int> operation(0, 9);
    std::array<bool, 11> seenFirst{};
    std::array<bool, 11> seenSecond{};
    for (int step = 0; step < 5000; ++step) {
        SCOPED_TRACE(step);
        const int op = operation(choices);
        if (op < 4) {
            session.SubmitAnswer(ExpectedAnswer(session));
        } else if (op < 7) {
            session.SubmitAnswer(ExpectedAnswer(session) + " ");
        } else if (op == 7) {
            session.Reset();
        } else if (op == 8) {
            session.SelectMultiplication();
        } else {
            session.SelectDivision();
        }
        ASSERT_NO_FATAL_FAILURE(ExpectInvariants(session));
        seenFirst.at(static_cast<std::size_t>(session.FirstFactor())) = true;
        seenSecond.at(static_cast<std::size_t>(session.SecondFactor())) = true;
    }
    for (std::size_t factor = 1; factor <= 10; ++factor) {
        EXPECT_TRUE(seenFirst.at(factor)) << "first factor " << factor << " never drawn";
        EXPECT_TRUE(seenSecond.at(factor)) << "second factor " << factor << " never drawn";
    }
}

} // namespace
