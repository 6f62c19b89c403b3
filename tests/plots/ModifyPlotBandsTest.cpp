// ModifyPlotBandsTest.cpp - the Modify Plot dialog's band options over a
// band line's settings, Update Contours, and Get Data's Lookup tables,
// read back from a saved document.
#include "plots/dialogs/ModifyPlot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultsFile.h"
#include "files/BlockSections.h"
#include "files/DocumentReader.h"
#include "files/DocumentSections.h"
#include "files/DocumentWriter.h"
#include "files/PlotsSection.h"
#include "files/SettingsSections.h"
#include "files/TableSections.h"
#include "plots/model/PlotList.h"
#include "plots/model/XYZRecords.h"
#include "tables/NewLookup.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

using Values = std::vector<Real>;

// Y elements as the band record numbers them from 1.
constexpr std::int64_t kY7 = 6, kY12 = 11, kY14 = 13, kY15 = 14, kY16 = 15;

// Drives the Modify Plot dialog over band lines, whose options live in numbered Y entries, and
// over ordinary lines, whose points become Lookup tables. A test adds its lines with AddBandLine
// or AddLine, calls Show() so the form takes them up, and just then constructs the ModPlotModel.
// It then sets a field of m.c, calls the matching handler and reads the record back through Y(),
// LookupTables() or Column(). Tests with several cases call SetUp() again so that each case starts
// from a fresh plot.
class ModifyPlotBandsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
    G().FormatInfo.PlotWidthUnit = 2;  // inches
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    r.PlotWInfo.PlotClipRect = {48, 24, 672, 432};
    r.PlotWInfo.BandedLegend = false;
    PlotFormState().TabIndex = 0;
  }

  static MultiplePlotRec& Plot() { return *PlotFormState().PlotList[0]; }

  // A band line of a 1 x 1 grid whose Y settings are numbered entries.
  static PlotInfoRec& AddBandLine(Real y12, Real y7) {
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotType = PlotTypeInd::BandedPlot;
    line->TableNo = 1;
    line->NPts = 20;
    // Twenty entries reach past the highest index used here, kY16 = 15, and those not set below
    // stay zero.
    line->XYData[1] = Values(20, 0.0L);
    line->XYData[2] = Values(20, 0.0L);
    line->XYData[1][0] = 1;  // cells along x
    line->XYData[2][0] = 1;
    line->XYData[2][kY7] = y7;
    line->XYData[2][kY12] = y12;
    // Arrow length 60 and head size 4 are read back by the gradient test, so a change here must be
    // made there too.
    line->XYData[2][kY14] = 60;
    line->XYData[2][kY15] = 4;
    line->XYData[2][kY16] = 0;
    line->XScale = line->YScale = 1;
    Plot().PlotInfoList.push_back(std::move(line));
    // The list owns the record through a unique_ptr, so the reference survives growth of the list
    // but not removal or replacement of the line.
    return *Plot().PlotInfoList.back();
  }

  // NPts is taken from x alone, so y must hold at least as many values. Both vectors are stored
  // with their first point at index 0.
  static PlotInfoRec& AddLine(const std::string& x_name,
                              const std::string& y_name, const Values& x,
                              const Values& y) {
    auto line = std::make_unique<PlotInfoRec>();
    line->TableNo = 1;
    line->NPts = static_cast<std::int32_t>(x.size());
    line->XYData[1] = x;
    line->XYData[2] = y;
    line->AxisName = {"", x_name, y_name};
    line->XScale = line->YScale = 1;
    line->LineNo = 1;
    line->SymbolSize = 6;
    line->SymbolShowEvery = 1;
    Plot().PlotInfoList.push_back(std::move(line));
    return *Plot().PlotInfoList.back();
  }

  // Must run after the lines are added and before a model is constructed, since the dialog works
  // on the plot the form shows.
  static void Show() { PlotTabControlChange(PlotFormState()); }

  // A missing entry comes back as -12345, which no test expects, so the comparison fails instead
  // of an empty optional being read.
  static Real Y(const PlotInfoRec& l, std::int64_t entry) {
    return XYZEntry(l, XYZArray::Y, entry).value_or(-12345.0L);
  }

  // The pointers are borrowed from the global list and dangle once the tables are disposed of, so
  // callers fetch them anew after such a step.
  static std::vector<MultipleTableRec*> LookupTables() {
    std::vector<MultipleTableRec*> out;
    for (const auto& t : G().TableLists[kLookupKind]) out.push_back(t.get());
    return out;
  }

  // Copies just the first NR values, so anything Data holds after the table's last row does not
  // disturb the comparison. Data must hold at least NR values.
  static Values Column(const MultipleTableRec& t, std::size_t c) {
    const std::vector<Real>& d = t.Links[c]->Data;
    return Values(d.begin(), d.begin() + t.NR);
  }
};

// Spacing 5 hidden: "Gradient plot" off; checking it shows the density
// bar at 10 - 5 + 1 = 6 and shows the arrows with the same spacing;
// unchecking hides them again, the spacing kept.
TEST_F(ModifyPlotBandsTest, GradientBoxFollowsTheSignOfTheSpacing) {
  PlotInfoRec& band = AddBandLine(-5, 1);
  Show();
  ModPlotModel m(PlotFormState());
  ASSERT_TRUE(m.Open());
  EXPECT_TRUE(m.c.BandOptionsShown);
  // A band line swaps the option groups: its own options show while the ordinary plot options and
  // the X-Y exchange are hidden.
  EXPECT_FALSE(m.c.PlotOptionsShown);
  EXPECT_FALSE(m.c.XChangeShown);
  EXPECT_FALSE(m.c.Gradient);
  EXPECT_FALSE(m.c.GradientBoxShown);
  m.c.Gradient = true;
  // Assigning the field alone does nothing to the line; the handler carries the new state into the
  // record, as a click on the box would.
  m.GradientCBClick();
  EXPECT_TRUE(m.c.GradientBoxShown);
  EXPECT_EQ(m.c.Density, 6);
  EXPECT_EQ(m.c.ArrowLength, 60);
  EXPECT_EQ(m.c.ArrowHead, 4);
  EXPECT_EQ(m.ArrowSize(), 4);
  // The sign carries the on/off state and the magnitude the spacing, so -5 turns to 5 here and
  // back to -5 below.
  EXPECT_EQ(Y(band, kY12), 5);
  m.c.Gradient = false;
  m.GradientCBClick();
  EXPECT_FALSE(m.c.GradientBoxShown);
  EXPECT_EQ(Y(band, kY12), -5);
}

// The bar's position p gives spacing 11 - p; the preview draws an arrow
// every 8 pixels per unit of spacing from x = 2.
TEST_F(ModifyPlotBandsTest, DensityBarSetsTheSpacingAndThePreview) {
  struct Case {
    std::int32_t position;
    Real spacing;
    std::vector<std::int32_t> arrows;  // in a preview 100 pixels wide
  };
  // Position 6 gives spacing 5 and a step of 40 pixels: 2, 42, 82, while the next arrow at 122
  // would fall outside the 100 pixels. Position 1 steps by 80 and has room for two.
  const Case cases[] = {
      {10, 1, {2, 10, 18, 26, 34, 42, 50, 58, 66, 74, 82, 90, 98}},
      {1, 10, {2, 82}},
      {6, 5, {2, 42, 82}},
  };
  // The spacing starts positive, so the gradient box is already open and the bar can be moved
  // without checking anything first.
  PlotInfoRec& band = AddBandLine(3, 1);
  Show();
  ModPlotModel m(PlotFormState());
  ASSERT_TRUE(m.c.GradientBoxShown);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.position);
    m.c.Density = k.position;
    m.DensitySBChange();
    EXPECT_EQ(Y(band, kY12), k.spacing);
    EXPECT_EQ(DensityPreviewArrows(k.position, 100), k.arrows);
  }
}

TEST_F(ModifyPlotBandsTest, ColourSchemeShowsTheRoundedValue) {
  struct Case {
    Real y7;
    std::int32_t shown;
  };
  // The entry is rounded before it is matched: 0.4 becomes 0, -1.2 becomes -1 and 0.6 becomes 1.
  // The value 2 matches no scheme, so none is chosen.
  const Case cases[] = {{0.4L, kSchemeRedBlue}, {2, kSchemeNone},
                        {-1.2L, kSchemeGray}, {0.6L, kSchemeSpectrum}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<double>(k.y7));
    // A fresh plot for each case, so the dialog opens on this case's band line and not on one left
    // by the case before.
    SetUp();
    PlotInfoRec& band = AddBandLine(-3, k.y7);
    Show();
    ModPlotModel m(PlotFormState());
    EXPECT_EQ(m.c.ColorScheme, k.shown);
    // Each click stores the whole number of its scheme, which replaces a fractional value such as
    // 0.4.
    m.ColorSchemeClick(kSchemeGray);
    EXPECT_EQ(Y(band, kY7), -1);
    m.ColorSchemeClick(kSchemeSpectrum);
    EXPECT_EQ(Y(band, kY7), 1);
    m.ColorSchemeClick(kSchemeRedBlue);
    EXPECT_EQ(Y(band, kY7), 0);
  }
}

TEST_F(ModifyPlotBandsTest, LegendContoursAndArrowSizesWriteAtOnce) {
  // Spacing 2 is positive, so the arrows are showing; the check on this entry further down depends
  // on that value.
  PlotInfoRec& band = AddBandLine(2, 1);
  Show();
  ModPlotModel m(PlotFormState());
  EXPECT_FALSE(m.c.BandedLegend);
  EXPECT_FALSE(m.c.Superimpose);
  m.c.BandedLegend = true;
  m.BandedLegendBoxClick();
  m.c.Superimpose = true;
  m.SuperimposeCBClick();
  // The entry is read before any Apply or OK, so the handler itself must have written it. The
  // length and head checks below work the same way.
  EXPECT_EQ(Y(band, kY16), 1);
  m.c.ArrowLength = 120;
  m.LengthSBChange();
  EXPECT_EQ(Y(band, kY14), 120);
  m.c.ArrowHead = 3;
  m.ArrowHeadSBChange();
  EXPECT_EQ(m.ArrowSize(), 3);
  EXPECT_EQ(Y(band, kY15), 3);
  EXPECT_EQ(Y(band, kY12), 2);  // the density bar rewrites the same spacing
  ASSERT_EQ(m.OKBtnClick(), ModPlotEnd::Stays);
  // The legend box belongs to the plot's settings and not to the band line, so it is looked up
  // there, after OK.
  EXPECT_TRUE(Plot().PlotWInfo.BandedLegend);
  m.c.Superimpose = false;
  m.SuperimposeCBClick();
  EXPECT_EQ(Y(band, kY16), 0);
}

// Update Contours hands the set-up a copy of the chosen line with the
// legend box; when the set-up rebuilds the plot the options show the new
// band line, else they show what the copy holds.
TEST_F(ModifyPlotBandsTest, UpdateContoursShowsTheLineItLeaves) {
  for (const bool rebuilt : {true, false}) {
    SCOPED_TRACE(rebuilt ? "rebuilt" : "cancelled");
    SetUp();
    AddBandLine(-4, 1);
    Show();
    ModPlotModel m(PlotFormState());
    m.c.BandedLegend = true;
    int calls = 0;
    // Stands in for the contour set-up. It returns true when it has rebuilt the plot and false
    // when it was cancelled, and it captures locals of this pass by reference, so it must not be
    // called after the pass ends.
    m.hooks.UpdateContours = [&](PlotInfoRec& copy, bool legend) {
      ++calls;
      EXPECT_TRUE(legend);
      EXPECT_EQ(Y(copy, kY12), -4);
      if (!rebuilt) {
        // These edits go to the copy alone and the plot's own line is left as it was. The options
        // must still show them: spacing 6 turns the gradient on and -1 selects gray.
        copy.XYData[2][kY12] = 6;
        copy.XYData[2][kY7] = -1;
        return false;
      }
      // The set-up's update puts a new band line in the first line's place.
      auto fresh = std::make_unique<PlotInfoRec>(copy);
      // Spacing 7 must show as bar position 10 - 7 + 1 = 4, and scheme value 0 as red-blue.
      fresh->XYData[2][kY12] = 7;
      fresh->XYData[2][kY7] = 0;
      // The assignment destroys the line that was first, so the model has to look the line up
      // again after the call and not keep using an old reference.
      Plot().PlotInfoList.front() = std::move(fresh);
      return true;
    };
    m.BandedUpdateButtonClick();
    EXPECT_EQ(calls, 1);
    // The spacing began at -4 with the box off. Both outcomes leave a positive one, 7 or 6, so the
    // box is on either way.
    EXPECT_TRUE(m.c.Gradient);
    EXPECT_EQ(m.c.ColorScheme, rebuilt ? kSchemeRedBlue : kSchemeGray);
    if (rebuilt) {
      EXPECT_EQ(m.c.Density, 4);
      EXPECT_EQ(m.Points(), 20);
    }
    // Without a chosen entry nothing opens.
    m.c.Selected.assign(m.Entries().size(), false);
    m.BandedUpdateButtonClick();
    EXPECT_EQ(calls, 1);
  }
}

// Lines 1 and 3 of three are chosen: line 3 is asked first. Its empty
// axis names give "X" and "Y".
TEST_F(ModifyPlotBandsTest, GetDataMakesATablePerChosenLineFromTheLast) {
  AddLine("T", "P", {1, 2, 3}, {10, 20, 30});
  AddLine("A", "B", {5}, {6});
  AddLine("  ", "", {0.5L, 1.5L}, {-7, 8});
  Show();
  ModPlotModel m(PlotFormState());
  m.c.Selected = {true, false, true};
  // Starts as saved, so the final check can show that making the tables marks the document as
  // changed.
  G().DocumentSaved = true;
  services().text_answers = {std::string("  Third"), std::string("First")};
  EXPECT_TRUE(m.DumpDataBtnClick());
  ASSERT_EQ(services().text_queries.size(), 2U);
  EXPECT_EQ(services().text_queries[0].caption,
            "Lookup Table name for the plot data");
  EXPECT_EQ(services().text_queries[0].prompt, "Lookup Table Name: ");
  EXPECT_EQ(services().text_queries[0].default_text, "");
  const auto tables = LookupTables();
  ASSERT_EQ(tables.size(), 2U);
  // The tables stand in the order they were made, so the last chosen line comes first in the list.
  EXPECT_EQ(tables[0]->Name, "Third");
  EXPECT_EQ(tables[0]->Links[0]->Title, "X");
  EXPECT_EQ(tables[0]->Links[1]->Title, "Y");
  EXPECT_EQ(Column(*tables[0], 0), (Values{0.5L, 1.5L}));
  EXPECT_EQ(Column(*tables[0], 1), (Values{-7, 8}));
  EXPECT_EQ(tables[1]->Name, "First");
  EXPECT_EQ(tables[1]->Links[0]->Title, "T");
  EXPECT_EQ(tables[1]->Links[1]->Title, "P");
  EXPECT_EQ(Column(*tables[1], 1), (Values{10, 20, 30}));
  EXPECT_FALSE(G().DocumentSaved);
}

TEST_F(ModifyPlotBandsTest, GetDataSkipsTakenNamesAndCancelledLines) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::string>> answers;  // last line first
    std::vector<std::string> made;                   // new tables
    int beeps;
  };
  const std::vector<Case> cases = {
      {"taken name in another case", {std::string("PUMP"), std::string("New")},
       {"New"}, 1},
      {"every name cancelled or blank", {std::nullopt, std::string("   ")},
       {}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    ASSERT_NE(SetUpLookupTable(2, 2, "Pump"), nullptr);
    AddLine("T", "P", {1, 2}, {3, 4});
    AddLine("U", "V", {5, 6}, {7, 8});
    Show();
    ModPlotModel m(PlotFormState());
    m.c.Selected = {true, true};
    services().text_answers.assign(k.answers.begin(), k.answers.end());
    // The call reports true when at least one table was made, even if another line was refused.
    EXPECT_EQ(m.DumpDataBtnClick(), !k.made.empty());
    std::vector<std::string> made;
    for (const MultipleTableRec* t : LookupTables())
      if (t->Name != "Pump") made.push_back(t->Name);
    EXPECT_EQ(made, k.made);
    EXPECT_EQ(services().beeps, k.beeps);
    if (!k.made.empty()) {  // the first line's, as the last was refused
      EXPECT_EQ(Column(*LookupTables().back(), 0), (Values{1, 2}));
    }
  }
}

TEST_F(ModifyPlotBandsTest, TablesOfGetDataReadBackFromASavedDocument) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // The file is named without a folder below, so the working folder is pointed at the temporary
  // directory first.
  SettingsState().WorkingFolder = dir.path();
  AddLine("T", "P", {1.25L, 2.5L, 3.75L}, {-10, 20, 30.5L});
  Show();
  ModPlotModel m(PlotFormState());
  services().text_answers = {std::string("Digitised")};
  ASSERT_TRUE(m.DumpDataBtnClick());
  SetBuiltInDefaultSettings();
  WindowLinks().EquationsText.Text = "T = 20\n";
  DocumentSectionTable sections;
  // Every section number first gets an empty reader and writer, and the real ones registered
  // afterwards take their place. Running this loop after them would blank the sections under test.
  for (std::int32_t n = kFirstTableSection; n <= kLastSection; ++n)
    sections.Register(n, {{}, [](DocumentReadContext&) {},
                          [](DocumentWriteContext&) {}});
  RegisterSettingsSections(sections);
  RegisterBlockSections(sections);
  RegisterTableSections(sections);
  RegisterPlotsSection(sections);
  ASSERT_TRUE(WriteDocumentFile(sections, {"GetData.KYV", false}));
  // The tables in memory go before the file is read, so whatever is found afterwards can have come
  // from the file alone.
  DisposeAll(kLookupKind);
  ASSERT_TRUE(LookupTables().empty());
  DocumentOpenRequest request;
  request.FileName = "GetData.KYV";
  ASSERT_TRUE(ReadDocumentFile(sections, request));
  const auto tables = LookupTables();
  ASSERT_EQ(tables.size(), 1U);
  EXPECT_EQ(tables[0]->Name, "Digitised");
  EXPECT_EQ(tables[0]->Links[0]->Title, "T");
  EXPECT_EQ(tables[0]->Links[1]->Title, "P");
  // These numbers are exact binary fractions, so the round trip can be compared for equality
  // without a tolerance.
  EXPECT_EQ(Column(*tables[0], 0), (Values{1.25L, 2.5L, 3.75L}));
  EXPECT_EQ(Column(*tables[0], 1), (Values{-10, 20, 30.5L}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
