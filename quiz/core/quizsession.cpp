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
std::string Decimal(std::int32_t value)
{
    return std::to_string(value);
}

std::string Line(std::string_view prefix, std::int32_t value)
{
    return std::string(prefix) + Decimal(value);
}

} // namespace

TQuizSession::TQuizSession(TRandomGenerator &random)
    : m_random(random)
{ }

std::int32_t TQuizSession::FactorTable(std::int32_t index) const
{
    return m_factorTable.at(static_cast<std::size_t>(index) - 1);
}

void TQuizSession::Start()
{
    Reseed();
    for (std::size_t i = 0; i < m_factorTable.size(); ++i) {
        m_factorTable[i] = static_cast<std::int32_t>(i) + 1;
    }
    m_mulCorrect = 0;
    DrawMultiplicationProblem();
}

void TQuizSession::SubmitAnswer(const std::string &answer)
{
    Reseed();
    m_answerCount = SaturatingIncrement(m_answerCount);
    m_totalText = Line(TotalPrefix, m_answerCount);

    // The answer is compared as typed: " 56", "056" and "+56" are all wrong.
    if (m_mode == TQuizMode::qmMultiplication) {
        if (answer == Decimal(m_firstFactor * m_secondFactor)) {
            m_mulCorrect = SaturatingIncrement(m_mulCorrect);
            m_correctText = Line(CorrectPrefixWithColon, m_mulCorrect);
        }
        DrawMultiplicationProblem();
    } else {
        const std::int32_t expected = m_divVariant == 1 ? m_secondFactor : m_firstFactor;
        if (answer == Decimal(expected)) {
            m_divCorrect = SaturatingIncrement(m_divCorrect);
            m_correctText = Line(CorrectPrefixWithoutColon, m_divCorrect);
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
    m_mode = TQuizMode::qmMultiplication;
    DrawMultiplicationProblem();
    ZeroCounts();
}

void TQuizSession::SelectDivision()
{
    m_mode = TQuizMode::qmDivision;
    Reseed();
    DrawDivisionProblem();
    ZeroCounts();
}

void TQuizSession::Reseed()
{
    m_random.Randomize();
}

std::int32_t TQuizSession::DrawFactor()
{
    return FactorTable(m_random.Random(10) + 1);
}

void TQuizSession::DrawMultiplicationProblem()
{
    m_firstFactor = DrawFactor();
    m_secondFactor = DrawFactor();
    m_problemText = Decimal(m_firstFactor) + "*" + Decimal(m_secondFactor) + "=?";
}

void TQuizSession::DrawDivisionProblem()
{
    // The shape is drawn before the factors.
    m_divVariant = m_random.Random(2) + 1;
    m_firstFactor = DrawFactor();
    m_secondFactor = DrawFactor();
    const std::int32_t divisor = m_divVariant == 1 ? m_firstFactor : m_secondFactor;
    m_problemText = Decimal(m_firstFactor * m_secondFactor) + "/" + Decimal(divisor) + "=?";
}

void TQuizSession::ZeroCounts()
{
    m_mulCorrect = 0;
    m_divCorrect = 0;
    m_answerCount = 0;
    m_totalText = Line(TotalPrefix, m_answerCount);
    m_correctText = Line(CorrectPrefixWithoutColon, m_mulCorrect);
}
