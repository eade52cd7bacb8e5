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
    explicit TQuizSession(TRandomGenerator &random);

    void Start();
    void SubmitAnswer(const std::string &answer);
    void Reset();
    void SelectMultiplication();
    void SelectDivision();

    std::int32_t FirstFactor() const { return m_firstFactor; }
    std::int32_t SecondFactor() const { return m_secondFactor; }
    std::int32_t MulCorrect() const { return m_mulCorrect; }
    std::int32_t DivCorrect() const { return m_divCorrect; }
    std::int32_t AnswerCount() const { return m_answerCount; }
    // 1: FirstFactor is the divisor; 2: SecondFactor is. 0 until the first
    // division problem.
    std::int32_t DivVariant() const { return m_divVariant; }
    TQuizMode Mode() const { return m_mode; }
    const std::string &ProblemText() const { return m_problemText; }
    const std::string &CorrectText() const { return m_correctText; }
    const std::string &TotalText() const { return m_totalText; }
    // Index 1..10; throws std::out_of_range outside it.
    std::int32_t FactorTable(std::int32_t index) const;

private:
    void Reseed();
    std::int32_t DrawFactor();
    void DrawMultiplicationProblem();
    void DrawDivisionProblem();
    void ZeroCounts();

    TRandomGenerator &m_random;

    std::array<std::int32_t, 10> m_factorTable{};
    std::int32_t m_firstFactor = 0;
    std::int32_t m_secondFactor = 0;
    std::int32_t m_mulCorrect = 0;
    std::int32_t m_divCorrect = 0;
    std::int32_t m_answerCount = 0;
    std::int32_t m_divVariant = 0;
    TQuizMode m_mode = TQuizMode::qmMultiplication;
    std::string m_problemText = "0";
    std::string m_correctText = "Правильных ответов: 0";
    std::string m_totalText = "Всего ответов: 0";
};
