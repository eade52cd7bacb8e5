// One answer through the main window: Enter in the answer box until the
// labels show the next problem, on the offscreen platform.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit4.h"
#include "tapplication.h"

#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

TApplication &BenchApplication()
{
    static TApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new TApplication;
    }();
    return *application;
}

void FreshMainWindow()
{
    BenchApplication();
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    Form4 = nullptr;
    Application->CreateForm(Form1);
    Form1->show();
    Form1->Edit1->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void BM_AnswerThroughWindow(benchmark::State &state)
{
    FreshMainWindow();
    for (auto _ : state) {
        Form1->Edit1->setText(QStringLiteral("56"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(Form1->Edit1, &press);
        benchmark::DoNotOptimize(Form1->Label2->text());
    }
    state.SetLabel(Form1->Label3->text().toStdString());
}
BENCHMARK(BM_AnswerThroughWindow);

// Building the main window from its layout, as start-up does.
void BM_CreateMainWindow(benchmark::State &state)
{
    BenchApplication();
    for (auto _ : state) {
        delete Form1;
        Form1 = nullptr;
        Application->CreateForm(Form1);
        benchmark::DoNotOptimize(Form1);
    }
}
BENCHMARK(BM_CreateMainWindow)->Unit(benchmark::kMicrosecond);

// The About window's first opening: building it from its layout, decoding
// the picture and the first paint, all inside the press of "Обнулить".
void BM_AboutFirstOpening(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        FreshMainWindow();
        Form1->Edit1->setText(HiddenCode);
        state.ResumeTiming();
        Form1->Button2->click();
        benchmark::DoNotOptimize(Form4->grab());
    }
    state.SetLabel("decoded " + std::to_string(Form4->Image1->DecodeCount()) + " time(s)");
}
BENCHMARK(BM_AboutFirstOpening)->Unit(benchmark::kMillisecond);

// A later opening: the window exists and its picture is decoded.
void BM_AboutLaterOpening(benchmark::State &state)
{
    FreshMainWindow();
    Form1->Edit1->setText(HiddenCode);
    Form1->Button2->click();
    benchmark::DoNotOptimize(Form4->grab());
    for (auto _ : state) {
        Form4->close();
        Form1->Button2->click();
        benchmark::DoNotOptimize(Form4->grab());
    }
    state.SetLabel("decoded " + std::to_string(Form4->Image1->DecodeCount()) + " time(s)");
}
BENCHMARK(BM_AboutLaterOpening)->Unit(benchmark::kMillisecond);

} // namespace
