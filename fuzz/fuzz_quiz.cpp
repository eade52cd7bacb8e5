// Drives the quiz session with operations read from the input and checks,
// after every step, the rules a learner relies on: the problem shown is the
// one the fields describe, the counts are what the answers earned, and the
// correct line has the form the last writing operation gives it. What the
// problem and its answer should be is worked out here from the numbers the
// session drew, never from the session's own fields.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "quizsession.h"
#include "random.h"

namespace {

// Operations and answer texts come from the front of the input, random
// numbers from the back, so changing one does not shift the other.
class TInput
{
public:
    TInput(const std::uint8_t *Data, std::size_t Size)
        : FData(Data)
        , FSize(Size)
    { }

    bool Empty() const { return FSize == 0; }

    std::uint8_t Front()
    {
        if (FSize == 0) {
            return 0;
        }
        --FSize;
        return *FData++;
    }

    std::uint8_t Back()
    {
        if (FSize == 0) {
            return 0;
        }
        --FSize;
        return FData[FSize];
    }

    std::string Text(std::size_t Length)
    {
        std::string Result;
        while (Length-- > 0 && !Empty()) {
            Result.push_back(static_cast<char>(Front()));
        }
        return Result;
    }

private:
    const std::uint8_t *FData;
    std::size_t FSize;
};

// Draws taken straight from the input: reaches every problem quickly.
class TInputRandom final : public TRandomGenerator
{
public:
    explicit TInputRandom(TInput &Input)
        : FInput(Input)
    { }
    std::int32_t Random(std::int32_t n) override { return n < 1 ? 0 : FInput.Back() % n; }
    void Randomize() override { }

private:
    TInput &FInput;
};

std::uint64_t ReadingFrom(TInput &Input)
{
    std::uint64_t Reading = 0;
    for (int i = 0; i < 8; ++i) {
        Reading = Reading << 8 | Input.Back();
    }
    return Reading;
}

// One number the session drew: Random(Range) gave Value.
struct TDraw {
    std::int32_t Range;
    std::int32_t Value;
};

// Counts and records the calls the session makes, whichever generator is
// behind it.
class TCountingRandom final : public TRandomGenerator
{
public:
    explicit TCountingRandom(TRandomGenerator &Inner)
        : FInner(Inner)
    { }
    std::int32_t Random(std::int32_t n) override
    {
        ++Draws;
        const std::int32_t Value = FInner.Random(n);
        Drawn.push_back({n, Value});
        return Value;
    }
    void Randomize() override
    {
        ++Reseeds;
        FInner.Randomize();
    }

    int Draws = 0;
    int Reseeds = 0;
    std::vector<TDraw> Drawn;

private:
    TRandomGenerator &FInner;
};

void Require(bool Holds, const char *What)
{
    if (!Holds) {
        std::fprintf(stderr, "quiz rule broken: %s\n", What);
        std::abort();
    }
}

const std::string TotalPrefix = "Всего ответов: ";
const std::string ColonPrefix = "Правильных ответов: ";
const std::string PlainPrefix = "Правильных ответов ";

// What the session should hold, kept by the harness from the rules alone.
struct TModel {
    TQuizMode Mode = TQuizMode::qmMultiplication;
    std::int64_t Answers = 0;
    std::int64_t Correct = 0;
    std::string CorrectText = ColonPrefix + "0";
    std::int32_t First = 0;
    std::int32_t Second = 0;
    std::int32_t Shape = 0;
    std::string Problem;
    std::string Answer;

    // A new problem from the numbers just drawn: two factors for a product;
    // for a quotient first the shape (1: divide by the first factor, 2: by
    // the second), then the two factors. Each factor is Random(10) + 1.
    void NewProblem(const std::vector<TDraw> &Drawn)
    {
        const bool Division = Mode == TQuizMode::qmDivision;
        Require(Drawn.size() == (Division ? 3u : 2u), "one problem drawn");
        std::size_t Next = 0;
        if (Division) {
            Require(Drawn[Next].Range == 2, "the shape drawn from two");
            Shape = Drawn[Next++].Value + 1;
        }
        Require(Drawn[Next].Range == 10 && Drawn[Next + 1].Range == 10, "factors drawn from ten");
        First = Drawn[Next].Value + 1;
        Second = Drawn[Next + 1].Value + 1;
        const std::string Product = std::to_string(First * Second);
        if (!Division) {
            Problem = std::to_string(First) + "*" + std::to_string(Second) + "=?";
            Answer = Product;
        } else {
            const std::int32_t Divisor = Shape == 1 ? First : Second;
            Problem = Product + "/" + std::to_string(Divisor) + "=?";
            Answer = std::to_string(Shape == 1 ? Second : First);
        }
    }

    void Zero()
    {
        Answers = 0;
        Correct = 0;
        CorrectText = PlainPrefix + "0";
    }
};

void CheckState(const TQuizSession &Session, const TModel &Model)
{
    for (std::int32_t i = 1; i <= 10; ++i) {
        Require(Session.FactorTable(i) == i, "factor table holds 1..10");
    }
    Require(Session.FirstFactor() >= 1 && Session.FirstFactor() <= 10, "first factor in 1..10");
    Require(Session.SecondFactor() >= 1 && Session.SecondFactor() <= 10, "second factor in 1..10");
    Require(Session.Mode() == Model.Mode, "mode changes only by selection");
    if (Session.Mode() == TQuizMode::qmDivision) {
        Require(Session.DivVariant() == 1 || Session.DivVariant() == 2, "division shape 1 or 2");
    }
    Require(Session.FirstFactor() == Model.First && Session.SecondFactor() == Model.Second,
            "the factors are the ones drawn");
    if (Session.Mode() == TQuizMode::qmDivision) {
        Require(Session.DivVariant() == Model.Shape, "the shape is the one drawn");
    }
    Require(Session.ProblemText() == Model.Problem, "the problem shown is the one drawn");

    const bool Division = Session.Mode() == TQuizMode::qmDivision;
    const std::int32_t Correct = Division ? Session.DivCorrect() : Session.MulCorrect();
    const std::int32_t Other = Division ? Session.MulCorrect() : Session.DivCorrect();
    Require(Other == 0, "the other mode's count is 0");
    Require(Session.AnswerCount() == Model.Answers, "every answer counted");
    Require(Correct == Model.Correct, "every right answer counted, no other");
    Require(Correct <= Session.AnswerCount(), "correct never above total");
    Require(Session.TotalText() == TotalPrefix + std::to_string(Session.AnswerCount()),
            "total line");
    Require(Session.CorrectText() == Model.CorrectText, "correct line and its colon");
}

void RequireCalls(const TCountingRandom &Counter, int Reseeds, int Draws, const char *What)
{
    Require(Counter.Reseeds == Reseeds && Counter.Draws == Draws, What);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    TInput Input(Data, Size);
    TInputRandom InputRandom(Input);
    // Or the program's own engine, seeded from clock readings taken from the input.
    std::optional<TClockSeededRandom> EngineRandom;
    if ((Input.Front() & 1) != 0) {
        EngineRandom.emplace([&Input] { return ReadingFrom(Input); });
    }
    TCountingRandom Random(EngineRandom ? static_cast<TRandomGenerator &>(*EngineRandom)
                                        : InputRandom);

    TQuizSession Session(Random);
    TModel Model;
    Session.Start();
    RequireCalls(Random, 1, 2, "start reseeds once and draws two factors");
    Model.NewProblem(Random.Drawn);
    CheckState(Session, Model);

    while (!Input.Empty()) {
        Random.Reseeds = 0;
        Random.Draws = 0;
        Random.Drawn.clear();
        const std::uint8_t Op = Input.Front() % 5;
        if (Op <= 1) {
            const std::string Answer = Op == 0 ? Input.Text(Input.Front() % 8u) : Model.Answer;
            const bool Right = Answer == Model.Answer;
            Session.SubmitAnswer(Answer);
            Model.NewProblem(Random.Drawn);
            ++Model.Answers;
            if (Right) {
                ++Model.Correct;
                Model.CorrectText
                    = (Model.Mode == TQuizMode::qmDivision ? PlainPrefix : ColonPrefix)
                    + std::to_string(Model.Correct);
            }
            if (Model.Mode == TQuizMode::qmDivision) {
                RequireCalls(Random, 2, 3, "a division answer reseeds twice, draws three");
            } else {
                RequireCalls(Random, 1, 2, "a multiplication answer reseeds once, draws two");
            }
        } else if (Op == 2) {
            const std::string Problem = Session.ProblemText();
            Session.Reset();
            Model.Zero();
            RequireCalls(Random, 0, 0, "reset neither reseeds nor draws");
            Require(Session.ProblemText() == Problem, "reset keeps the problem");
        } else if (Op == 3) {
            Session.SelectMultiplication();
            Model.Mode = TQuizMode::qmMultiplication;
            Model.Zero();
            Model.NewProblem(Random.Drawn);
            RequireCalls(Random, 0, 2, "multiplication draws two without a reseed");
        } else {
            Session.SelectDivision();
            Model.Mode = TQuizMode::qmDivision;
            Model.Zero();
            Model.NewProblem(Random.Drawn);
            RequireCalls(Random, 1, 3, "division reseeds once, draws three");
        }
        CheckState(Session, Model);
    }
    return 0;
}
