#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "quizoracle.h"
#include "quizsession.h"
#include "scriptedrandom.h"

// What holds after every operation once the session has started.
inline void ExpectInvariants(const TQuizSession &session)
{
    for (std::int32_t i = 1; i <= 10; ++i) {
        ASSERT_EQ(session.FactorTable(i), i);
    }
    ASSERT_GE(session.FirstFactor(), 1);
    ASSERT_LE(session.FirstFactor(), 10);
    ASSERT_GE(session.SecondFactor(), 1);
    ASSERT_LE(session.SecondFactor(), 10);
    ASSERT_EQ(session.ProblemText(), ExpectedProblem(session));
    ASSERT_EQ(session.TotalText(), "Всего ответов: " + std::to_string(session.AnswerCount()));
    if (session.Mode() == TQuizMode::qmDivision) {
        ASSERT_TRUE(session.DivVariant() == 1 || session.DivVariant() == 2);
        ASSERT_EQ(session.MulCorrect(), 0);
        ASSERT_LE(session.DivCorrect(), session.AnswerCount());
    } else {
        ASSERT_EQ(session.DivCorrect(), 0);
        ASSERT_LE(session.MulCorrect(), session.AnswerCount());
    }
}

// A session on a scripted generator, with helpers that script the next
// problem and then run the operation that draws it.
struct TQuizDriver {
    void StartWith(std::int32_t first, std::int32_t second)
    {
        Random.Script({FactorDraw(first), FactorDraw(second)});
        Session.Start();
    }

    void EnterDivision(std::int32_t variant, std::int32_t first, std::int32_t second)
    {
        Random.Script({VariantDraw(variant), FactorDraw(first), FactorDraw(second)});
        Session.SelectDivision();
    }

    void EnterMultiplication(std::int32_t first, std::int32_t second)
    {
        Random.Script({FactorDraw(first), FactorDraw(second)});
        Session.SelectMultiplication();
    }

    // Multiplication mode: the answer, then the factors of the next problem.
    void Answer(const std::string &text, std::int32_t nextFirst, std::int32_t nextSecond)
    {
        Random.Script({FactorDraw(nextFirst), FactorDraw(nextSecond)});
        Session.SubmitAnswer(text);
    }

    // Division mode: the answer, then the shape and factors of the next problem.
    void Answer(const std::string &text, std::int32_t nextVariant, std::int32_t nextFirst,
                std::int32_t nextSecond)
    {
        Random.Script({VariantDraw(nextVariant), FactorDraw(nextFirst), FactorDraw(nextSecond)});
        Session.SubmitAnswer(text);
    }

    TScriptedRandom Random;
    TQuizSession Session{Random};
};

class QuizSessionTest : public ::testing::Test, public TQuizDriver
{
protected:
    // Every test starts the session; whatever it did, the invariants hold.
    void TearDown() override
    {
        EXPECT_EQ(Random.Unused(), 0u) << "the session drew fewer numbers than scripted";
        ExpectInvariants(Session);
    }
};
