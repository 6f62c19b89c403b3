// ProgressDlgBench.cpp - the whole calculation (compile and solve) of B2,
// the Broyden tridiagonal system, once with the console services and once
// with the desktop's Qt services, whose progress dialog is shown offscreen
// and redrawn while the solver lets events through. The summary's wait is
// ended at once, so both time the calculation alone. Goal: the Qt services
// at most 5 % slower.
#include "ProblemFamilies.h"
#include "app/CalculationCommands.h"
#include "core/model/Globals.h"
#include "core/ui/TProgressDlg.h"
#include "platform/ConsoleServices.h"
#include "platform/ui/QtServices.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::int64_t kSizes[] = {10000};

std::unique_ptr<Services> ConsoleOnes() {
  return std::make_unique<ConsoleServices>();
}

// The desktop's main window with some text, shown (and its fonts loaded)
// before any calculation.
QWidget* MainWindow() {
  static QWidget* window = [] {
    auto* w = new QWidget;
    auto* text = new QLabel(QStringLiteral("Equations"), w);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    w->resize(800, 600);
    w->show();
    QCoreApplication::processEvents();
    return w;
  }();
  return window;
}

// Qt services over the main window whose summary ends as soon as it waits;
// `dialogs` counts the progress dialogs shown.
std::unique_ptr<Services> QtOnes(int& dialogs) {
  auto qt = std::make_unique<QtServices>(MainWindow());
  qt->OnProgressCreated = [&dialogs](TProgressDlg& dlg) {
    ++dialogs;
    dlg.StartDeadline = [](int, std::function<void()> expire) {
      QTimer::singleShot(0, std::move(expire));
    };
  };
  return qt;
}

void Run(benchmark::State& state,
         const std::function<std::unique_ptr<Services>()>& make) {
  const std::string text =
      FamilyText(Family::B2, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StartProgram(text, make());
    state.ResumeTiming();
    (void)RunSolveCommand(CalcWindowsRec{});
  }
  state.counters["solved"] = G().CalcDone;
  state.counters["iterations"] = G().MainBlock->Iteration;
}

void BM_SolveB2_ConsoleServices(benchmark::State& state) {
  Run(state, ConsoleOnes);
}

void BM_SolveB2_QtServices(benchmark::State& state) {
  int dialogs = 0;
  Run(state, [&dialogs] { return QtOnes(dialogs); });
  state.counters["dialogs"] = dialogs;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_SolveB2_ConsoleServices)->Apply(Sizes);
BENCHMARK(BM_SolveB2_QtServices)->Apply(Sizes);

}  // namespace
}  // namespace kyv

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
