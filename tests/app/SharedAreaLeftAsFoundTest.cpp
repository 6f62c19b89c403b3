// SharedAreaLeftAsFoundTest.cpp - operations that take their range, block,
// unit settings and number format as inputs leave the shared area as they
// found it: the Solve Table run range, the block in hand, the unit
// settings, the number format, the status flags and the property state
// caches are compared before and after each, apart from what the
// operation is there to change.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FixedWidthFontMetrics.h"
#include "FixedWidthTextMetrics.h"
#include "analysis/SolveTableFixture.h"
#include "analysis/SolveTable.h"
#include "compiler/Compilation.h"
#include "core/catalog/PropertyUnits.h"
#include "core/document/VariableTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ProgramTablesArea.h"
#include "entry/EngineEntry.h"
#include "plots/dialogs/ContourSetup.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/model/PlotWindow.h"
#include "plots/propplot/PlotReadout.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "properties/framework/ReferenceChoice.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/martinhou/MartinHouRecs.h"
#include "properties/steam/SteamRecs.h"
#include "properties/substances/MoistAirRecs.h"
#include "solution/SolutionLayout.h"
#include "tables/NewLookup.h"
#include "tables/TableClipboard.h"
#include "tables/TableEditing.h"
#include "tables/TableForm.h"
#include "tables/TableWindow.h"
#include "tables/data/LookupTableFile.h"
#include "varinfo/VarInfoModel.h"

namespace kyv {
namespace KYV_TEST_UID {

// The parts of the shared area a snapshot holds.
enum class Part {
  RunRange,      // the Solve Table range, its direction, the run number
  CompileOnly,   // the compile in hand only compiles
  BlockInHand,   // CurrentBlock
  UnitSettings,  // the unit system and the property-unit conversion
  NumberFormat,  // display formats, message formats, the separators
  StatusFlags,   // saved, compiled, calculated
  ReferenceStates,  // what depends on a reference choice: the Helmholtz
                    // engine's last state
  StateCaches,   // the other property engines' last states and their keys
};

const char* PartName(Part p) {
  switch (p) {
    case Part::RunRange: return "run range";
    case Part::CompileOnly: return "compile only";
    case Part::BlockInHand: return "block in hand";
    case Part::UnitSettings: return "unit settings";
    case Part::NumberFormat: return "number format";
    case Part::StatusFlags: return "status flags";
    case Part::ReferenceStates: return "reference-state caches";
    case Part::StateCaches: return "state caches";
  }
  return "?";
}

struct Snapshot {
  std::int32_t run_first = 0, run_last = 0, run_no = 0;
  bool run_backwards = false;
  bool compile_only = false;
  const BlockRec* block = nullptr;
  UnitInfoRec units;
  bool convert_units = false;
  FormatInfoRec format;
  DecForm message_format, warning_format;
  char thousands = 0, decimal = 0;
  bool saved = false, compiled = false, calculated = false;
  HelmholtzStateArray helmholtz{};
  HelmholtzCacheKey helmholtz_key;
  SteamStateArray steam{};
  MHStateArray martin_hou{};
  std::int32_t martin_hou_fluid = 0;
  UnitInfoRec martin_hou_units;
  Real moist_air_T = 0.0L;

  static Snapshot Take() {
    const Globals& g = G();
    Snapshot s;
    s.run_first = g.TableRunFirst;
    s.run_last = g.TableRunLast;
    s.run_no = g.TableRunNo;
    s.run_backwards = g.TableRunBackwards;
    s.compile_only = CompilesOnly();
    s.block = g.CurrentBlock;
    s.units = g.UnitInfo;
    s.convert_units = PropertyUnitsConverted();
    s.format = g.FormatInfo;
    s.message_format = g.MessageDecForm;
    s.warning_format = g.WarningDecForm;
    s.thousands = g.ThousandSeparator;
    s.decimal = g.DecimalSeparator;
    s.saved = g.DocumentSaved;
    s.compiled = g.CompiledOK;
    s.calculated = g.CalcDone;
    s.helmholtz = HelmholtzRecords().StateCache;
    s.helmholtz_key = HelmholtzRecords().StateCacheKey;
    // Steam's last state as far as it answers calls in the user's units.
    const SteamArea& steam = SteamRecords();
    if (steam.State[kSteamSlotMark] < 0.0L && steam.StateUnits == g.UnitInfo)
      s.steam = steam.State;
    s.martin_hou = MartinHouRecords().MHStateCache;
    s.martin_hou_fluid = MartinHouRecords().MHCachedFluid;
    s.martin_hou_units = MartinHouRecords().MHCacheUnits;
    s.moist_air_T = MoistAirRecords().State.T;
    return s;
  }

  // The parts in which `after` differs from this snapshot.
  std::vector<Part> Changed(const Snapshot& after) const {
    const Snapshot& a = after;
    std::vector<Part> parts;
    const auto mark = [&parts](bool differs, Part p) {
      if (differs) parts.push_back(p);
    };
    mark(run_first != a.run_first || run_last != a.run_last ||
             run_no != a.run_no || run_backwards != a.run_backwards,
         Part::RunRange);
    mark(compile_only != a.compile_only, Part::CompileOnly);
    mark(block != a.block, Part::BlockInHand);
    mark(!(units == a.units) || convert_units != a.convert_units,
         Part::UnitSettings);
    mark(!(format == a.format) || message_format != a.message_format ||
             warning_format != a.warning_format ||
             thousands != a.thousands || decimal != a.decimal,
         Part::NumberFormat);
    mark(saved != a.saved || compiled != a.compiled ||
             calculated != a.calculated,
         Part::StatusFlags);
    mark(helmholtz != a.helmholtz ||
             !(helmholtz_key.Units == a.helmholtz_key.Units) ||
             helmholtz_key.Converted != a.helmholtz_key.Converted ||
             helmholtz_key.Usable != a.helmholtz_key.Usable,
         Part::ReferenceStates);
    mark(steam != a.steam || martin_hou != a.martin_hou ||
             martin_hou_fluid != a.martin_hou_fluid ||
             !(martin_hou_units == a.martin_hou_units) ||
             moist_air_T != a.moist_air_T,
         Part::StateCaches);
    return parts;
  }
};

std::string Names(const std::vector<Part>& parts) {
  std::string out;
  for (Part p : parts) out += std::string(out.empty() ? "" : ", ") + PartName(p);
  return out.empty() ? "nothing" : out;
}

class SharedAreaTest;

struct LeftAsFoundCase {
  const char* name;
  // Makes the document the operation needs.
  std::function<void(SharedAreaTest&)> prepare;
  std::function<void(SharedAreaTest&)> operation;
  // What the operation is there to change.
  std::vector<Part> changes;
};

void PrintTo(const LeftAsFoundCase& c, std::ostream* os) { *os << c.name; }

class SharedAreaTest : public SolveTableTest,
                       public ::testing::WithParamInterface<LeftAsFoundCase> {
 public:
  using SolveTableTest::EnterColumn;
  using SolveTableTest::MakeTable;
  using SolveTableTest::SetEquations;
  using SolveTableTest::temp_;

  // A Parametric table of 8 x 8 runs over a, b and z = a + b, every cell
  // entered, whose remembered Solve Table range is 3..40 backwards.
  TableFormRec& SampledTable() {
    TableFormRec& form = MakeTable("z = a + b", {"a", "b", "z"}, 64);
    std::vector<Real> a, b, z;
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) {
        a.push_back(0.5L + i);
        b.push_back(0.25L + j);
        z.push_back(a.back() + b.back());
      }
    EnterColumn(form, 1, a);
    EnterColumn(form, 2, b);
    EnterColumn(form, 3, z);
    Remember();
    return form;
  }

  // The remembered range the operations must leave alone.
  static void Remember() {
    Globals& g = G();
    g.TableRunFirst = 3;
    g.TableRunLast = 40;
    g.TableRunBackwards = true;
  }

  // Steam's T-s chart in SI, K and kPa shown while the user works in
  // English units.
  static void PropertyChart() {
    MultiplePlotRec& p = *AppendNewPlot(PlotFormState());
    p.PlotWInfo.PlotClipRect = {100, 50, 500, 350};
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotType = PlotTypeInd::Lines;
    line->MinV = {0.0L, 0.0L, 250.0L};
    line->MaxV = {0.0L, 10.0L, 650.0L};
    line->TableNo = -11;
    p.PlotInfoList.push_back(std::move(line));
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    PlotWorkingCopy& shown = PlotFormState().Shown;
    shown.PlotWInfo.SubstanceNo = 26;  // the 1984 steam tables
    shown.PlotWInfo.UnitSettings =
        kPlotUnitsDefined | kSIPlot | kMassPlot | kkPPlot;
    UnitInfoRec& u = G().UnitInfo;
    u.Units = Eng;
    u.TUnits = CF;
    u.PUnits = baratm;
    u.Specific = Molar;
  }

  // A 2 x 2 Lookup table whose first column has units, with the unit
  // settings and status flags away from their defaults so that a reset to
  // one shows.
  static TableFormRec& LookupWithUnits() {
    MultipleTableRec* t = SetUpLookupTable(2, 2, "Lookup 1");
    EXPECT_NE(t, nullptr);
    t->Links[0]->Title = "A\r[m]";
    t->Links[1]->Title = "B";
    t->Links[0]->Data[0] = 12345.5L;
    t->Links[1]->Data[1] = 0.25L;
    Globals& g = G();
    g.UnitInfo.Units = Eng;
    g.UnitInfo.TUnits = KR;
    g.UnitInfo.PUnits = MPa;
    g.CalcDone = true;
    g.CompiledOK = true;
    return *TableForms()[kLookupKind];
  }

  // Every engine's last state in hand, each slot marked.
  static void MarkCaches() {
    constexpr Real kMark = 5.25L;  // away from 0 and every sentinel
    SteamRecords().State.fill(kMark);
    MartinHouRecords().MHStateCache.fill(kMark);
    MoistAirRecords().State.T = kMark;
    HelmholtzRecords().StateCache.fill(kMark);
    HelmholtzRecords().StateCacheKey.Usable = true;
  }

  std::unique_ptr<PropertyPlotModel> property_plot_;
  FixedWidthFontMetrics font_{8, 16};
  FixedWidthTextMetrics solution_font_{7, 14, 5};
};

TEST_P(SharedAreaTest, LeavesTheSharedAreaAsItFoundIt) {
  const LeftAsFoundCase& c = GetParam();
  c.prepare(*this);
  Globals& g = G();
  // Digit grouping is the user's choice; callers that need plain digits
  // say so themselves.
  g.FormatInfo.DoThousandsSeparator = true;
  g.DocumentSaved = true;
  const Snapshot before = Snapshot::Take();
  c.operation(*this);
  EXPECT_EQ(Names(before.Changed(Snapshot::Take())), Names(c.changes));
}

const LeftAsFoundCase kLeftAsFoundCases[] = {
    {"ContourSetupOk",
     [](SharedAreaTest& t) {
       (void)t.SampledTable();
       DisposeAllPlots(PlotFormState());
     },
     [](SharedAreaTest& t) {
       TContourSetup m(PlotFormState());
       m.SetMode(ContourSetupMode::NewPlot);
       m.FormActivate();
       m.SpinFirst.Value = 2;
       m.SpinLast.Value = 60;
       ASSERT_TRUE(m.OKBtnClick({t.font_, {}}));
     },
     // The rows chosen become the range the dialogs offer next.
     {Part::RunRange, Part::StatusFlags}},
    {"PlotReadout",
     [](SharedAreaTest&) { SharedAreaTest::PropertyChart(); },
     [](SharedAreaTest&) {
       std::string text;
       AppendPropertyState(PlotFormState(), 7.0L, 400.0L, text);
       EXPECT_NE(text.find("P="), std::string::npos) << text;
     },
     {}},
    {"LookupSave",
     [](SharedAreaTest& t) {
       (void)t.SampledTable();
       G().WorkingFolder = t.temp_.path();
       TableFormRec& lookup = *CreateTableWindow(kLookupKind);
       MultipleTableRefresh(lookup);
     },
     [](SharedAreaTest&) {
       SaveTableOptions o;
       o.file_name = "saved.txt";
       o.kind = kParametricKind;
       SaveTableFile(o);
     },
     {}},
    {"LookupSaveWithUnits",
     [](SharedAreaTest& t) {
       (void)SharedAreaTest::LookupWithUnits();
       G().WorkingFolder = t.temp_.path();
     },
     [](SharedAreaTest&) {
       SaveTableOptions o;
       o.file_name = "kept.txt";
       o.kind = kLookupKind;
       o.headers = true;
       SaveTableFile(o);
       EXPECT_FALSE(HasError());
     },
     {}},
    {"TableCopyToClipboard",
     [](SharedAreaTest&) { (void)SharedAreaTest::LookupWithUnits(); },
     [](SharedAreaTest&) {
       TableFormRec& lookup = *TableForms()[kLookupKind];
       lookup.Selection = TRect{1, 1, 2, 2};
       CopyTtoClip(lookup, /*with_headers=*/true, /*eformat=*/false);
       EXPECT_FALSE(HasError());
     },
     {}},
    {"TableCopy", [](SharedAreaTest& t) { (void)t.SampledTable(); },
     [](SharedAreaTest&) {
       TableFormRec& form = *TableForms()[kParametricKind];
       const std::string text =
           BuildClipboardText(form, {1, 1, 3, 64}, /*with_headers=*/true);
       EXPECT_FALSE(text.empty());
     },
     {}},
    {"SolutionLayout",
     [](SharedAreaTest& t) {
       t.SetEquations(
           "SUBPROGRAM Twice(a : b)\n  b = 2 * a\nEND\n"
           "CALL Twice(3 : y)\n");
       ASSERT_TRUE(Solve(CalcRequest{}).solved);
       // A subprogram's block is in hand.
       ASSERT_GT(G().BlockList.size(), 1u);
       G().CurrentBlock = G().BlockList[1].get();
     },
     [](SharedAreaTest& t) {
       PlainLineCounter lines;
       SolutionLayout layout(t.solution_font_, lines);
       (void)layout.DisplaySolution({});
     },
     {}},
    {"PropertyPlotReferenceChange",
     [](SharedAreaTest& t) {
       t.property_plot_ = std::make_unique<PropertyPlotModel>();
       PropertyPlotModel& d = *t.property_plot_;
       d.FormActivate();
       std::int32_t r134a = -1;
       for (std::size_t i = 0; i < d.Substances.size(); ++i)
         if (d.Substances[i].Text == "R134a")
           r134a = static_cast<std::int32_t>(i);
       ASSERT_GE(r134a, 0);
       d.SelectSubstance(r134a);
       d.ChartClick(PropertyPlotType::TS);
       ASSERT_TRUE(Compile(CalcRequest{}).compiled);
     },
     [](SharedAreaTest& t) { t.property_plot_->ReferenceListChange(3); },
     // The compiled equations and the last states depend on the
     // reference state.
     {Part::StatusFlags, Part::ReferenceStates}},
    {"ReferenceChoiceOfTheFramework",
     [](SharedAreaTest&) { SharedAreaTest::MarkCaches(); },
     [](SharedAreaTest&) {
       constexpr std::int32_t kR134aEntry = 47;  // on the Helmholtz engine
       EXPECT_TRUE(ChangeReferenceChoice(kR134aEntry, 2));
     },
     {Part::ReferenceStates}},
    {"SolveTableOfSelectedRuns",
     [](SharedAreaTest& t) {
       TableFormRec& form = t.MakeTable(kCubic, {"c", "x"}, 5);
       t.EnterColumn(form, 1, kCubicInputs);
       SharedAreaTest::Remember();
       form.FirstTableRun = 2;
       form.LastTableRun = 4;
     },
     [](SharedAreaTest&) {
       TableFormRec& form = *TableForms()[kParametricKind];
       ASSERT_TRUE(SolveShownRuns(form, [](const TableRunRange& runs) {
         SolveTableRequest request;
         request.range = runs;
         EXPECT_EQ(DoSolveTable(request).solved, 3);
       }));
     },
     {Part::StatusFlags}},
    {"VariableInfoOnASubprogram",
     [](SharedAreaTest& t) {
       t.SetEquations("SUBPROGRAM S(A : B)\n B = 2*A\nEND\nCALL S(1 : z)\n");
       (void)Compile(CalcRequest{});
     },
     [](SharedAreaTest&) {
       VarInfoModel m;
       m.Open({});
       for (std::size_t i = 0; i < m.Items().size(); ++i)
         if (m.Items()[i].Caption == "Subprogram S")
           m.SelectItem(static_cast<std::int32_t>(i));
       std::int32_t row = 0;
       while (row < m.Entries() && m.Cell(row, kVarInfoName, false).Text != "B")
         ++row;
       ASSERT_LT(row, m.Entries());
       m.SetEditText(row, kVarInfoLower, "A*2");
       ASSERT_TRUE(m.LeaveNotedCell());
       EXPECT_FALSE(m.Ok(/*apply=*/true, /*ctrl_down=*/false, 700, 400).Refused);
       EXPECT_FALSE(m.Ok(/*apply=*/false, /*ctrl_down=*/false, 700, 400).Refused);
       m.Close();
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(
    Operations, SharedAreaTest, ::testing::ValuesIn(kLeftAsFoundCases),
    [](const ::testing::TestParamInfo<LeftAsFoundCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace KYV_TEST_UID
}  // namespace kyv
