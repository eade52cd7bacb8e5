#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "quizoracle.h"
#include "quizsession.h"
#include "scriptedrandom.h"

// What holds after every operation once the session has started.
inline void ExpectInvariants(const TQuizSession &Session)
{
    for (std::int32_t i = 1; i <= 10; ++i) {
        ASSERT_EQ(Session.FactorTable(i), i);
    }
    ASSERT_GE(Session.FirstFactor(), 1);
    ASSERT_LE(Session.FirstFactor(), 10);
    ASSERT_GE(Session.SecondFactor(), 1);
    ASSERT_LE(Session.SecondFactor(), 10);
    ASSERT_EQ(Session.ProblemText(), ExpectedProblem(Session));
    ASSERT_EQ(Session.TotalText(), "Всего ответов: " + std::to_string(Session.AnswerCount()));
    if (Session.Mode() == TQuizMode::qmDivision) {
        ASSERT_TRUE(Session.DivVariant() == 1 || Session.DivVariant() == 2);
        ASSERT_EQ(Session.MulCorrect(), 0);
        ASSERT_LE(Session.DivCorrect(), Session.AnswerCount());
    } else {
        ASSERT_EQ(Session.DivCorrect(), 0);
        ASSERT_LE(Session.MulCorrect(), Session.AnswerCount());
    }
}

// A session on a scripted generator, with helpers that script the next
// problem and then run the operation that draws it.
struct TQuizDriver {
    void StartWith(std::int32_t First, std::int32_t Second)
    {
        Random.Script({FactorDraw(First), FactorDraw(Second)});
        Session.Start();
    }

    void EnterDivision(std::int32_t Variant, std::int32_t First, std::int32_t Second)
    {
        Random.Script({VariantDraw(Variant), FactorDraw(First), FactorDraw(Second)});
        Session.SelectDivision();
    }

    void EnterMultiplication(std::int32_t First, std::int32_t Second)
    {
        Random.Script({FactorDraw(First), FactorDraw(Second)});
        Session.SelectMultiplication();
    }

    // Multiplication mode: the answer, then the factors of the next problem.
    void Answer(const std::string &Text, std::int32_t NextFirst, std::int32_t NextSecond)
    {
        Random.Script({FactorDraw(NextFirst), FactorDraw(NextSecond)});
        Session.SubmitAnswer(Text);
    }

    // Division mode: the answer, then the shape and factors of the next problem.
    void Answer(const std::string &Text, std::int32_t NextVariant, std::int32_t NextFirst,
                std::int32_t NextSecond)
    {
        Random.Script({VariantDraw(NextVariant), FactorDraw(NextFirst), FactorDraw(NextSecond)});
        Session.SubmitAnswer(Text);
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
