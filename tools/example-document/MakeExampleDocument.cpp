// MakeExampleDocument.cpp - writes an example document (.KYV) that holds
// what no text form keeps, its plots, from a text description beside it,
// so that the example can be read and reviewed as text. A description
// holds one item a line ("#" begins a comment):
//   from NAME.XPT                 the document to start from: its
//                                 equations, variables and tables
//   solve-table                   solve its Parametric table, so that the
//                                 plots made next have their points
//   xy-plot X Y [log-x] [log-y]   an X-Y plot of two Parametric columns,
//                                 named by their variables
//   property-plot SUBSTANCE CHART a property chart (T-s, T-v, P-v, P-h,
//                                 h-s, T-h) as the Property Plot dialog
//                                 makes it
//   caption TEXT                  the caption of the plot made last
// The plots are made as their dialogs' OK makes them, with the screen and
// plot fonts of Qt's offscreen platform.
//
// Usage: kyv-make-example-document DESCRIPTION OUT.KYV
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/SolveTable.h"
#include "app/DocumentCommands.h"
#include "app/ProgramInit.h"
#include "core/errors/Reporter.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ConsoleServices.h"
#include "platform/SourceData.h"
#include "plots/dialogs/PlotSetupModel.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "plots/propplot/PropPlotOk.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace fs = std::filesystem;

namespace kyv {
namespace {

int Fail(const std::string& what) {
  std::cerr << "kyv-make-example-document: " << what << '\n';
  return 1;
}

bool SolveParametricTable() {
  Globals& g = G();
  g.TableRunFirst = 1;
  g.TableRunLast = g.TableNR[kParametricKind];
  MessageBoxReporter reporter;
  SolveTableRequest request;
  request.reporter = &reporter;
  request.summary_reported = true;
  const SolveTableOutcome outcome = DoSolveTable(request);
  return outcome.error == 0 && !outcome.compile_failed &&
         outcome.failed_runs.empty();
}

// The entry of `list` whose text begins with `name` and a blank or ends
// there; -1 when none.
std::int32_t EntryOf(const SetupList& list, const std::string& name) {
  for (std::size_t i = 0; i < list.Items.size(); ++i) {
    const std::string& text = list.Items[i].Text;
    if (text == name || text.starts_with(name + " "))
      return static_cast<std::int32_t>(i);
  }
  return -1;
}

bool XYPlot(const std::vector<std::string>& words) {
  if (words.size() < 3) return false;
  PlotSetupModel m(PlotFormState());
  m.SetMode(PlotSetupMode::XY);
  m.FormActivate();
  const std::int32_t x = EntryOf(m.XColumnList, words[1]);
  const std::int32_t y = EntryOf(m.YColumnList, words[2]);
  if (m.TN != kParametricKind || x < 0 || y < 0) return false;
  m.ChooseX(x, false);
  m.SelectY(y, true, false);
  for (std::size_t i = 3; i < words.size(); ++i) {
    if (words[i] == "log-x") m.LogXClick();
    if (words[i] == "log-y") m.LogYClick();
  }
  const QtScreenFontMetrics screen;
  const QtPlotTextMetrics text;
  return m.OKBtnClick({screen, text, nullptr});
}

bool PropertyPlot(const std::vector<std::string>& words) {
  static const std::pair<const char*, PropertyPlotType> kCharts[] = {
      {"T-s", PropertyPlotType::TS}, {"T-v", PropertyPlotType::TV},
      {"P-v", PropertyPlotType::PV}, {"P-h", PropertyPlotType::PH},
      {"h-s", PropertyPlotType::HS}, {"T-h", PropertyPlotType::TH}};
  if (words.size() != 3) return false;
  const QtScreenFontMetrics screen;
  const QtPlotTextMetrics text;
  PropertyPlotModel d;
  d.PlotAction = [&](PropertyPlotModel& m) {
    return BuildPropertyPlot(m, PropPlotOkContext{screen, text});
  };
  d.FormActivate();
  std::int32_t substance = -1;
  for (std::size_t i = 0; i < d.Substances.size(); ++i)
    if (d.Substances[i].Text == words[1]) substance = static_cast<std::int32_t>(i);
  if (substance < 0) return false;
  d.SelectSubstance(substance);
  for (const auto& [name, chart] : kCharts) {
    if (words[2] != name) continue;
    d.ChartClick(chart);
    return d.OKBtnClick();
  }
  return false;
}

int Make(const fs::path& description, const fs::path& out) {
  std::ifstream in(description);
  if (!in) return Fail("cannot read " + description.string());
  ResetGlobals(std::make_unique<ConsoleServices>());
  G().ProgramFolder = SourceDataFolder();
  InitializeProgram();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos)
      line.resize(hash);
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string w; split >> w;) words.push_back(w);
    if (words.empty()) continue;
    const std::string& item = words[0];
    bool done = false;
    if (item == "from" && words.size() == 2) {
      done = ReadaFile((description.parent_path() / words[1]).string());
    } else if (item == "solve-table" && words.size() == 1) {
      done = SolveParametricTable();
    } else if (item == "xy-plot") {
      done = XYPlot(words);
    } else if (item == "property-plot") {
      done = PropertyPlot(words);
    } else if (item == "caption" && words.size() > 1) {
      PlotFormRec& plots = PlotFormState();
      done = !plots.PlotList.empty();
      if (done) {
        const std::string caption = line.substr(line.find(words[1]));
        plots.PlotList.back()->UserCaption = caption;
        plots.PlotTabs[plots.PlotList.size() - 1] = caption;
      }
    }
    if (!done)
      return Fail(description.string() + ":" + std::to_string(number) +
                  ": cannot do \"" + line + "\"");
  }
  if (!SaveCheckedDocument(out.string(), /*compatible=*/false,
                           /*warn_of_losses=*/false))
    return Fail("cannot write " + out.string());
  return 0;
}

}  // namespace
}  // namespace kyv

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: kyv-make-example-document DESCRIPTION OUT.KYV\n";
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  return kyv::Make(fs::absolute(argv[1]), fs::absolute(argv[2]));
}
