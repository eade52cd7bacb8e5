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
    std::uint64_t Tick = 0;
    TClockSeededRandom Generator([&Tick] { return ++Tick; });
    TQuizSession Session(Generator);
    Session.Start();
    ASSERT_NO_FATAL_FAILURE(ExpectInvariants(Session));

    std::mt19937 Choices(2024);
    std::uniform_int_distribution<int> Operation(0, 9);
    std::array<bool, 11> SeenFirst{};
    std::array<bool, 11> SeenSecond{};
    for (int Step = 0; Step < 5000; ++Step) {
        SCOPED_TRACE(Step);
        const int Op = Operation(Choices);
        if (Op < 4) {
            Session.SubmitAnswer(ExpectedAnswer(Session));
        } else if (Op < 7) {
            Session.SubmitAnswer(ExpectedAnswer(Session) + " ");
        } else if (Op == 7) {
            Session.Reset();
        } else if (Op == 8) {
            Session.SelectMultiplication();
        } else {
            Session.SelectDivision();
        }
        ASSERT_NO_FATAL_FAILURE(ExpectInvariants(Session));
        SeenFirst.at(static_cast<std::size_t>(Session.FirstFactor())) = true;
        SeenSecond.at(static_cast<std::size_t>(Session.SecondFactor())) = true;
    }
    for (std::size_t Factor = 1; Factor <= 10; ++Factor) {
        EXPECT_TRUE(SeenFirst.at(Factor)) << "first factor " << Factor << " never drawn";
        EXPECT_TRUE(SeenSecond.at(Factor)) << "second factor " << Factor << " never drawn";
    }
}

} // namespace
