// ReportWindowRulesTest.cpp - the Report window's rules without its
// widgets: ruler arithmetic and the status text, the tool bar's lists and
// toggles, command links, Paste Special's lines, the tab-stop list, and
// the export and import of the text.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/WindowLinksArea.h"
#include "reports/ReportDialogModels.h"
#include "reports/ReportFiles.h"
#include "reports/ReportLinks.h"
#include "reports/ReportRtf.h"
#include "reports/ReportRuler.h"
#include "reports/ReportToolbar.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// A point is 4/3 of a pixel and marks for the left side are drawn 2 px further right: 36 pt is 48
// px, placed at 50. Left is relative to First, so the other lines start at 36 - 18 = 18 pt, or 24
// px, placed at 26. The stop at 100 pt gives 133 px and its own shift of 7.
TEST(ReportRulerTest, MarksSitWherePointsPutThem) {
  RulerIndents r;
  r.First = 36;   // 48 px
  r.Left = -18;   // other lines at 18 pt: 24 px
  r.Right = 12;
  const RulerMarkPlaces m = PlaceRulerMarks(r, {24, 100}, 600);
  EXPECT_EQ(m.First, 50);
  EXPECT_EQ(m.Left, 26);
  EXPECT_EQ(m.Tab, 133 + 7);  // the last stop
  EXPECT_TRUE(m.HasTab);
  EXPECT_EQ(m.Right, 600 - 24 - 6);
  EXPECT_FALSE(PlaceRulerMarks(r, {}, 600).HasTab);
}

// The way back from pixels to points takes 6 px as the margin, multiplies by 3/4 and cuts the
// fraction off. The marks pass their left edge, so the tests subtract kOfs from the centre they
// mean.
TEST(ReportRulerTest, ReleasedMarksSetIndentsAndStops) {
  constexpr int kOfs = 5;
  // The left mark's centre at 6 px: the other lines start at the margin.
  EXPECT_EQ(LeftIndentFromMark(6 - kOfs, kOfs, 30), -30);
  // The left result is an offset from the first line's indent: the same mark at the margin gives
  // -30 when that indent is 30 and 0 when it is 0.
  EXPECT_EQ(LeftIndentFromMark(6 - kOfs, kOfs, 0), 0);
  EXPECT_EQ(FirstIndentFromMark(50 - kOfs, kOfs), 33);  // Trunc(44 * 3/4)
  // 570 is where the placement test above puts a right indent of 12 on the same width of 600, so
  // this pair of conversions agrees there.
  EXPECT_EQ(RightIndentFromMark(570, kOfs, 600), 12);  // Trunc(33*3/4) - 12
  struct TabCase {
    int x;
    int points;
  };
  // Stops follow the same sum: 38 gives 32 * 3/4 = 24. The cases 7 (0.75 becomes 0) and 139 (99.75
  // becomes 99) fail if the result is rounded instead of cut.
  for (const TabCase c : {TabCase{6, 0}, TabCase{7, 0}, TabCase{10, 3},
                          TabCase{38, 24}, TabCase{139, 99}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(TabStopFromMark(c.x), c.points);
  }
}

// The paragraph stores twips, 20 to a point, with FirstIndent relative to LeftIndent; the ruler
// has it the other way round, First from the margin and Left relative to First. So First = (720 -
// 360) / 20 = 18 and Left = 360 / 20 = 18.
TEST(ReportRulerTest, IndentsRoundTripThroughTheParagraph) {
  ReportParagraph p;
  p.LeftIndent = 720;    // 36 pt
  p.FirstIndent = -360;  // first line 18 pt further left
  p.RightIndent = 240;
  const RulerIndents r = IndentsOfParagraph(p);
  EXPECT_EQ(r.First, 18);
  EXPECT_EQ(r.Left, 18);
  EXPECT_EQ(r.Right, 12);
  ReportParagraph q;
  SetParagraphIndents(q, r);
  EXPECT_EQ(q.LeftIndent, 720);
  EXPECT_EQ(q.FirstIndent, -360);
  EXPECT_EQ(q.RightIndent, 240);
  // Left = -First: the other lines at the margin, the first indented.
  SetParagraphIndents(q, RulerIndents{30, -30, 0});
  EXPECT_EQ(q.LeftIndent, 0);
  EXPECT_EQ(q.FirstIndent, 600);
}

// Each number is padded to three places after a space; a longer one, such as 1234, is written
// whole and pushes the rest to the right.
TEST(ReportRulerTest, StatusText) {
  EXPECT_EQ(LineColText(3, 12), " Line:   3   Col:  12");
  EXPECT_EQ(LineColText(1234, 1), " Line: 1234   Col:   1");
}

// The four usual fonts are listed even though the caller did not pass them. The passed names
// follow the line of 48 hyphens in sorted order, not in the order given.
TEST(ReportToolbarTest, FontListPutsTheUsualFourAndTheLineFirst) {
  const std::vector<std::string> list = ReportFontList({"Zapf", "DejaVu Sans"});
  const std::vector<std::string> want = {
      "Arial", "MS Sans Serif", "Symbol", "Times New Roman",
      std::string(48, '-'), "DejaVu Sans", "Zapf"};
  EXPECT_EQ(list, want);
}

TEST(ReportToolbarTest, ColourIndexHighlightAndSize) {
  EXPECT_EQ(ReportColourIndex(ColorNoToRGB(2)), 2);
  EXPECT_EQ(ReportColourIndex(ColorNoToRGB(14)), 14);
  // A colour outside the palette falls back to index 0.
  EXPECT_EQ(ReportColourIndex(RGBColour{1, 2, 3}), 0);
  const RGBColour yellow{255, 255, 0};
  const RGBColour white{255, 255, 255};
  EXPECT_EQ(HighlightToggled(yellow), white);
  EXPECT_EQ(HighlightToggled(white), yellow);
  // Only yellow turns the highlight off, to white. No colour at all, like any other colour tried
  // here, turns to yellow.
  EXPECT_EQ(HighlightToggled(std::nullopt), yellow);
  EXPECT_EQ(HighlightToggled(RGBColour{0, 0, 255}), yellow);
  struct SizeCase {
    const char* text;
    std::optional<std::int32_t> size;
  };
  // Text that is still being typed, such as an empty box or "1.", gives no size instead of an
  // error, and so does zero.
  for (const SizeCase c : {SizeCase{"12", 12}, SizeCase{"", std::nullopt},
                           SizeCase{"1", 1}, SizeCase{"1.", std::nullopt},
                           SizeCase{"0", std::nullopt},
                           SizeCase{"x", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReportSizeOfText(c.text), c.size);
  }
}

// The link's text is matched against an ordered table of words, ignoring case, and the slots tell
// which windows exist. The order matters where one word holds another: SOLVETABLE has to be tried
// before SOLVE, and MINMAXTABLE before MINMAX.
TEST(ReportLinksTest, FirstWordDecidesAndNeedsItsWindow) {
  std::array<bool, 16> none{};
  std::array<bool, 16> table{};
  table[kSlotParametric] = true;
  table[kSlotPlot] = true;
  struct LinkCase {
    const char* link;
    bool with_table;
    ReportLinkKind kind;
    int slot;
  };
  // A matched word whose window is absent ends the search with Nothing: SOLVETABLE without a table
  // must not fall through to SOLVE. Equations and Diagram are shown even with no slot set. Leading
  // backslashes alone do not make a command, so a network path is still opened.
  const LinkCase cases[] = {
      {"\\\\KYV_SOLVETABLE", false, ReportLinkKind::Nothing, 0},
      {"\\\\KYV_SOLVETABLE", true, ReportLinkKind::SolveTable, 0},
      {"\\\\KYV_SOLVE", false, ReportLinkKind::Solve, 0},
      {"\\\\kyv_solve", false, ReportLinkKind::Solve, 0},
      {"\\\\KYV_MINMAXTABLE", false, ReportLinkKind::Nothing, 0},
      {"\\\\KYV_MINMAXTABLE", true, ReportLinkKind::MinMaxTable, 0},
      {"\\\\KYV_MINMAX", true, ReportLinkKind::MinMax, 0},
      {"\\\\KYV_PARAMETRIC", false, ReportLinkKind::Nothing, 0},
      {"\\\\KYV_PARAMETRIC", true, ReportLinkKind::ShowWindow, kSlotParametric},
      {"\\\\KYV_EQUATIONS", false, ReportLinkKind::ShowWindow, kSlotEquations},
      {"\\\\KYV_DIAGRAM", false, ReportLinkKind::ShowWindow, kSlotDiagram},
      {"\\\\KYV_PLOT2", true, ReportLinkKind::ShowWindow, kSlotPlot},
      {"\\\\KYV_CALCULATOR", false, ReportLinkKind::Calculator, 0},
      // The parametric word comes before SOLVE in the table.
      {"\\\\KYV_SOLVEPARAMETRIC", false, ReportLinkKind::Nothing, 0},
      {"\\\\KYV_NOTHING", true, ReportLinkKind::Nothing, 0},
      {"http://example.org", false, ReportLinkKind::Open, 0},
      {"\\\\server\\run.exe", false, ReportLinkKind::Open, 0},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.link);
    const ReportLinkAction a = ClassifyReportLink(c.link, c.with_table ? table : none);
    EXPECT_EQ(a.Kind, c.kind);
    EXPECT_EQ(a.Slot, c.slot);
    // The address is compared only for Open, where the link must come through unchanged.
    if (c.kind == ReportLinkKind::Open) {
      EXPECT_EQ(a.Address, c.link);
    }
  }
}

TEST(ReportPasteSpecialTest, LinesFollowTheClipboardsFormats) {
  struct PasteCase {
    std::vector<std::string> formats;
    std::vector<std::string> captions;
    std::vector<int> numbers;
  };
  // The number is the position, from 0, of the first clipboard format that fits the line. In the
  // second case three image formats share one BitMap line numbered 0, so Text gets 3. A parameter
  // such as charset does not stop text/plain from matching, and formats without a line, such as
  // text/html, still count in the numbering.
  const PasteCase cases[] = {
      {{"text/plain"}, {"Text"}, {0}},
      {{"application/x-qt-image", "image/png", "image/bmp", "text/plain"},
       {"BitMap", "Text"},
       {0, 3}},
      {{"text/html", "text/rtf", "text/plain;charset=utf-8", "image/svg+xml"},
       {"Formatted Text (RTF)", "Text", "Picture"},
       {1, 2, 3}},
      {{"text/html", "application/x-kyv-objects"}, {}, {}},
  };
  for (const PasteCase& c : cases) {
    const std::vector<PasteFormatLine> lines = PasteSpecialLines(c.formats);
    std::vector<std::string> captions;
    std::vector<int> numbers;
    for (const PasteFormatLine& l : lines) {
      captions.push_back(l.Caption);
      numbers.push_back(l.FormatNo);
    }
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(numbers, c.numbers);
  }
}

class TabStopsTest : public CoreTest {
 protected:
  // The sound is set after the base SetUp so that the base cannot overwrite it. The list counts
  // sounds from 0 while kSoundError counts from 1; with a beep chosen, a refused entry shows up in
  // services().beeps.
  void SetUp() override {
    CoreTest::SetUp();
    G().FormatInfo.Sounds[kSoundError - 1] = 1;  // a beep
  }
};

// Loaded stops are points shown as inches with two decimals, 72 to the inch, while a typed stop
// keeps its text, so "1.5" stands between "1.00" and "2.00". An accepted entry empties the edit
// box, an unreadable one beeps, and a duplicate leaves the list as it was.
TEST_F(TabStopsTest, AddKeepsOrderAndRefusesWhatDoesNotRead) {
  TabStopsModel m;
  m.Load({72, 144});
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"1.00", "2.00"}));
  EXPECT_FALSE(m.AddEnabled());
  m.Edit = "1.5";
  EXPECT_TRUE(m.AddEnabled());
  m.Add();
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"1.00", "1.5", "2.00"}));
  EXPECT_TRUE(m.Edit.empty());
  EXPECT_EQ(services().beeps, 0);
  m.Edit = "abc";
  m.Add();
  EXPECT_EQ(services().beeps, 1);
  EXPECT_EQ(m.Lines().size(), 3u);
  m.Edit = "1.00";  // already listed
  m.Add();
  EXPECT_EQ(m.Lines().size(), 3u);
  m.Edit = "9";
  m.Add();
  EXPECT_EQ(m.Lines().back(), "9");
  m.Edit = "  ";
  EXPECT_FALSE(m.AddEnabled());
}

// Typed text is read in the unit now shown, so the 1 added below is a centimetre: 72 / 2.54 =
// 28.35 points, returned as 28.
TEST_F(TabStopsTest, UnitsConvertAndOkWritesRoundedPoints) {
  TabStopsModel m;
  m.Load({72});
  EXPECT_EQ(m.UnitsCaption(), "in");
  m.SwitchUnits();
  EXPECT_EQ(m.UnitsCaption(), "cm");
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"2.54"}));
  m.Edit = "1";
  m.Add();
  EXPECT_EQ(m.Points(), (std::vector<std::int32_t>{28, 72}));  // 28.35 rounds
  m.SwitchUnits();
  // Switching units rewrites the lines with two decimals, typed ones too: the centimetre becomes
  // 0.39 and 2.54 returns to 1.00.
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"0.39", "1.00"}));
  m.Selected = 0;
  EXPECT_TRUE(m.RemoveEnabled());
  m.Remove();
  EXPECT_EQ(m.Points(), (std::vector<std::int32_t>{72}));
  // One stop is still listed, so Remove is off because the selection went with the removed line.
  EXPECT_FALSE(m.RemoveEnabled());
}

// A paragraph "T = " then a reference showing "300 K", and hidden text
// that looks like a marker.
static ReportDocument DocWithReference() {
  ReportDocument doc;
  // A new document already holds one empty paragraph, so front() is valid here.
  ReportParagraph& p = doc.Paragraphs.front();
  ReportRun lead;
  lead.Text = "T = ";
  p.Items.emplace_back(lead);
  ReportVarRef ref;
  ref.Type = 2;
  ref.VarNo = 1;
  ref.Format.Protected = true;
  ReportRun shown;
  shown.Text = "300 K";
  shown.Format.Protected = true;
  ref.Visible.push_back(shown);
  p.Items.emplace_back(ref);
  ReportRun hidden;
  // This has a reference's header but no end marker. Stripping the header leaves "note", which the
  // export test looks for.
  hidden.Text = "##02_1_note";
  hidden.Format.Hidden = true;
  p.Items.emplace_back(hidden);
  // The link has no picture, and its caption is not expected in the exported text.
  ReportPlotLink link;
  link.Caption = "Plot 1";
  p.Items.emplace_back(link);
  ReportParagraph second;
  ReportRun tail;
  tail.Text = "end";
  second.Items.emplace_back(tail);
  doc.Paragraphs.push_back(second);
  return doc;
}

// Binary mode keeps line ends as they are in the file, so the tests compare exact bytes. A file
// that cannot be opened reads as an empty string.
static std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether `rtf` holds the hidden-text control word "\\v" (not "\\viewkind").
static bool HasHiddenControl(const std::string& rtf) {
  for (std::size_t at = rtf.find("\\v"); at != std::string::npos;
       at = rtf.find("\\v", at + 1)) {
    const char next = at + 2 < rtf.size() ? rtf[at + 2] : ' ';
    if (!(next >= 'a' && next <= 'z')) return true;
  }
  return false;
}

class ReportFilesTest : public CoreTest {
 protected:
  TempDir dir_;
};

TEST_F(ReportFilesTest, ExportWritesVisibleTextWithoutMarkers) {
  const ReportDocument doc = DocWithReference();
  // The extension picks the format whatever its case; a name other than .rtf, here .TXT and .doc,
  // gets plain text.
  for (const char* name : {"out.RTF", "out.rtf", "out.TXT", "out.doc"}) {
    SCOPED_TRACE(name);
    const fs::path file = dir_.path() / name;
    ASSERT_TRUE(ExportReport(doc, file));
    const std::string bytes = ReadAll(file);
    EXPECT_EQ(bytes.find("##"), std::string::npos);
    EXPECT_NE(bytes.find("300 K"), std::string::npos);
    EXPECT_NE(bytes.find("note"), std::string::npos);
    const bool rtf = std::string(name).find("rtf") != std::string::npos ||
                     std::string(name).find("RTF") != std::string::npos;
    EXPECT_EQ(bytes.starts_with("{\\rtf"), rtf);
    if (rtf) {
      EXPECT_EQ(bytes.find("\\protect"), std::string::npos);
      // The hidden run is exported as visible text, so neither the control word nor the protection
      // may remain in the file.
      EXPECT_FALSE(HasHiddenControl(bytes));
    } else {
      // Each paragraph ends with a line feed, the last one included.
      EXPECT_EQ(bytes, "T = 300 Knote\nend\n");
    }
  }
}

TEST_F(ReportFilesTest, FailedExportLeavesTheOldFile) {
  const fs::path file = dir_.path() / "old.txt";
  { std::ofstream(file) << "old"; }
  // The default option replaces the permissions, so write access goes while read access stays for
  // the check of the contents below.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(ExportReport(DocWithReference(), file));
  EXPECT_TRUE(HasError());
  EXPECT_EQ(ReadAll(file), "old");
  // The old file must be the only entry, so a failed export may not leave a partial or temporary
  // file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()),
                          fs::directory_iterator()),
            1);
}

TEST_F(ReportFilesTest, ImportGivesTheTextOrNamesTheFile) {
  const fs::path rtf = dir_.path() / "in.rtf";
  { std::ofstream(rtf, std::ios::binary) << WriteReportRtf(DocWithReference()); }
  // Unlike the text export, import drops the hidden "note" and puts no line feed after the last
  // paragraph.
  EXPECT_EQ(ImportReportText(rtf), "T = 300 K\nend");
  const fs::path text = dir_.path() / "in.txt";
  { std::ofstream(text, std::ios::binary) << "caf\xE9\r\nline"; }  // 1252
  // A lone E9 byte is not valid UTF-8, so the file is read as code page 1252 and the letter
  // becomes the two bytes C3 A9. The CR LF pair becomes a single line feed.
  EXPECT_EQ(ImportReportText(text), "caf\xC3\xA9\nline");
  { std::ofstream(text, std::ios::binary) << "caf\xC3\xA9"; }  // UTF-8
  // Bytes that are already valid UTF-8 must pass unchanged, not be converted a second time.
  EXPECT_EQ(ImportReportText(text), "caf\xC3\xA9");

  struct FailCase {
    fs::path file;
    int error;
  };
  // A folder exists, so it must give the read error and not the one for a missing file. The broken
  // source below, with its groups left open, is refused by the RTF reader and gives the same read
  // error.
  fs::create_directory(dir_.path() / "folder.rtf");
  const fs::path broken = dir_.path() / "broken.rtf";
  { std::ofstream(broken, std::ios::binary) << "{\\rtf1 {\\b open"; }
  for (const FailCase& c :
       {FailCase{dir_.path() / "missing.rtf", kErrFileNotFound},
        FailCase{dir_.path() / "folder.rtf", kErrUnexpectedRead},
        FailCase{broken, kErrUnexpectedRead}}) {
    SCOPED_TRACE(c.file.string());
    // Clearing first makes sure the number checked below comes from this case and not from the one
    // before.
    ClearError();
    EXPECT_FALSE(ImportReportText(c.file));
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_NE(GetMessageText(c.error).find(c.file.string()), std::string::npos);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
