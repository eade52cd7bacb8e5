#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "randomgenerator.h"

enum class TQuizMode { qmMultiplication, qmDivision };

// The drill itself: the problem on display, the answer counts, the mode, and
// the rules that test an answer, draw the next problem and zero the counts.
// It knows nothing of windows; the main window shows its three texts.
class TQuizSession
{
public:
    explicit TQuizSession(TRandomGenerator &Random);

    void Start();
    void SubmitAnswer(const std::string &Answer);
    void Reset();
    void SelectMultiplication();
    void SelectDivision();

    std::int32_t FirstFactor() const { return FFirstFactor; }
    std::int32_t SecondFactor() const { return FSecondFactor; }
    std::int32_t MulCorrect() const { return FMulCorrect; }
    std::int32_t DivCorrect() const { return FDivCorrect; }
    std::int32_t AnswerCount() const { return FAnswerCount; }
    // 1: FirstFactor is the divisor; 2: SecondFactor is. 0 until the first
    // division problem.
    std::int32_t DivVariant() const { return FDivVariant; }
    TQuizMode Mode() const { return FMode; }
    const std::string &ProblemText() const { return FProblemText; }
    const std::string &CorrectText() const { return FCorrectText; }
    const std::string &TotalText() const { return FTotalText; }
    // Index 1..10; throws std::out_of_range outside it.
    std::int32_t FactorTable(std::int32_t Index) const;

private:
    void Reseed();
    std::int32_t DrawFactor();
    void DrawMultiplicationProblem();
    void DrawDivisionProblem();
    void ZeroCounts();

    TRandomGenerator &FRandom;

    std::array<std::int32_t, 10> FFactorTable{};
    std::int32_t FFirstFactor = 0;
    std::int32_t FSecondFactor = 0;
    std::int32_t FMulCorrect = 0;
    std::int32_t FDivCorrect = 0;
    std::int32_t FAnswerCount = 0;
    std::int32_t FDivVariant = 0;
    TQuizMode FMode = TQuizMode::qmMultiplication;
    std::string FProblemText = "0";
    std::string FCorrectText = "Правильных ответов: 0";
    std::string FTotalText = "Всего ответов: 0";
};
