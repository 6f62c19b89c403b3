// WindowPlacementsTest.cpp - the window-placement section: the values its
// records carry at the versions whose rules differ, the active slot, where
// a stored rectangle puts a window, and the records written from the
// windows the desktop program reports.
#include "files/WindowPlacements.h"

#include <gtest/gtest.h>

#include <vector>

#include "SectionFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/WindowLinksArea.h"
#include "plots/model/PlotList.h"

namespace kyv {
namespace KYV_TEST_UID {

using Bytes = std::vector<std::uint8_t>;

void PutRecord(ByteWriter& w, const WindowSlotRec& r) {
  for (const std::int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) w.PutI16(v);
  w.PutU8(static_cast<std::uint8_t>(r.IsVisible));
  for (const std::int32_t v : {r.A, r.B, r.Position, r.C, r.D}) w.PutI16(v);
}

// A section of the current form (version 9.37 on): count, size, records
// for slots 1, 2, ..., the active slot.
Bytes Section(const std::vector<WindowSlotRec>& records, std::int32_t active,
              bool prefixed = true) {
  ByteWriter w;
  w.PutI16(static_cast<std::int32_t>(records.size()));
  if (prefixed) w.PutI32(19);
  for (const WindowSlotRec& r : records) PutRecord(w, r);
  w.PutI16(active);
  return w.Take();
}

WindowSlotRec Rect(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) {
  WindowSlotRec r;
  r.Left = left, r.Top = top, r.Right = right, r.Bottom = bottom;
  return r;
}

std::vector<WindowSlotRec> TwelveRecords() {
  std::vector<WindowSlotRec> records(12, Rect(30, 40, 330, 340));
  records[0].D = 12;  // the condition-number exponent
  return records;
}

class WindowPlacementsTest : public SectionTest {
 protected:
  static DocumentWindowsRec& Windows() { return WindowLinks().DocumentWindows; }
};

// 120 PPI to 96 scales by 4/5: 500 x 375 -> 400 x 300, 300 x 200 ->
// 240 x 160, 250 x 125 -> 200 x 100.
TEST_F(WindowPlacementsTest, SolutionSizesAreScaledToTheScreen) {
  DocumentState().DocumentPixelsPerInch = 120;
  WindowLinks().ScreenPixelsPerInch = 96;
  Windows().WWidth.fill(7);
  Windows().WHeight.fill(7);
  std::vector<WindowSlotRec> records = TwelveRecords();
  WindowSlotRec& solution = records[1];
  solution = Rect(10, 20, 510, 395);
  solution.A = 250, solution.B = 125, solution.C = 300, solution.D = 200;
  ReadSection(kWindowPlacementSection, 9.9441L, Section(records, 1));
  const DocumentWindowsRec& w = Windows();
  const std::int32_t widths[] = {0, 400, 240, 200};
  const std::int32_t heights[] = {0, 300, 160, 100};
  for (int n = 1; n <= kSolutionSizes; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(w.WWidth[n], n <= 3 ? widths[n] : 0);
    EXPECT_EQ(w.WHeight[n], n <= 3 ? heights[n] : 0);
  }
  // The rectangle (8, 16) - (408, 316) on this screen.
  EXPECT_EQ(w.Place[kSlotSolution],
            (PlacedWindowRec{8, 16, 400, 300, /*FromDocument=*/true}));
  EXPECT_EQ(w.Slots[kSlotSolution], solution);  // kept as stored
}

TEST_F(WindowPlacementsTest, SolveTableRangeAndOptionsByVersion) {
  struct RunCase {
    const char* name;
    Real v;
    std::int32_t a, b, d;
    std::int32_t first, last;
    bool use_diagram, stop_on_error, update_guesses;
  };
  // Ten runs in the Parametric table; LastRun starts at 99.
  const RunCase cases[] = {
      // First run from D, which also holds the options: 5 = 4 + 1.
      {"5.1", 5.1001L, 3, 7, 5, 5, 99, true, true, true},
      // Options 1: before 6.745 the stop-on-error box is always on.
      {"6.7", 6.7001L, 3, 7, 1, 3, 7, false, true, true},
      {"9.9", 9.9441L, 3, 8, 6, 3, 8, true, true, false},
      {"9.9 last above the runs", 9.9441L, 3, 12, 0, 3, 10, false, false,
       false},
      {"9.9 last before the first", 9.9441L, 5, 2, 1, 5, 10, false, false,
       true},
      {"9.9 first outside the runs", 9.9441L, 0, 4, 2, 1, 4, false, true,
       false},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    TableData().TableNR[kParametricKind] = 10;
    Windows().LastRun = 99;
    std::vector<WindowSlotRec> records = TwelveRecords();
    records[3].A = c.a, records[3].B = c.b, records[3].D = c.d;
    ReadSection(kWindowPlacementSection, c.v,
                Section(records, 1, /*prefixed=*/c.v > 9.37L));
    const DocumentWindowsRec& w = Windows();
    EXPECT_EQ(w.FirstRun, c.first);
    EXPECT_EQ(w.LastRun, c.last);
    EXPECT_EQ(w.UseDiagramW, c.use_diagram);
    EXPECT_EQ(w.StoponErrorBox, c.stop_on_error);
    EXPECT_EQ(w.UpdateGuessBox, c.update_guesses);
  }
}

TEST_F(WindowPlacementsTest, ActiveSlotRules) {
  struct ActiveCase {
    const char* name;
    Real v;
    std::int32_t stored;
    std::int32_t active;
    bool maximised;
    std::int32_t last_active;
    std::int32_t plot;  // selected plot; the record of slot 9 asks for 2
  };
  const ActiveCase cases[] = {
      {"12 of a 5.5 document is plot 4", 5.5001L, 12, 9, false, 9, 4},
      {"other slots of a 5.5 document select plot 1", 5.5001L, 7, 7, false, 7,
       1},
      {"-3 maximises slot 3", 9.9441L, -3, 3, true, -3, 2},
      {"12 is the Report only through the last active slot", 9.9441L, 12, 1,
       false, 12, 2},
      {"-12 becomes 1", 9.9441L, -12, 1, false, -12, 2},
      {"5 becomes 1", 9.9441L, 5, 1, false, 5, 2},
  };
  for (const ActiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDocument();
    Windows().PlotTabCount = 6;
    std::vector<WindowSlotRec> records = TwelveRecords();
    records[8].D = 2;
    ReadSection(kWindowPlacementSection, c.v,
                Section(records, c.stored, /*prefixed=*/c.v > 9.37L));
    EXPECT_EQ(read_->ActiveSlot, c.active);
    EXPECT_EQ(read_->Maximised, c.maximised);
    EXPECT_EQ(Windows().ActiveSlot, c.active);
    EXPECT_EQ(Windows().LastActiveSlot, c.last_active);
    EXPECT_EQ(Windows().SelectedPlot, c.plot);
  }
}

TEST_F(WindowPlacementsTest, MaximisedSlotIsShownFirst) {
  std::vector<WindowSlotRec> records = TwelveRecords();
  records[0].Position = 2;
  ReadSection(kWindowPlacementSection, 9.9441L, Section(records, -7));
  EXPECT_EQ(read_->ShowState[kSlotDiagram], 1);
  EXPECT_EQ(read_->ShowState[kSlotEquations], 2);
  EXPECT_TRUE(read_->Maximised);
}

// A Solution window saved over a current solution opens again in its
// order; the Formatted Equations and Residuals windows never do.
TEST_F(WindowPlacementsTest, SolutionWindowShownAtSaveOpensAgain) {
  WindowLinks().CaptureDocumentWindows = [](LiveWindowsRec& live) {
    for (const int s : {1, 2, 3, 5}) {
      live.Slots[s] = {true, {10, 20, 610, 420}, true, s};
    }
    WindowLinks().DocumentWindows.SolutionShown = true;
  };
  const Bytes bytes = WriteSection(kWindowPlacementSection, false);
  ReadSection(kWindowPlacementSection, 9.9441L, bytes);
  EXPECT_EQ(read_->ShowState[kSlotEquations], 1);
  EXPECT_EQ(read_->ShowState[kSlotSolution], 2);
  EXPECT_EQ(read_->ShowState[kSlotResiduals], 0);
  EXPECT_EQ(read_->ShowState[kSlotFormatted], 0);
}

// An 18-record section of a 3.1 document: records 9 to 19 were plot
// windows; record 13 (plot 5) lands in slot 12 when the document has 5
// plots, and is passed over with 4, leaving record 12 (plot 4) there.
TEST_F(WindowPlacementsTest, OldPlotWindowRecordsDependOnThePlots) {
  for (const std::int32_t plots : {4, 5}) {
    SCOPED_TRACE(plots);
    ResetDocument();
    Windows().PlotTabCount = plots;
    ByteWriter w;
    for (std::int32_t i = 1; i <= 18; ++i) {
      PutRecord(w, Rect(10 * i, 5 * i, 10 * i + 300, 5 * i + 200));
    }
    w.PutI16(1);
    ReadSection(kWindowPlacementSection, 3.1001L, w.Take());
    const std::int32_t landed = plots == 5 ? 13 : 12;
    EXPECT_EQ(Windows().Slots[12], Rect(10 * landed, 5 * landed,
                                        10 * landed + 300, 5 * landed + 200));
    ASSERT_EQ(Windows().OldPlotWindows.size(), static_cast<std::size_t>(plots));
    EXPECT_EQ(Windows().OldPlotWindows[0], (WindowRectRec{90, 45, 390, 245}));
    EXPECT_EQ(read_->In.remaining(), 0u);
  }
}

// Below 5.507 each plot had its own window, whose size the plot keeps:
// the tab row and 10 px are added to its height, and a window less than
// 50 px high gives the plot rectangle with a margin instead.
TEST_F(WindowPlacementsTest, OldPlotWindowsSizeTheirPlots) {
  ResetDocument();
  MultiplePlotRec& tall = *AppendNewPlot(PlotFormState());
  MultiplePlotRec& flat = *AppendNewPlot(PlotFormState());
  flat.PlotWInfo.PlotClipRect = {40, 30, 440, 330};
  ByteWriter w;
  for (std::int32_t i = 1; i <= 18; ++i) {
    const std::int32_t height = i == 10 ? 40 : 200;
    PutRecord(w, Rect(10, 20, 310, 20 + height));
  }
  w.PutI16(1);
  ReadSection(kWindowPlacementSection, 3.1001L, w.Take());
  EXPECT_EQ(tall.PlotWInfo.PlotWindowWidth, 300);
  EXPECT_EQ(tall.PlotWInfo.PlotWindowHeight,
            200 + PlotFormState().TabRowHeight + 10);
  EXPECT_EQ(flat.PlotWInfo.PlotWindowWidth, 400 + 200);
  EXPECT_EQ(flat.PlotWInfo.PlotWindowHeight, 300 + 150);
}

TEST_F(WindowPlacementsTest, EquationsRecordCarriesTheConditionExponent) {
  struct ExponentCase {
    const char* name;
    Real v;
    std::int32_t d;
    std::int32_t want;
  };
  const ExponentCase cases[] = {
      {"in range", 9.9441L, 20, 20},
      {"above 35 becomes 7", 9.9441L, 36, 7},
      {"below 4 becomes 7", 9.9441L, 3, 7},
      {"not before 7.027", 7.0001L, 20, 9},
  };
  for (const ExponentCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsState().FormatInfo.ConditionNumberMaxExp = 9;
    std::vector<WindowSlotRec> records = TwelveRecords();
    records[0].D = c.d;
    ReadSection(kWindowPlacementSection, c.v,
                Section(records, 1, /*prefixed=*/c.v > 9.37L));
    EXPECT_EQ(SettingsState().FormatInfo.ConditionNumberMaxExp, c.want);
  }
}

TEST_F(WindowPlacementsTest, RecordCountBeyondTheSectionIsError801) {
  for (const std::int32_t count : {13, 400, -1}) {
    SCOPED_TRACE(count);
    ClearError();
    ByteWriter w;
    w.PutI16(count);
    w.PutI32(19);
    for (const WindowSlotRec& r : TwelveRecords()) PutRecord(w, r);
    w.PutI16(1);
    ReadSection(kWindowPlacementSection, 9.9441L, w.Take());
    EXPECT_EQ(ErrorNumber(), kErrUnexpectedFileRead);
  }
}

TEST_F(WindowPlacementsTest, PlaceWindowNeedsMoreThanFiftyPixels) {
  struct PlaceCase {
    const char* name;
    WindowRectRec rect;
    bool use_rect;
    PlacedWindowRec want;
  };
  const PlacedWindowRec fallback{20, 20, 450, 350, false};
  const PlaceCase cases[] = {
      {"51 x 51 is used", {100, 80, 151, 131}, true, {100, 80, 51, 51, true}},
      {"width 50 falls back", {100, 80, 150, 300}, true, fallback},
      {"height 50 falls back", {100, 80, 400, 130}, true, fallback},
      {"old header falls back", {100, 80, 400, 300}, false, fallback},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceWindow(c.rect, c.use_rect), c.want);
  }
}

// Older table windows stored their inner size: 20 more each way, plus 1.
TEST_F(WindowPlacementsTest, OldTableWindowsGrow) {
  DocumentState().DocumentPixelsPerInch = 120;  // not applied to them
  std::vector<WindowSlotRec> records = TwelveRecords();
  records[3] = Rect(40, 30, 240, 230);
  ByteWriter w;
  for (const WindowSlotRec& r : records) PutRecord(w, r);
  w.PutI16(1);
  Bytes bytes = w.Take();
  bytes.insert(bytes.begin(), {12, 0});
  ReadSection(kWindowPlacementSection, 5.1001L, bytes);
  EXPECT_EQ(Windows().Place[kSlotParametric],
            (PlacedWindowRec{40, 30, 221, 221, true}));
}

TEST_F(WindowPlacementsTest, WindowsWithoutAWindowAreWrittenAsRead) {
  std::vector<WindowSlotRec> records = TwelveRecords();
  records[6].A = -15, records[6].B = 35, records[6].Position = 3;
  records[3].D = 9;  // option bits no decoding keeps
  const Bytes bytes = Section(records, -4);
  ReadSection(kWindowPlacementSection, 9.9441L, bytes);
  EXPECT_EQ(Windows().DiagramOffsetX, -15);
  EXPECT_EQ(Windows().DiagramOffsetY, 35);
  EXPECT_EQ(WriteSection(kWindowPlacementSection, false), bytes);
  const Bytes compatible = WriteSection(kWindowPlacementSection, true);
  EXPECT_EQ(compatible, Section(records, -4, /*prefixed=*/false));
}

TEST_F(WindowPlacementsTest, ReportedWindowsAreWrittenByTheirRules) {
  DocumentWindowsRec& w = Windows();
  w.WWidth[1] = 500, w.WHeight[1] = 400;
  w.WWidth[2] = 220, w.WHeight[2] = 210;
  w.WWidth[3] = 320, w.WHeight[3] = 310;
  w.FirstRun = 2, w.LastRun = 6;
  w.UseDiagramW = true, w.StoponErrorBox = false, w.UpdateGuessBox = true;
  w.DiagramOffsetX = 11, w.DiagramOffsetY = -12;
  w.PlotTabCount = 0;
  SettingsState().FormatInfo.ConditionNumberMaxExp = 14;
  WindowLinks().CaptureDocumentWindows = [](LiveWindowsRec& live) {
    live.ScreenWidth = 1000;
    live.SolutionTab = 1;
    for (const int s : {1, 2, 3, 4, 5, 7, 9}) {
      live.Slots[s] = {true, {10, 20, 610, 420}, true, s};
    }
    live.Slots[7].Rect = {1200, 20, 1500, 420};  // beyond the screen
    live.Slots[9].Rect = {1200, 20, 900, 420};
    live.ActiveSlot = 9;  // no plot tabs: written as 1
    live.ActiveMaximised = true;
  };
  const Bytes bytes = WriteSection(kWindowPlacementSection, false);
  ReadSection(kWindowPlacementSection, 9.9441L, bytes);
  const auto& r = w.Slots;
  WindowSlotRec want = Rect(10, 20, 610, 420);
  want.IsVisible = 1, want.Position = 1, want.D = 14;
  EXPECT_EQ(r[1], want);
  // The Solution window on its second tab keeps the first tab's size.
  want = Rect(10, 20, 510, 420);
  want.A = 320, want.B = 310, want.C = 220, want.D = 210;
  EXPECT_EQ(r[2], want);
  EXPECT_EQ(r[3], Rect(10, 20, 610, 420));  // neither mark nor order
  want = Rect(10, 20, 610, 420);
  want.IsVisible = 1, want.Position = 4, want.A = 2, want.B = 6, want.D = 5;
  EXPECT_EQ(r[4], want);
  want = Rect(10, 20, 610, 420);
  want.Position = 5;
  EXPECT_EQ(r[5], want);
  want = Rect(200, 20, 500, 420);
  want.IsVisible = 1, want.Position = 7, want.A = 11, want.B = -12;
  EXPECT_EQ(r[7], want);
  want = Rect(200, 20, 900, 420);
  want.IsVisible = 1, want.Position = 9, want.D = 1;
  EXPECT_EQ(r[9], want);
  EXPECT_EQ(r[6], WindowSlotRec{});  // no window: as the document had it
  EXPECT_EQ(w.LastActiveSlot, -1);
}

}  // namespace
}  // namespace kyv
