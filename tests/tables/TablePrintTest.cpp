// TablePrintTest.cpp - tables on the recording device's page of fixed
// metrics (25-pixel characters, 62-pixel lines, 300-pixel margins on a
// 5100-pixel page): column slices with their headings, the label column,
// the sum row, row bands, titles, descriptions, cell texts, Print
// Selection's own job and the stop request.
#include "tables/TablePrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingPrintFixture.h"
#include "core/model/ErrorState.h"
#include "core/print/PrintJob.h"
#include "core/print/RecordingPrintDevice.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/Colours.h"
#include "platform/SourceData.h"
#include "solution/SolutionPrint.h"
#include "tables/TableFixture.h"
#include "tables/TableForm.h"
#include "tables/TablePresentation.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr int kCw = kRecordedCharWidth;
constexpr int kLine = kRecordedLine;
constexpr int kMargin = kRecordedMargin;
constexpr int kGap = 4 * kCw;
constexpr RGBColour kBlack{0, 0, 0};

struct Painted {
  int page;
  DisplayItem item;
};

// Keeps every item with the page it was painted on.
class CapturePainter : public PagePainter {
 public:
  // The items are copied because the span only borrows the caller's storage. The page number is
  // read at the moment of painting, since PrintJob() moves on with the job.
  void Paint(std::span<const DisplayItem> items) override {
    for (const DisplayItem& i : items) got.push_back({PrintJob().PageNumber, i});
  }
  std::vector<Painted> got;
};

class TablePrintTest : public TableTest {
 protected:
  // PrintJob() outlives each test's fixture, so the canvas pointer set here must be taken back in
  // TearDown before device_ is destroyed.
  void SetUp() override {
    TableTest::SetUp();
    PrintJob().PrintCanvas = &device_;
  }
  void TearDown() override {
    // Ends a job the test left open while the canvas is still set; the pointer is cleared only
    // afterwards.
    EndPrintJob(false);
    PrintJob().PrintCanvas = nullptr;
  }
  // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
  // test body carries on.
  void BeginJob() {
    PrintJob().Printing = true;
    ASSERT_TRUE(BeginPrintJob("tables", 1));
  }
  // An id of 0 prints the form's current table; other ids count from 1 in the table list of the
  // form's kind.
  TablePrintLayout Print(TableFormRec& form, std::int32_t id = 0,
                         bool selection = false) {
    return PrintTable(form, id, selection, painter_);
  }
  // Matches the whole text, so a cell is found only with its trailing blank, as in "5.00 ". The
  // pointers go into painter_.got in paint order and are valid only until the next Paint or clear,
  // so fetch them after the last Print.
  std::vector<const DisplayItem*> Texts(std::string_view text) const {
    std::vector<const DisplayItem*> out;
    for (const Painted& p : painter_.got)
      if (p.item.Kind == DisplayItemKind::Text && p.item.Text == text)
        out.push_back(&p.item);
    return out;
  }
  std::vector<const Painted*> Kind(DisplayItemKind kind) const {
    std::vector<const Painted*> out;
    for (const Painted& p : painter_.got)
      if (p.item.Kind == kind) out.push_back(&p);
    return out;
  }
  // A Lookup window "Main" of `values.size()` columns X1, X2 ... in [m],
  // one row each, formatted with three decimals.
  TableFormRec& LookupTable(const std::vector<std::string>& titles,
                            Real value) {
    TableFormRec* form = MakeWindow(kLookupKind, "Main");
    MultipleTableRec& t = AddTable(kLookupKind, "Main", 1, titles);
    for (auto& link : t.Links) link->Data[0] = value;
    // The counts of the form's current table are kept in G() beside the record: the label column
    // test changes TableNR alone and the printed label width follows it.
    G().TableNR[kLookupKind] = 1;
    G().TableNC[kLookupKind] = static_cast<std::int32_t>(titles.size());
    return *form;
  }

  RecordingPrintDevice device_;
  CapturePainter painter_;
};

// The carriage return parts the name from the units; the heading prints them as two texts, "X1"
// and "[m] ".
std::vector<std::string> Titles(int n, const std::string& units = "[m]") {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("X" + std::to_string(i) + "\r" + units);
  return out;
}

TEST_F(TablePrintTest, WideTablePrintsInSlicesEachWithItsHeading) {
  BeginJob();
  // "12345.678 " is 10 characters: every column is 250 wide and takes
  // 350 with its gap. Labels "Row 9": 4 + 1 characters and two gaps.
  TableFormRec& form = LookupTable(Titles(30), 12345.678L);
  // 77 is an arbitrary marker: the widths worked out for paper go into layout.Widths, and the end
  // of the test checks that ColWidth was not overwritten.
  for (auto& link : G().TableLists[kLookupKind][0]->Links) link->ColWidth = 77;
  const TablePrintLayout layout = Print(form);
  const int label = 5 * kCw + 2 * kGap;
  EXPECT_EQ(layout.LabelWidth, label);
  EXPECT_EQ(layout.Available, 5100 - 2 * kMargin - label);
  // Available is 5100 - 600 - 325 = 4175, and 4175 / 350 gives 11. The gap after the last column
  // counts too: twelve columns take 4200 with it and would fit at 4100 without it. Thirty columns
  // thus split into 11, 11 and 8, and the second slice starts at column 12.
  const int fit = layout.Available / (10 * kCw + kGap);  // 11 columns
  ASSERT_EQ(fit, 11);
  ASSERT_EQ(layout.Slices.size(), 3u);
  EXPECT_EQ(layout.Slices[0].size(), 11u);
  EXPECT_EQ(layout.Slices[1].front(), 12);
  EXPECT_EQ(layout.Slices[2].size(), 8u);
  // Each slice: its title, its names and units, a rule across and the
  // bar beside the labels.
  EXPECT_EQ(Texts("Lookup Table: Main").size(), 3u);
  EXPECT_EQ(Texts("[m] ").size(), 30u);
  for (const char* name : {"X1", "X12", "X30"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Texts(name).size(), 1u);
    EXPECT_EQ(Texts(name).front()->Slot, kSlotBold);
  }
  EXPECT_EQ(Texts("12345.678 ").size(), 30u);
  // A rule is a horizontal line from the left margin that ends beyond 300 + 325 + 250 = 875. An
  // underline as wide as the 18-character title would end at 300 + 450 = 750 and is not counted.
  int across = 0;
  for (const Painted* p : Kind(DisplayItemKind::Line))
    // Beyond the first column: the rule, not the title's underline.
    if (p->item.Box.Top == p->item.Box.Bottom &&
        p->item.Box.Left == kMargin &&
        p->item.Box.Right > kMargin + label + 10 * kCw)
      ++across;
  EXPECT_EQ(across, 3);
  // The screen widths stay.
  for (auto& link : G().TableLists[kLookupKind][0]->Links)
    EXPECT_EQ(link->ColWidth, 77);
}

TEST_F(TablePrintTest, ColumnWiderThanThePagePrintsAlone) {
  // A page 1500 wide leaves 1500 - 600 - 325 = 575 for the columns.
  device_.PixelsWide = 1500;
  BeginJob();
  // The units of the middle column alone are 30 characters, 750 pixels against 575 available. The
  // outer columns take 150 + 100 each and would fit side by side, but slices keep the column
  // order, so the wide one separates them.
  TableFormRec& form = LookupTable(
      {"A\r[m]", "Wide\r[" + std::string(28, 'm') + "]", "B\r[m]"}, 1.5L);
  const TablePrintLayout layout = Print(form);
  EXPECT_EQ(layout.Available, 575);
  EXPECT_GT(layout.Widths[1], layout.Available);
  EXPECT_EQ(layout.Slices, (std::vector<std::vector<std::int32_t>>{
                               {1}, {2}, {3}}));
  EXPECT_EQ(Texts("Wide").size(), 1u);
}

TEST_F(TablePrintTest, StopRequestEndsAfterTheCurrentSlice) {
  BeginJob();
  TableFormRec& form = LookupTable(Titles(30), 12345.678L);
  // The request is already there when printing starts, and the first slice still comes out with
  // its title; the other two of the three are dropped.
  ErrorState().UserStop = true;
  EXPECT_EQ(Print(form).Slices.size(), 1u);
  EXPECT_EQ(Texts("Lookup Table: Main").size(), 1u);
}

TEST_F(TablePrintTest, LabelColumnFitsTheLargestRunNumber) {
  struct Case {
    std::int32_t runs;
    int digits;
  };
  // From 10,000 runs a fixed four digits would print over the first column.
  const Case cases[] = {{9, 1}, {10, 2}, {120, 3}, {999, 3}, {10000, 5}};
  BeginJob();
  parametric_->Selection = {1, 1, 1, 1};  // one cell keeps the job short
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runs);
    // Only the count changes, and the selection prints run 1 alone, so the width must come from
    // the number of runs and not from the labels printed: 9 runs give 5 * 25 + 200 = 325, 10000
    // runs give 9 * 25 + 200 = 425.
    G().TableNR[kParametricKind] = c.runs;
    const TablePrintLayout layout = Print(*parametric_, 0, /*selection=*/true);
    EXPECT_EQ(layout.LabelWidth, (4 + c.digits) * kCw + 2 * kGap);
  }
}

TEST_F(TablePrintTest, SumRowReadsSumInBold) {
  BeginJob();
  for (std::int32_t r = 1; r <= kRuns; ++r) Cell(r, 1) = r;
  // The sum is stored in the row after the last run and is set by hand here. That row is labelled
  // "Sum", so no "Run 5" may appear.
  Cell(kRuns + 1, 1) = 10.0L;
  Print(*parametric_);
  ASSERT_EQ(Texts("Sum").size(), 1u);
  EXPECT_EQ(Texts("Sum").front()->Slot, kSlotBold);
  ASSERT_EQ(Texts("10.00 ").size(), 1u);
  EXPECT_EQ(Texts("10.00 ").front()->Slot, kSlotBold);
  EXPECT_EQ(Texts("Run 4").size(), 1u);
  EXPECT_TRUE(Texts("Run 5").empty());
}

TEST_F(TablePrintTest, BorderedRowGetsItsColourBandAColourAloneNone) {
  BeginJob();
  MultipleTableRec& table = *G().TableLists[kParametricKind][0];
  // RowInfo counts from 0, so entry 1 belongs to run 2 and entry 3 to run 4; the extra entry is
  // for the sum row.
  table.RowInfo.assign(kRuns + 1, TRowInfoItem{});
  table.RowInfo[1] = {/*Border=*/true, false, /*ColorNo=*/3};
  table.RowInfo[2] = {/*Border=*/false, false, /*ColorNo=*/5};
  // A border with colour -1 draws its line but no band, so the only fill expected is the one of
  // run 2.
  table.RowInfo[3] = {/*Border=*/true, false, /*ColorNo=*/-1};
  Print(*parametric_);
  const auto fills = Kind(DisplayItemKind::Fill);
  ASSERT_EQ(fills.size(), 1u);
  const DisplayItem& band = fills.front()->item;
  EXPECT_EQ(band.Colour, (RGBColour{255, 255, 0}));
  const DisplayItem& run2 = *Texts("Run 2").front();
  // The border lies nine tenths down the line: 9 * 62 / 10 = 55 pixels below the top of the label,
  // in whole numbers. The band is one full line high and ends on it, so it starts 7 pixels above
  // the label's top.
  const int border_y = run2.Box.Top + (9 * kLine) / 10;
  EXPECT_EQ(band.Box.Left, kMargin);
  EXPECT_EQ(band.Box.Bottom, border_y);
  EXPECT_EQ(band.Box.Top, border_y - kLine);
  // Borders under runs 2 and 4, across the slice.
  int borders = 0;
  // Two lines below the border of run 2 is the border of run 4, the one counted here.
  for (const Painted* p : Kind(DisplayItemKind::Line))
    if (p->item.Box.Top == p->item.Box.Bottom &&
        p->item.Box.Top == border_y + 2 * kLine)
      ++borders;
  EXPECT_EQ(borders, 1);
}

TEST_F(TablePrintTest, TitlesNameTheKindAndTheTab) {
  struct Case {
    std::int32_t kind;
    const char* tab;
    const char* title;
  };
  const Case cases[] = {
      {kParametricKind, "Run 2", "Parametric Table: Run 2"},
      {kLookupKind, "Steel", "Lookup Table: Steel"},
      {kArraysKind, "Main", "Arrays Table: Main"},
      {kIntegralKind, "Main", "Integral Table: Main"},
  };
  BeginJob();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TableFormRec* form = c.kind == kParametricKind ? parametric_
                                                   : MakeWindow(c.kind, c.tab);
    if (c.kind == kParametricKind)
      AddTable(kParametricKind, c.tab, 2, {"T\rC"});
    else
      AddTable(c.kind, c.tab, 2, {"A\r[m]"});
    // The table just added is the last in its list, so the list's size is its id; the parametric
    // list already holds "Table 1", which makes its id 2.
    const auto id =
        static_cast<std::int32_t>(G().TableLists[c.kind].size());
    G().TableNC[c.kind] = 1;
    Print(*form, id);
    EXPECT_EQ(Texts(c.title).size(), 1u);
  }
}

TEST_F(TablePrintTest, AnotherTablePrintsFromItsOwnRecord) {
  BeginJob();
  MultipleTableRec& run2 = AddTable(kParametricKind, "Run 2", 7, {"T\rC"});
  // Data counts from 0, so index 6 is run 7. That run is past the current table's four, so it
  // prints only if the row count comes from the record of table 2. The form must still show table
  // 1 afterwards.
  run2.Links[0]->Data[6] = 42.0L;
  Print(*parametric_, 2);
  EXPECT_EQ(Texts("Parametric Table: Run 2").size(), 1u);
  EXPECT_EQ(Texts("Run 7").size(), 1u);
  EXPECT_EQ(Texts("42.00 ").size(), 1u);
  EXPECT_EQ(parametric_->MultipleTableID(), 1);
  EXPECT_EQ(parametric_->TableName(), "Table 1");
  EXPECT_EQ(G().TableNR[kParametricKind], kRuns);
}

TEST_F(TablePrintTest, DescriptionLines) {
  // Ten-character words: blanks at 9, 19, ...; a line fits below 80.
  std::string words;
  for (int i = 0; i < 20; ++i) words += "aaaaaaaaa ";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::size_t> sizes;
  };
  // The sizes add up to the whole text, as blanks stay at the end of the line they close. In
  // "words" a break at the blank at 79 would make 80 characters, which does not fit, so the cut
  // falls after the one at 69. In the second case the only blank is at 40, too early for a break,
  // so all 200 characters stay on one line. In the last, the second cut at 140 moves over six
  // blanks: 70 + 6 = 76.
  const Case cases[] = {
      {"short", "a short one", {11}},
      {"no break after the 50th",
       std::string(40, 'x') + " " + std::string(159, 'y'),
       {200}},
      {"words", words, {70, 70, 60}},
      {"third without leading blanks",
       words.substr(0, 140) + "      " + std::string(30, 'z'),
       {70, 76, 30}},  // the cut moves on over the blanks
  };
  const auto fits = [](std::string_view s) { return s.size() < 80; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = DescriptionLines(c.text, fits);
    std::vector<std::size_t> sizes;
    for (const std::string& l : lines) sizes.push_back(l.size());
    EXPECT_EQ(sizes, c.sizes);
    if (lines.size() == 3) { EXPECT_NE(lines[2].front(), ' '); }
  }
}

TEST_F(TablePrintTest, DescriptionPrintsUnderTheTitleWhenAsked) {
  BeginJob();
  MultipleTableRec& table = *G().TableLists[kParametricKind][0];
  table.Description = std::string(40, 'x') + " " + std::string(159, 'y');
  Print(*parametric_);
  EXPECT_TRUE(Texts(table.Description).empty());  // not asked
  table.PrintDescription = true;
  Print(*parametric_);
  ASSERT_EQ(Texts(table.Description).size(), 1u);  // one line, too wide
  // Both calls painted a title, so back() picks the one of the second, which has the description a
  // line below it. The 200 characters take 5000 pixels where 4500 lie between the margins.
  const DisplayItem& title = *Texts("Parametric Table: Table 1").back();
  EXPECT_EQ(Texts(table.Description).front()->Box.Top, title.Box.Top + kLine);
}

TEST_F(TablePrintTest, CellsAreRightAlignedInTheirStyles) {
  FormatInfoRec& prefs = G().FormatInfo;
  // Entered bold, calculated italic, as the settings keep them.
  SetInt16Group(prefs.PrintHiliteTable, {1, 2});
  SetInt16Group(prefs.HiliteTableColorNo, {1, 2});
  Cell(1, 1) = 5.0L;  // calculated
  Cell(2, 1) = 7.25L;
  // TableConst counts from 0, so this marks run 2, the 7.25, as entered.
  Link(kParametricKind, 1, 1).TableConst[1] = true;  // entered
  Cell(1, 2) = 101.3L;
  struct Case {
    const char* name;
    bool colour;
  };
  for (const Case c : {Case{"black", false}, Case{"in colour", true}}) {
    SCOPED_TRACE(c.name);
    // Each pass has its own job and an empty capture; otherwise front() would return the black
    // items again in the colour pass.
    painter_.got.clear();
    prefs.PrintColor = c.colour;
    BeginJob();
    const TablePrintLayout layout = Print(*parametric_);
    EndPrintJob(false);
    const DisplayItem& calculated = *Texts("5.00 ").front();
    const DisplayItem& entered = *Texts("7.25 ").front();
    EXPECT_EQ(calculated.Slot, kSlotItalic);
    EXPECT_EQ(entered.Slot, kSlotBold);
    EXPECT_EQ(calculated.Colour, c.colour ? ColorNoToRGB(2) : kBlack);
    EXPECT_EQ(entered.Colour, c.colour ? ColorNoToRGB(1) : kBlack);
    // Right edges line up at the column's: the label column, then T.
    const int right1 = kMargin + layout.LabelWidth + layout.Widths[0];
    // The trailing blank is part of the text, so "5.00 " is five characters, 125 pixels, and ends
    // at the right edge of the column.
    EXPECT_EQ(calculated.Box.Left + 5 * kCw, right1);
    EXPECT_EQ(entered.Box.Left + 5 * kCw, right1);
    const DisplayItem& p = *Texts("101.3 ").front();
    EXPECT_EQ(p.Box.Left + 6 * kCw, right1 + kGap + layout.Widths[1]);
  }
}

TEST_F(TablePrintTest, UncertaintiesPrintForEveryCellOfTheirColumn) {
  BeginJob();
  parametric_->ShowUncertainty = true;
  TDataLink& t = Link(kParametricKind, 1, 1);
  t.UncertaintyPos = 0;
  // Only run 1 gets an uncertainty. The entry after the last run stays empty too, so the 0.50 of
  // the sum row can come only from SumUncertainty.
  t.UncertData.assign(kRuns + 1, kNoValue);
  t.UncertData[0] = 0.25L;
  t.SumUncertainty = 0.5L;
  Cell(1, 1) = 1.0L;
  Cell(2, 1) = 2.0L;
  Cell(kRuns + 1, 1) = 3.0L;
  Print(*parametric_);
  // The literal is split because a hex escape takes in all hex digits that follow it: unsplit, the
  // 0 after B1 would become part of the character code.
  EXPECT_EQ(Texts("1.00\xB1" "0.25 ").size(), 1u);
  EXPECT_EQ(Texts("2.00\xB1" "0.00 ").size(), 1u);  // none: zero
  EXPECT_EQ(Texts("3.00\xB1" "0.50 ").size(), 1u);  // the sum's
}

TEST_F(TablePrintTest, AlternateUnitsFollowInBracesAndLeaveNoError) {
  LoadUnitsFile(SourceDataFolder());
  TableFormRec& form = LookupTable({"L\r[m]", "M\r[m]"}, 1.5L);
  TDataLink& cm = Link(kLookupKind, 1, 1);
  cm.ShowAltUnits = true;
  cm.AltUnits = "cm";
  TDataLink& kg = Link(kLookupKind, 1, 2);
  kg.ShowAltUnits = true;
  // Metres do not convert to kilograms, so the braces stay empty while the cell still prints its
  // value.
  kg.AltUnits = "kg";  // not a length
  BeginJob();
  // Clears whatever the setup left, so the last check speaks for Print alone.
  ClearError();
  Print(form);
  EXPECT_EQ(Texts("1.500  {150.000} ").size(), 1u);
  EXPECT_EQ(Texts("1.500  {} ").size(), 1u);
  EXPECT_FALSE(HasErrorOrWarning());
}

TEST_F(TablePrintTest, ArraysRowsAreLabelledFromTheSmallestIndex) {
  TableFormRec* form = MakeWindow(kArraysKind, "Main");
  AddTable(kArraysKind, "Main", 3, {"X[]"});
  G().TableNR[kArraysKind] = 3;
  G().TableNC[kArraysKind] = 1;
  // Labels run from this index for the number of rows: three rows from 0 give 0, 1 and 2. They
  // carry a leading blank.
  form->ArraysFirstIndex = 0;
  BeginJob();
  Print(*form);
  for (const char* label : {" 0", " 1", " 2"}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(Texts(label).size(), 1u);
  }
  EXPECT_TRUE(Texts(" 3").empty());
}

TEST_F(TablePrintTest, HeadingRepeatsOnEveryNewPage) {
  BeginJob();
  // 150 runs fill one page and less than half of a second, which leaves room for the heading on
  // both.
  const std::int32_t runs = 150;  // more than one page of 106 lines
  MultipleTableRec& big = AddTable(kParametricKind, "Long", runs, {"T\rC"});
  for (std::int32_t r = 1; r <= runs; ++r) big.Links[0]->Data[r - 1] = r;
  Print(*parametric_, 2);
  const std::vector<const DisplayItem*> titles =
      Texts("Parametric Table: Long");
  ASSERT_EQ(titles.size(), 2u);
  int title_pages = 0;
  int last_page = 0;
  for (const Painted& p : painter_.got) {
    last_page = std::max(last_page, p.page);
    if (p.item.Text == "Parametric Table: Long") ++title_pages;
  }
  EXPECT_EQ(last_page, 2);
  EXPECT_EQ(title_pages, 2);
  EXPECT_EQ(Texts("Run 150").size(), 1u);
}

TEST_F(TablePrintTest, PrintSelectionIsAJobOfItsOwn) {
  for (std::int32_t r = 1; r <= kRuns; ++r) {
    Cell(r, 1) = 10.0L + r;
    Cell(r, 2) = 20.0L + r;
  }
  // The order is first column, first run, last column, last run. Column 2 holds 20 plus the run,
  // so 22.0 and 23.0 print; 21.0 is run 1 and 12.00 is column 1, both outside.
  parametric_->Selection = {2, 2, 9, 3};  // columns 2 on, runs 2 and 3
  struct Case {
    const char* document;
    const char* title;
  };
  for (const Case c : {Case{"", "(Untitled)"}, Case{"/t/pump.kyv", "/t/pump.kyv"}}) {
    SCOPED_TRACE(c.title);
    painter_.got.clear();
    device_.Pages.clear();
    // No BeginJob here: the call opens and closes the job itself, and both flags must be down
    // again when it returns.
    ASSERT_TRUE(PrintTableSelection(*parametric_, c.document, painter_));
    EXPECT_EQ(device_.Title, c.title);
    EXPECT_EQ(device_.Copies, 1);
    EXPECT_FALSE(PrintJob().PrintJobActive);
    EXPECT_FALSE(PrintJob().Printing);
    EXPECT_EQ(Texts("22.0 ").size(), 1u);
    EXPECT_EQ(Texts("23.0 ").size(), 1u);
    EXPECT_TRUE(Texts("21.0 ").empty());
    EXPECT_TRUE(Texts("12.00 ").empty());
    EXPECT_TRUE(Texts("Run 1").empty());
    EXPECT_EQ(Texts("Run 3").size(), 1u);
  }
}

TEST_F(TablePrintTest, PrintSelectionThatDoesNotStartPrintsNothing) {
  // The device refuses to start, so the call must return false before anything is painted and must
  // not leave Printing set.
  device_.PrinterStarts = false;
  Cell(1, 1) = 1.0L;
  EXPECT_FALSE(PrintTableSelection(*parametric_, "", painter_));
  EXPECT_TRUE(painter_.got.empty());
  EXPECT_TRUE(device_.Pages.empty());
  EXPECT_FALSE(PrintJob().Printing);
  EXPECT_FALSE(PrintJob().PrintJobActive);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
