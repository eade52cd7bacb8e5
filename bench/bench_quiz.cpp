#include <array>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "quizsession.h"
#include "random.h"

namespace {

// The right answer for the problem on display, looked up rather than built so
// the loop times the session and not the harness.
class TAnswerBook
{
public:
    TAnswerBook()
    {
        for (std::int32_t a = 1; a <= 10; ++a) {
            FQuotient.at(static_cast<std::size_t>(a)) = std::to_string(a);
            for (std::int32_t b = 1; b <= 10; ++b) {
                FProduct.at(Slot(a, b)) = std::to_string(a * b);
            }
        }
    }

    const std::string &RightAnswer(const TQuizSession &Session) const
    {
        const std::int32_t a = Session.FirstFactor();
        const std::int32_t b = Session.SecondFactor();
        if (Session.Mode() == TQuizMode::qmMultiplication) {
            return FProduct.at(Slot(a, b));
        }
        return FQuotient.at(static_cast<std::size_t>(Session.DivVariant() == 1 ? b : a));
    }

private:
    static std::size_t Slot(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::size_t>(a * 11 + b);
    }

    std::array<std::string, 11 * 11> FProduct;
    std::array<std::string, 11> FQuotient;
};

// One answer through the session on the program's own generator: the reseed
// from the clock is part of what an answer costs.
void BM_SubmitAnswer(benchmark::State &State, TQuizMode Mode, bool Right)
{
    const TAnswerBook Book;
    const std::string Wrong = "?";
    TQuizSession Session(ProgramRandom());
    Session.Start();
    if (Mode == TQuizMode::qmDivision) {
        Session.SelectDivision();
    }
    for (auto _ : State) {
        Session.SubmitAnswer(Right ? Book.RightAnswer(Session) : Wrong);
        benchmark::DoNotOptimize(Session.ProblemText().data());
    }
    State.counters["correct"]
        = Mode == TQuizMode::qmDivision ? Session.DivCorrect() : Session.MulCorrect();
}

BENCHMARK_CAPTURE(BM_SubmitAnswer, MultiplicationRight, TQuizMode::qmMultiplication, true);
BENCHMARK_CAPTURE(BM_SubmitAnswer, MultiplicationWrong, TQuizMode::qmMultiplication, false);
BENCHMARK_CAPTURE(BM_SubmitAnswer, DivisionRight, TQuizMode::qmDivision, true);
BENCHMARK_CAPTURE(BM_SubmitAnswer, DivisionWrong, TQuizMode::qmDivision, false);

// The reseed alone, for comparison: a division answer pays it twice.
void BM_Randomize(benchmark::State &State)
{
    TRandomGenerator &Random = ProgramRandom();
    for (auto _ : State) {
        Random.Randomize();
        benchmark::DoNotOptimize(Random);
    }
}

BENCHMARK(BM_Randomize);

} // namespace
