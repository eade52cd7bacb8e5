#include "quizsession.h"

#include <string_view>

#include "saturating.h"

namespace {

// The prefixes differ on purpose: the correct line has a colon after a correct
// multiplication answer and none after a correct division answer or a zeroing.
constexpr std::string_view TotalPrefix = "Всего ответов: ";
constexpr std::string_view CorrectPrefixWithColon = "Правильных ответов: ";
constexpr std::string_view CorrectPrefixWithoutColon = "Правильных ответов ";

// Base ten, ASCII digits, no sign or padding: also the text an answer must match.
std::string Decimal(std::int32_t Value)
{
    return std::to_string(Value);
}

std::string Line(std::string_view Prefix, std::int32_t Value)
{
    return std::string(Prefix) + Decimal(Value);
}

} // namespace

TQuizSession::TQuizSession(TRandomGenerator &Random)
    : FRandom(Random)
{ }

std::int32_t TQuizSession::FactorTable(std::int32_t Index) const
{
    return FFactorTable.at(static_cast<std::size_t>(Index) - 1);
}

void TQuizSession::Start()
{
    Reseed();
    for (std::size_t i = 0; i < FFactorTable.size(); ++i) {
        FFactorTable[i] = static_cast<std::int32_t>(i) + 1;
    }
    FMulCorrect = 0;
    DrawMultiplicationProblem();
}

void TQuizSession::SubmitAnswer(const std::string &Answer)
{
    Reseed();
    FAnswerCount = SaturatingIncrement(FAnswerCount);
    FTotalText = Line(TotalPrefix, FAnswerCount);

    // The answer is compared as typed: " 56", "056" and "+56" are all wrong.
    if (FMode == TQuizMode::qmMultiplication) {
        if (Answer == Decimal(FFirstFactor * FSecondFactor)) {
            FMulCorrect = SaturatingIncrement(FMulCorrect);
            FCorrectText = Line(CorrectPrefixWithColon, FMulCorrect);
        }
        DrawMultiplicationProblem();
    } else {
        const std::int32_t Expected = FDivVariant == 1 ? FSecondFactor : FFirstFactor;
        if (Answer == Decimal(Expected)) {
            FDivCorrect = SaturatingIncrement(FDivCorrect);
            FCorrectText = Line(CorrectPrefixWithoutColon, FDivCorrect);
        }
        Reseed();
        DrawDivisionProblem();
    }
}

void TQuizSession::Reset()
{
    // The problem stays on display and is still answered against its factors.
    ZeroCounts();
}

void TQuizSession::SelectMultiplication()
{
    // No reseed: the draws continue the sequence from the last seed.
    FMode = TQuizMode::qmMultiplication;
    DrawMultiplicationProblem();
    ZeroCounts();
}

void TQuizSession::SelectDivision()
{
    FMode = TQuizMode::qmDivision;
    Reseed();
    DrawDivisionProblem();
    ZeroCounts();
}

void TQuizSession::Reseed()
{
    FRandom.Randomize();
}

std::int32_t TQuizSession::DrawFactor()
{
    return FactorTable(FRandom.Random(10) + 1);
}

void TQuizSession::DrawMultiplicationProblem()
{
    FFirstFactor = DrawFactor();
    FSecondFactor = DrawFactor();
    FProblemText = Decimal(FFirstFactor) + "*" + Decimal(FSecondFactor) + "=?";
}

void TQuizSession::DrawDivisionProblem()
{
    // The shape is drawn before the factors.
    FDivVariant = FRandom.Random(2) + 1;
    FFirstFactor = DrawFactor();
    FSecondFactor = DrawFactor();
    const std::int32_t Divisor = FDivVariant == 1 ? FFirstFactor : FSecondFactor;
    FProblemText = Decimal(FFirstFactor * FSecondFactor) + "/" + Decimal(Divisor) + "=?";
}

void TQuizSession::ZeroCounts()
{
    FMulCorrect = 0;
    FDivCorrect = 0;
    FAnswerCount = 0;
    FTotalText = Line(TotalPrefix, FAnswerCount);
    FCorrectText = Line(CorrectPrefixWithoutColon, FMulCorrect);
}
