/*
 * Drives a TQuizSession through starting, answering, resetting and switching modes, and checks the
 * texts, counts, mode and division shape it shows afterwards. The draws are scripted: a helper
 * queues the numbers for the next problem, then runs the operation that takes them, so the problem
 * on display is known in advance and an answer can be written as a literal. Parameterised suites
 * run one table row per test on a new session. After a fixture test, TearDown also fails on
 * leftover draws or broken invariants, so an operation that draws too little is caught even
 * without an explicit check.
 */
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quizfixture.h"
#include "quizsession.h"

namespace {

// The line of right answers has two forms, with and without a colon, and the tests compare whole
// strings, so the form matters as much as the number. Starting keeps the colon and a right
// multiplication answer writes it; a reset, a mode selection and a right division answer write the
// form without it.
const std::string ColonZero = "Правильных ответов: 0";
const std::string ColonOne = "Правильных ответов: 1";
const std::string PlainZero = "Правильных ответов 0";
const std::string PlainOne = "Правильных ответов 1";
const std::string TotalZero = "Всего ответов: 0";
const std::string TotalOne = "Всего ответов: 1";

// The window copies the three texts before any answer, so the constructed
// session must already carry the labels' designed captions.
TEST(QuizSessionConstruction, CarriesTheInitialCaptionsAndAnEmptyTable)
{
    // No fixture here: its TearDown expects FactorTable(i) to equal i, which does not hold before
    // Start.
    TScriptedRandom random;
    const TQuizSession session(random);
    EXPECT_EQ(session.ProblemText(), "0");
    EXPECT_EQ(session.CorrectText(), ColonZero);
    EXPECT_EQ(session.TotalText(), TotalZero);
    EXPECT_EQ(session.Mode(), TQuizMode::qmMultiplication);
    EXPECT_EQ(session.DivVariant(), 0);
    for (std::int32_t i = 1; i <= 10; ++i) {
        EXPECT_EQ(session.FactorTable(i), 0) << "index " << i;
    }
    // The log records reseeds as well as draws, so an empty one rules out both.
    EXPECT_TRUE(random.Log.empty()) << "construction must not touch the generator";
}

TEST_F(QuizSessionTest, StartDrawsAMultiplicationProblemAndKeepsTheCaptions)
{
    // A draw r stands for the factor r + 1, so this queues 6 and 7 and the session shows 7*8.
    StartWith(7, 8);
    EXPECT_EQ(Session.ProblemText(), "7*8=?");
    EXPECT_EQ(Session.FirstFactor(), 7);
    EXPECT_EQ(Session.SecondFactor(), 8);
    EXPECT_EQ(Session.CorrectText(), ColonZero);
    EXPECT_EQ(Session.TotalText(), TotalZero);
    EXPECT_EQ(Session.Mode(), TQuizMode::qmMultiplication);
    EXPECT_EQ(Session.AnswerCount(), 0);
    // The shape stays 0 until a division problem has been drawn; only then is it 1 or 2.
    EXPECT_EQ(Session.DivVariant(), 0);
    for (std::int32_t i = 1; i <= 10; ++i) {
        EXPECT_EQ(Session.FactorTable(i), i) << "index " << i;
    }
    // Valid indexes are 1 to 10, so these are the nearest ones outside on either side. The cast
    // discards the result, as only the exception matters.
    EXPECT_THROW(static_cast<void>(Session.FactorTable(0)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(Session.FactorTable(11)), std::out_of_range);
}

struct TMultiplicationCase {
    std::int32_t First;
    std::int32_t Second;
    // Written out in the row instead of computed from the factors, so the formatting of the
    // problem is checked too.
    const char *Problem;
    const char *Answer;
    bool Correct;
};

// GoogleTest finds this operator and uses it to describe the parameter in its messages; without it
// a struct is printed as raw bytes.
std::ostream &operator<<(std::ostream &out, const TMultiplicationCase &Case)
{
    return out << Case.Problem << " answered \"" << Case.Answer << '"';
}

class MultiplicationAnswer : public QuizSessionTest,
                             public ::testing::WithParamInterface<TMultiplicationCase>
{
};

TEST_P(MultiplicationAnswer, CountsAndDrawsTheNextProblem)
{
    const TMultiplicationCase &Case = GetParam();
    StartWith(Case.First, Case.Second);
    ASSERT_EQ(Session.ProblemText(), Case.Problem);
    // Start from the line without colon, so both a rewrite and a kept line show.
    Session.Reset();

    // The next factors must be queued before the answer is submitted, because submitting draws the
    // next problem at once, after a wrong answer as well as a right one.
    Answer(Case.Answer, 3, 9);

    EXPECT_EQ(Session.AnswerCount(), 1);
    EXPECT_EQ(Session.TotalText(), TotalOne);
    EXPECT_EQ(Session.MulCorrect(), Case.Correct ? 1 : 0);
    EXPECT_EQ(Session.DivCorrect(), 0);
    // A wrong answer leaves the line as Reset wrote it. Had the test gone on from Start's caption,
    // a needless rewrite to the colon form with 0 would look the same as a kept line.
    EXPECT_EQ(Session.CorrectText(), Case.Correct ? ColonOne : PlainZero);
    EXPECT_EQ(Session.ProblemText(), "3*9=?");
    EXPECT_EQ(Session.Mode(), TQuizMode::qmMultiplication);
}

// Answers are matched as exact text, not as numbers: "056", "+56" and "56 " all have the value 56
// but count as wrong. "5" and "560" catch a comparison of prefixes, and "15" is the sum of 7 and
// 8.
INSTANTIATE_TEST_SUITE_P(Table, MultiplicationAnswer,
                         ::testing::Values(TMultiplicationCase{7, 8, "7*8=?", "56", true},
                                           TMultiplicationCase{7, 8, "7*8=?", "56 ", false},
                                           TMultiplicationCase{7, 8, "7*8=?", " 56", false},
                                           TMultiplicationCase{7, 8, "7*8=?", "056", false},
                                           TMultiplicationCase{7, 8, "7*8=?", "+56", false},
                                           TMultiplicationCase{7, 8, "7*8=?", "", false},
                                           TMultiplicationCase{7, 8, "7*8=?", "5 6", false},
                                           TMultiplicationCase{7, 8, "7*8=?", "5", false},
                                           TMultiplicationCase{7, 8, "7*8=?", "560", false},
                                           TMultiplicationCase{7, 8, "7*8=?", "56\n", false},
                                           TMultiplicationCase{7, 8, "7*8=?", "15", false},
                                           TMultiplicationCase{8, 7, "8*7=?", "56", true},
                                           TMultiplicationCase{10, 10, "10*10=?", "100", true},
                                           TMultiplicationCase{10, 10, "10*10=?", "10", false},
                                           TMultiplicationCase{1, 1, "1*1=?", "1", true},
                                           TMultiplicationCase{1, 10, "1*10=?", "10", true}));

// The dividend is First * Second and Variant picks the divisor. With 7 and 8 both shapes show 56,
// but shape 1 divides by 7 and expects 8, while shape 2 divides by 8 and expects 7.
struct TDivisionCase {
    std::int32_t Variant;
    std::int32_t First;
    std::int32_t Second;
    const char *Problem;
    const char *Answer;
    bool Correct;
};

// The shape is printed because the problem text alone can be ambiguous: 16/4 appears in the table
// in both shapes.
std::ostream &operator<<(std::ostream &out, const TDivisionCase &Case)
{
    return out << "shape " << Case.Variant << ' ' << Case.Problem << " answered \"" << Case.Answer
               << '"';
}

class DivisionAnswer : public QuizSessionTest, public ::testing::WithParamInterface<TDivisionCase>
{
};

TEST_P(DivisionAnswer, CountsAndDrawsTheNextProblem)
{
    const TDivisionCase &Case = GetParam();
    // The session has to be started before a mode is selected; the 1*1 problem is only a stepping
    // stone and is never answered.
    StartWith(1, 1);
    EnterDivision(Case.Variant, Case.First, Case.Second);
    ASSERT_EQ(Session.ProblemText(), Case.Problem);
    ASSERT_EQ(Session.DivVariant(), Case.Variant);

    // Four arguments select the division overload: shape 2 with 5 and 6, hence 30/6 below. The
    // script is taken in order, shape first and then the two factors.
    Answer(Case.Answer, 2, 5, 6);

    EXPECT_EQ(Session.AnswerCount(), 1);
    EXPECT_EQ(Session.TotalText(), TotalOne);
    EXPECT_EQ(Session.DivCorrect(), Case.Correct ? 1 : 0);
    EXPECT_EQ(Session.MulCorrect(), 0);
    // Unlike in multiplication, a right answer here writes the line without a colon.
    EXPECT_EQ(Session.CorrectText(), Case.Correct ? PlainOne : PlainZero);
    EXPECT_EQ(Session.ProblemText(), "30/6=?");
    EXPECT_EQ(Session.DivVariant(), 2);
    EXPECT_EQ(Session.Mode(), TQuizMode::qmDivision);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DivisionAnswer,
    ::testing::Values(
        // Shape 1: FirstFactor is the divisor, SecondFactor the answer.
        TDivisionCase{1, 7, 8, "56/7=?", "8", true}, TDivisionCase{1, 7, 8, "56/7=?", "7", false},
        TDivisionCase{1, 7, 8, "56/7=?", "56", false},
        TDivisionCase{1, 7, 8, "56/7=?", " 8", false},
        TDivisionCase{1, 7, 8, "56/7=?", "8 ", false},
        TDivisionCase{1, 7, 8, "56/7=?", "08", false},
        TDivisionCase{1, 7, 8, "56/7=?", "+8", false}, TDivisionCase{1, 7, 8, "56/7=?", "", false},
        // Shape 2: SecondFactor is the divisor, FirstFactor the answer.
        TDivisionCase{2, 7, 8, "56/8=?", "7", true}, TDivisionCase{2, 7, 8, "56/8=?", "8", false},
        TDivisionCase{1, 4, 4, "16/4=?", "4", true}, TDivisionCase{2, 4, 4, "16/4=?", "4", true},
        TDivisionCase{1, 10, 10, "100/10=?", "10", true},
        TDivisionCase{2, 10, 10, "100/10=?", "1", false},
        TDivisionCase{1, 1, 1, "1/1=?", "1", true}, TDivisionCase{1, 1, 10, "10/1=?", "10", true},
        TDivisionCase{2, 1, 10, "10/10=?", "1", true}));

// The correct line's form depends on the last operation that wrote it.
TEST_F(QuizSessionTest, CorrectLineFormFollowsTheLastWritingOperation)
{
    // One operation and the state expected right after it.
    struct TStep {
        const char *What;
        std::function<void()> Do;
        std::string Correct;
        std::int32_t Answers;
        std::int32_t Mul;
        std::int32_t Div;
    };
    // The steps share one session, so their order matters: each answer is judged against the
    // problem an earlier step drew. "right 56" draws 4*5, so "21" is then wrong against 20; "wrong
    // 21" draws 6*6, which survives the reset, so "37" is wrong against 36. Inserting or changing
    // a step means checking the answers that follow.
    const std::vector<TStep> steps = {
        {"start 7*8", [&] { StartWith(7, 8); }, ColonZero, 0, 0, 0},
        {"right 56", [&] { Answer("56", 4, 5); }, ColonOne, 1, 1, 0},
        {"wrong 21", [&] { Answer("21", 6, 6); }, ColonOne, 2, 1, 0},
        {"reset", [&] { Session.Reset(); }, PlainZero, 0, 0, 0},
        {"wrong 37", [&] { Answer("37", 3, 3); }, PlainZero, 1, 0, 0},
        {"right 9", [&] { Answer("9", 2, 2); }, ColonOne, 2, 1, 0},
        {"select division 12/3", [&] { EnterDivision(1, 3, 4); }, PlainZero, 0, 0, 0},
        {"right 4", [&] { Answer("4", 2, 5, 6); }, PlainOne, 1, 0, 1},
        {"wrong 6", [&] { Answer("6", 1, 2, 2); }, PlainOne, 2, 0, 1},
        {"reset", [&] { Session.Reset(); }, PlainZero, 0, 0, 0},
        {"right 2", [&] { Answer("2", 1, 9, 9); }, PlainOne, 1, 0, 1},
        {"select multiplication 2*5", [&] { EnterMultiplication(2, 5); }, PlainZero, 0, 0, 0},
        {"wrong 11", [&] { Answer("11", 3, 4); }, PlainZero, 1, 0, 0},
        {"right 12", [&] { Answer("12", 1, 1); }, ColonOne, 2, 1, 0},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        EXPECT_EQ(Session.CorrectText(), step.Correct);
        EXPECT_EQ(Session.TotalText(), "Всего ответов: " + std::to_string(step.Answers));
        EXPECT_EQ(Session.AnswerCount(), step.Answers);
        EXPECT_EQ(Session.MulCorrect(), step.Mul);
        EXPECT_EQ(Session.DivCorrect(), step.Div);
    }
}

struct TResetCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *Name;
    // Puts a problem on display after one right answer.
    void (*Before)(TQuizDriver &);
    const char *Problem;
    std::int32_t First;
    std::int32_t Second;
    // Is 0 in the multiplication row, since that session never enters division.
    std::int32_t Variant;
    TQuizMode Mode;
    // Answers the problem on display rightly.
    void (*RightAnswer)(TQuizDriver &);
    // Bound to one of the constants at the top of the file, which outlive the stored rows. A
    // string literal here would create a temporary and leave the copied row with a dangling
    // reference.
    const std::string &CorrectAfter;
};

std::ostream &operator<<(std::ostream &out, const TResetCase &Case)
{
    return out << Case.Name;
}

class ResetKeepsTheProblem : public QuizSessionTest,
                             public ::testing::WithParamInterface<TResetCase>
{
};

// A reset zeroes the counts and keeps the problem, which is still answered
// against its own factors.
TEST_P(ResetKeepsTheProblem, AndRestartsTheCount)
{
    const TResetCase &Case = GetParam();
    Case.Before(*this);
    // There must be a right answer to clear, or the zeroes below would prove nothing. The counter
    // of the other mode is 0, so the sum serves both rows.
    ASSERT_EQ(Session.MulCorrect() + Session.DivCorrect(), 1);
    const std::vector<std::string> logBefore = Random.Log;

    Session.Reset();

    // TearDown could not notice a stray reseed, because a reseed uses up no scripted draw; only
    // the log shows it.
    EXPECT_EQ(Random.Log, logBefore) << "reset must neither reseed nor draw";
    EXPECT_EQ(Session.ProblemText(), Case.Problem);
    EXPECT_EQ(Session.FirstFactor(), Case.First);
    EXPECT_EQ(Session.SecondFactor(), Case.Second);
    EXPECT_EQ(Session.DivVariant(), Case.Variant);
    EXPECT_EQ(Session.Mode(), Case.Mode);
    EXPECT_EQ(Session.MulCorrect(), 0);
    EXPECT_EQ(Session.DivCorrect(), 0);
    EXPECT_EQ(Session.TotalText(), TotalZero);
    EXPECT_EQ(Session.CorrectText(), PlainZero);

    Case.RightAnswer(*this);
    EXPECT_EQ(Session.TotalText(), TotalOne);
    EXPECT_EQ(Session.CorrectText(), Case.CorrectAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResetKeepsTheProblem,
    ::testing::Values(TResetCase{"Multiplication",
                                 [](TQuizDriver &Quiz) {
                                     Quiz.StartWith(7, 8);
                                     Quiz.Answer("56", 3, 4);
                                 },
                                 "3*4=?", 3, 4, 0, TQuizMode::qmMultiplication,
                                 [](TQuizDriver &Quiz) { Quiz.Answer("12", 5, 5); }, ColonOne},
                      TResetCase{"Division",
                                 [](TQuizDriver &Quiz) {
                                     Quiz.StartWith(1, 1);
                                     Quiz.EnterDivision(1, 3, 4);
                                     // Answers 12/3 and draws shape 2 with 7 and 8, so 56/8 is on
                                     // display at the reset and "7" is the right answer after it.
                                     Quiz.Answer("4", 2, 7, 8);
                                 },
                                 "56/8=?", 7, 8, 2, TQuizMode::qmDivision,
                                 [](TQuizDriver &Quiz) { Quiz.Answer("7", 1, 2, 3); }, PlainOne}),
    [](const ::testing::TestParamInfo<TResetCase> &Info) { return std::string(Info.param.Name); });

struct TSelectAgainCase {
    const char *Name;
    // Enters the mode and counts one right answer.
    void (*Before)(TQuizDriver &);
    // Selects the same mode again.
    void (*Again)(TQuizDriver &);
    // The problem expected after the second selection, different from the one on display before
    // it.
    const char *Problem;
    TQuizMode Mode;
};

std::ostream &operator<<(std::ostream &out, const TSelectAgainCase &Case)
{
    return out << Case.Name;
}

class SelectAgain : public QuizSessionTest, public ::testing::WithParamInterface<TSelectAgainCase>
{
};

// Selecting the mode that is already selected still zeroes and draws.
TEST_P(SelectAgain, ZeroesAndDraws)
{
    const TSelectAgainCase &Case = GetParam();
    Case.Before(*this);
    ASSERT_EQ(Session.AnswerCount(), 1);
    ASSERT_EQ(Session.MulCorrect() + Session.DivCorrect(), 1);

    // Queues new draws first, so a selection that did nothing would also leave them unused and
    // fail in TearDown.
    Case.Again(*this);

    EXPECT_EQ(Session.ProblemText(), Case.Problem);
    EXPECT_EQ(Session.AnswerCount(), 0);
    EXPECT_EQ(Session.MulCorrect(), 0);
    EXPECT_EQ(Session.DivCorrect(), 0);
    EXPECT_EQ(Session.CorrectText(), PlainZero);
    EXPECT_EQ(Session.TotalText(), TotalZero);
    EXPECT_EQ(Session.Mode(), Case.Mode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectAgain,
    ::testing::Values(TSelectAgainCase{"Division",
                                       [](TQuizDriver &Quiz) {
                                           Quiz.StartWith(1, 1);
                                           Quiz.EnterDivision(1, 3, 4);
                                           Quiz.Answer("4", 2, 5, 6);
                                       },
                                       [](TQuizDriver &Quiz) { Quiz.EnterDivision(1, 9, 2); },
                                       "18/9=?", TQuizMode::qmDivision},
                      TSelectAgainCase{"Multiplication",
                                       [](TQuizDriver &Quiz) {
                                           Quiz.StartWith(7, 8);
                                           Quiz.Answer("56", 2, 3);
                                       },
                                       [](TQuizDriver &Quiz) { Quiz.EnterMultiplication(4, 6); },
                                       "4*6=?", TQuizMode::qmMultiplication}),
    [](const ::testing::TestParamInfo<TSelectAgainCase> &Info) {
        // Names each test after its row instead of its index.
        return std::string(Info.param.Name);
    });

TEST_F(QuizSessionTest, SelectMultiplicationLeavesTheLastDivisionShape)
{
    StartWith(1, 1);
    // Two different shapes are tried, so a session that set the field to some fixed value on
    // leaving division would fail at least one round.
    for (const std::int32_t variant : {2, 1}) {
        SCOPED_TRACE(variant);
        EnterDivision(variant, 3, 4);
        EnterMultiplication(5, 5);
        EXPECT_EQ(Session.DivVariant(), variant);
        EXPECT_EQ(Session.Mode(), TQuizMode::qmMultiplication);
        EXPECT_EQ(Session.ProblemText(), "5*5=?");
    }
}

} // namespace
