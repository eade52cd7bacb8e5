/*
 * Checks the exact sequence of reseeds and draws each session operation makes on its generator. A
 * row brings the session into a starting state, the log is cleared, one operation runs, and the
 * whole log is compared, so an extra, missing or misplaced call fails. Order matters because a
 * reseed restarts the sequence that the following draws come from.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quizfixture.h"

namespace {

// Where each operation reseeds relative to its draws: the whole log of
// generator calls of one operation, from a given starting state.
struct TReseedCase {
    const char *Name;
    std::function<void(TQuizDriver &)> Before;
    std::function<void(TQuizDriver &)> Operation;
    std::vector<std::string> Log;
};

// Found by GoogleTest through argument-dependent lookup; the name is enough, as the std::function
// members have no readable form.
void PrintTo(const TReseedCase &Case, std::ostream *out)
{
    *out << Case.Name;
}

class ReseedOrder : public QuizSessionTest, public ::testing::WithParamInterface<TReseedCase>
{
};

TEST_P(ReseedOrder, LogsSeedsAndDrawsInOrder)
{
    const TReseedCase &Case = GetParam();
    Case.Before(*this);
    // Drops the calls made by Before, so the log holds the operation's own calls only.
    Random.Log.clear();
    Case.Operation(*this);
    EXPECT_EQ(Random.Log, Case.Log);
}

// For the Start row, where the operation itself starts the session.
void Fresh(TQuizDriver &)
{ }

// Leaves 7*8 on display, so "56" is right and "x" wrong.
void InMultiplication(TQuizDriver &d)
{
    d.StartWith(7, 8);
}

// Leaves 56/7 in shape 1, so "8" is right and "7", the divisor, is wrong.
void InDivision(TQuizDriver &d)
{
    d.StartWith(1, 1);
    d.EnterDivision(1, 7, 8);
}

// "draw 10" is a factor and "draw 2" the division shape.
const std::vector<std::string> SeedThenFactors = {"seed", "draw 10", "draw 10"};
// Selecting multiplication draws without a reseed, unlike selecting division.
const std::vector<std::string> FactorsOnly = {"draw 10", "draw 10"};
const std::vector<std::string> SeedThenDivision = {"seed", "draw 2", "draw 10", "draw 10"};
// The second reseed falls between the answer test and the shape draw.
const std::vector<std::string> TwoSeedsThenDivision
    = {"seed", "seed", "draw 2", "draw 10", "draw 10"};

// Right and wrong answers expect the same log, so the verdict must not change how the generator is
// used. The empty lists state that a reset makes no generator call at all.
INSTANTIATE_TEST_SUITE_P(
    Table, ReseedOrder,
    ::testing::Values(
        TReseedCase{"Start", Fresh, [](TQuizDriver &D) { D.StartWith(2, 3); }, SeedThenFactors},
        TReseedCase{"RightMultiplication", InMultiplication,
                    [](TQuizDriver &D) { D.Answer("56", 1, 1); }, SeedThenFactors},
        TReseedCase{"WrongMultiplication", InMultiplication,
                    [](TQuizDriver &D) { D.Answer("x", 1, 1); }, SeedThenFactors},
        TReseedCase{"RightDivision", InDivision, [](TQuizDriver &D) { D.Answer("8", 1, 1, 1); },
                    TwoSeedsThenDivision},
        TReseedCase{"WrongDivision", InDivision, [](TQuizDriver &D) { D.Answer("7", 1, 1, 1); },
                    TwoSeedsThenDivision},
        TReseedCase{"ResetInMultiplication",
                    InMultiplication,
                    [](TQuizDriver &D) { D.Session.Reset(); },
                    {}},
        TReseedCase{"ResetInDivision", InDivision, [](TQuizDriver &D) { D.Session.Reset(); }, {}},
        TReseedCase{"SelectMultiplicationFromMultiplication", InMultiplication,
                    [](TQuizDriver &D) { D.EnterMultiplication(1, 1); }, FactorsOnly},
        TReseedCase{"SelectMultiplicationFromDivision", InDivision,
                    [](TQuizDriver &D) { D.EnterMultiplication(1, 1); }, FactorsOnly},
        TReseedCase{"SelectDivisionFromMultiplication", InMultiplication,
                    [](TQuizDriver &D) { D.EnterDivision(2, 1, 1); }, SeedThenDivision},
        TReseedCase{"SelectDivisionFromDivision", InDivision,
                    [](TQuizDriver &D) { D.EnterDivision(2, 1, 1); }, SeedThenDivision}),
    [](const ::testing::TestParamInfo<TReseedCase> &Info) { return std::string(Info.param.Name); });

} // namespace
