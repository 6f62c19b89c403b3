// HotWiredTableBench.cpp - Solve Table over 1,000 runs of a three-equation
// model while the Plot window shows a hot-wired line of the table: after
// each run the line is refreshed from the table, the window repainted and
// the run's point marked. Against the same table with no plot window, the
// difference is what watching the table advance costs per run.
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QObject>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ProblemFamilies.h"
#include "analysis/SolveTable.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "entry/EngineEntry.h"
#include "platform/ConsoleServices.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/ui/TPlotForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::int32_t kRuns = 1000;
constexpr char kModel[] = "x^3 + x = c - y\ny^3 + y = z\nz = 0.1*x\n";

void MakeTable() {
  Globals& g = G();
  (void)Compile(CalcRequest{});
  g.CurrentBlock = g.MainBlock;
  g.ParametricColumnVars = {GetVarNo("c"), GetVarNo("x")};
  g.TableNR[kParametricKind] = kRuns;
  g.TableNC[kParametricKind] = 2;
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  form.TableName() = "Table 1";
  MultipleTableRefresh(form);
  for (std::int32_t run = 1; run <= kRuns; ++run)
    SetmyCell(form, form.MultipleTableID(), 1.0L + run / Real{kRuns}, 0, run,
              1, 1);
  g.TableRunFirst = 1;
  g.TableRunLast = kRuns;
  // Solved once, as a table is before its plot is made.
  (void)DoSolveTable(SolveTableRequest{});
}

// x over c, hot-wired, both axes scaled to the points.
void MakePlot() {
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  plot.PlotWInfo.ShowToolBar = false;
  plot.PlotWInfo.AutoAxisScaling[kSideBottom] = true;
  plot.PlotWInfo.AutoAxisScaling[kSideLeft] = true;
  auto line = std::make_unique<PlotInfoRec>();
  line->TableNo = kParametricKind;
  line->MTRDataPtr = PlotTableRef{kParametricKind, 1};
  line->PlotTableID = 1;
  line->AxisVar = {0, GetVarNo("c"), GetVarNo("x")};
  line->PlotNo = 1;
  line->XScale = 1;
  line->YScale = 1;
  line->MinV = {0, 1, 0};
  line->MaxV = {0, 2, 2};
  line->Style = {0, 1, 1};
  line->PlotDigits = {0, 2, 2};
  line->LineNo = 1;
  line->SymbolNo = 1;
  line->SymbolSize = 6;
  line->SymbolShowEvery = 1;
  line->FirstRun = 1;
  line->LastRun = kRuns;
  line->NPts = kRuns;
  line->HotWire = true;
  line->XYData[1].assign(kRuns, 0.0L);
  line->XYData[2].assign(kRuns, 0.0L);
  plot.PlotInfoList.push_back(std::move(line));
}

// Counts the paints of the plot view.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

void SolveAll(benchmark::State& state) {
  SolveTableOutcome outcome;
  for (auto _ : state) {
    outcome = DoSolveTable(SolveTableRequest{});
    benchmark::DoNotOptimize(outcome.solved);
  }
  if (outcome.solved != kRuns) state.SkipWithError("a run failed");
}

void BM_SolveTable_HotWiredPlotShown(benchmark::State& state) {
  StartProgram(kModel, std::make_unique<ConsoleServices>());
  MakeTable();
  MakePlot();
  QMdiArea area;
  area.resize(1000, 800);
  auto* form = new TPlotForm(&area, PlotFormState());  // owned by the area
  area.show();
  form->Show();
  form->SelectTab(0);
  QCoreApplication::processEvents();
  PaintCounter counter;
  QWidget* view = form->findChild<QWidget*>(QStringLiteral("PlotView"));
  if (view == nullptr) return state.SkipWithError("no plot view");
  if (!view->isVisible()) return state.SkipWithError("the plot is not shown");
  view->installEventFilter(&counter);
  SolveAll(state);
  const PlotInfoRec& line = *PlotFormState().PlotList[0]->PlotInfoList[0];
  const MultipleTableRec& table = *G().TableLists[kParametricKind].front();
  if (line.NPts != kRuns ||
      line.XYData[2].back() != table.Links[1]->Data[kRuns - 1])
    state.SkipWithError("the line did not follow the table");
  state.counters["paints"] = benchmark::Counter(
      counter.paints, benchmark::Counter::kAvgIterations);
  state.counters["per run"] = benchmark::Counter(
      kRuns, benchmark::Counter::kIsIterationInvariantRate |
                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_SolveTable_HotWiredPlotShown)->Unit(benchmark::kMillisecond);

void BM_SolveTable_NoPlotWindow(benchmark::State& state) {
  StartProgram(kModel, std::make_unique<ConsoleServices>());
  MakeTable();
  MakePlot();
  SolveAll(state);
  state.counters["per run"] = benchmark::Counter(
      kRuns, benchmark::Counter::kIsIterationInvariantRate |
                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_SolveTable_NoPlotWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
