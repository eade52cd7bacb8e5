#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "quizsession.h"
#include "scriptedrandom.h"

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
    void TearDown() override
    {
        EXPECT_EQ(Random.Unused(), 0u) << "the session drew fewer numbers than scripted";
    }
};
