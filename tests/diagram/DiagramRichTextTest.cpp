// DiagramRichTextTest.cpp - rich-text objects of the Diagram window: the
// markers of each kind replaced with their scripts and Symbol letters,
// unknown names and bad kind digits, font switches inside a marker, the
// rebuild only after an edit or a new solution, and sources that do not
// read kept byte for byte through a save.
#include "diagram/DiagramRichText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/errors/WarningsAdded.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/VariableRec.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramObjects.h"
#include "diagram/DiagramRichTexts.h"
#include "diagram/DiagramWindow.h"
#include "plots/render/PlotCanvas.h"
#include "reports/ReportRtf.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramRichTextTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SettingsState().WorkingFolder = temp_.path();
  }
  static void Var(const char* name, Real value, const char* units) {
    AddVariable(*G().MainBlock, name);
    VariableRec& v = *VariableAt(*G().MainBlock, G().MainBlock->NVars);
    v.Value = value;
    v.Units = units;
    v.InUse = 1;
    v.DisplayF = DecForm{DecStyle::Auto, 3};
  }
  static void Variables() {
    Var("T", 300.0L, "K");
    Var("T_in", 20.0L, "C");
    Var("v", 3.0L, "m^2");
    Var("DELTAp", 5.0L, "");
  }
  static std::string Rtf(const std::string& text) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
           "\\f0\\fs24 " + text + "}";
  }
  static std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
  }
  // The display as text: lowered runs as _{..}, raised as ^{..}, Symbol
  // letters as {S:..}.
  static std::string Describe(const ReportDocument& doc) {
    std::string out;
    for (std::size_t p = 0; p < doc.Paragraphs.size(); ++p) {
      if (p > 0) out += "|";
      for (const ReportItem& item : doc.Paragraphs[p].Items) {
        const auto* run = std::get_if<ReportRun>(&item);
        if (!run) continue;
        if (run->Format.Offset < 0) out += "_{" + run->Text + "}";
        else if (run->Format.Offset > 0) out += "^{" + run->Text + "}";
        else if (run->Format.Face == "Symbol") out += "{S:" + run->Text + "}";
        else out += run->Text;
      }
    }
    return out;
  }
  static std::string Shown(const std::string& text, bool calcs = true) {
    DiagramRichText rich;
    const std::vector<std::uint8_t> bytes = Bytes(Rtf(text));
    EXPECT_TRUE(rich.Load(bytes));
    EXPECT_TRUE(rich.ProcessLines(bytes, calcs));
    return Describe(rich.Display());
  }
  static DiagramObjectRec& AddRichText(const std::string& rtf,
                                       std::int32_t window_no = 0) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PRTF;
    o->WindowNo = window_no;
    o->theRect = SmallRect{10, 10, 210, 60};
    o->RichText = Bytes(rtf);
    (void)o->Rich.Load(o->RichText);
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    return *DiagramFormState().ObjectList.Objects.back();
  }
};

TEST_F(DiagramRichTextTest, MarkersShowTheirVariables) {
  Variables();
  struct Case {
    const char* source;
    const char* shown;
  };
  const Case cases[] = {
      {"T = #1T K", "T = 300 K"},
      {"#3T_in ", "T_{in}=20 [C] "},
      {"#2v ", "3 [m^{2}] "},
      {"#\\f1 1T", "300"},
      {"#\\f1 \\f2 1T", "300"},
      // Alone, "#9x" replaces nothing, so the source shows as typed.
      {"#9x #1T", "x 300"},
      {"#1T.", "300."},
      {"#6T ", "T=300 "},
      {"#4T ", "[K] "},
      {"#5T_in ", "T_{in} "},
      {"#3DELTAp ", "{S:D}p=5 "},
      {"a #1t\\par b", "a 300|b"},
      {"#1Q and #1T", "1Q and 300"},
      // Specials of a replacement cannot break the text around it.
      {"{#1T}", "300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Shown(c.source), c.shown);
  }
}

TEST_F(DiagramRichTextTest, UnknownNamesStayFromTheirDigit) {
  DiagramRichText rich;
  const std::vector<std::uint8_t> bytes = Bytes(Rtf("T = #1T K"));
  ASSERT_TRUE(rich.Load(bytes));
  EXPECT_TRUE(rich.ProcessLines(bytes, true));
  // Nothing replaced: what shows is the source as typed.
  EXPECT_EQ(Describe(rich.Display()), "T = #1T K");
  EXPECT_TRUE(rich.HasKYVVariable());
  EXPECT_EQ(ReplaceMarkers("T = #1T K").Rtf, "T = 1T K");
}

TEST_F(DiagramRichTextTest, FinalHashEndsTheText) {
  Variables();
  struct Case {
    const char* source;
    const char* rtf;
  };
  const Case cases[] = {
      {"ab#", "ab"},
      {"#1T ab#", "300 ab"},
      {"x#\\f1 ", "x"},
      {"#", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(ReplaceMarkers(c.source).Rtf, c.rtf);
  }
}

// A name is read up to 29 characters; the rest stays as text.
TEST_F(DiagramRichTextTest, LongNamesAreCut) {
  const std::string name(29, 'a');
  Var(name.c_str(), 7.0L, "");
  EXPECT_EQ(Shown("#1" + name + "bc"), "7bc");
}

TEST_F(DiagramRichTextTest, ScriptsOfTheDisplayAreFormats) {
  Variables();
  DiagramRichText rich;
  const std::vector<std::uint8_t> bytes = Bytes(Rtf("#3T_in "));
  ASSERT_TRUE(rich.Load(bytes));
  ASSERT_TRUE(rich.ProcessLines(bytes, true));
  const std::vector<ReportItem>& items = rich.Display().Paragraphs[0].Items;
  ASSERT_GE(items.size(), 2u);
  const auto& base = std::get<ReportRun>(items[0]);
  const auto& sub = std::get<ReportRun>(items[1]);
  EXPECT_EQ(base.Format.HalfPoints, 24);
  // 12 pt lowered: two thirds of the size, a third of it down.
  EXPECT_EQ(sub.Format.HalfPoints, 16);
  EXPECT_EQ(sub.Format.Offset, -8);
  // Toggled again, the script is back on the line at its size.
  ReportCharFormat f = sub.Format;
  ToggleScript(f, SubSupKind::Subscript);
  EXPECT_EQ(f.HalfPoints, 24);
  EXPECT_EQ(f.Offset, 0);
}

TEST_F(DiagramRichTextTest, RebuiltOnlyAfterAnEditOrANewSolution) {
  Variables();
  DiagramObjectRec& o = AddRichText(Rtf("T = #2T "));
  DocumentState().CalcDone = true;
  ASSERT_TRUE(CopyfromLines(o));
  EXPECT_EQ(o.Rich.Builds(), 1);
  EXPECT_EQ(Describe(o.Rich.Display()), "T = 300 [K] ");
  // Repaints with nothing new build nothing.
  EXPECT_EQ(ProcessRichTexts(0), 0);
  EXPECT_EQ(ProcessRichTexts(-1), 0);
  EXPECT_EQ(o.Rich.Builds(), 1);
  // A new solution: the flag changes and the value shows.
  VariableAt(*G().MainBlock, GetVarNo(*G().MainBlock, "T"))->Value = 310.0L;
  DocumentState().CalcDone = false;
  EXPECT_EQ(ProcessRichTexts(0), 1);
  DocumentState().CalcDone = true;
  EXPECT_EQ(ProcessRichTexts(0), 1);
  EXPECT_EQ(Describe(o.Rich.Display()), "T = 310 [K] ");
  // A solution between two repaints leaves the flag as it was; the
  // windows' refresh after it builds anyway.
  VariableAt(*G().MainBlock, GetVarNo(*G().MainBlock, "T"))->Value = 320.0L;
  EXPECT_EQ(ProcessRichTexts(0), 0);
  InvalidateRichTexts(0);
  EXPECT_EQ(ProcessRichTexts(0), 1);
  EXPECT_EQ(Describe(o.Rich.Display()), "T = 320 [K] ");
  // Another window's repaint leaves it alone.
  o.Rich.Invalidate();
  EXPECT_EQ(ProcessRichTexts(3), 0);
  // An edit of the text builds again.
  ReportDocument edited = o.Rich.Source();
  std::get<ReportRun>(edited.Paragraphs[0].Items[0]).Text = "t is #1T ";
  o.Rich.Edit(edited, o.RichText);
  EXPECT_EQ(ProcessRichTexts(0), 1);
  EXPECT_EQ(Describe(o.Rich.Display()), "t is 320 ");
  EXPECT_EQ(o.Rich.Builds(), 5);
}

TEST_F(DiagramRichTextTest, RunModeAndBackKeepTheSourceBytes) {
  Variables();
  const std::string rtf = Rtf("T = #3T_in and #2v ");
  DiagramObjectRec& o = AddRichText(rtf);
  DiagramWindowOf(0).ToolBar.Visible = true;
  HideorShowToolBar(0);  // run mode
  EXPECT_EQ(Describe(o.Rich.Display()), "T = T_{in}=20 [C] and 3 [m^{2}] ");
  HideorShowToolBar(0);  // development mode
  EXPECT_EQ(o.RichText, Bytes(rtf));
  EXPECT_EQ(Describe(o.Rich.Source()), "T = #3T_in and #2v ");
  EXPECT_TRUE(RichTextEditable(o, true));
  EXPECT_FALSE(RichTextEditable(o, false));
}

// An edited and an unedited object saved and read again: the unedited one
// keeps its bytes as they were, the edited one its new text.
TEST_F(DiagramRichTextTest, SaveKeepsUneditedBytes) {
  Variables();
  // Bytes our own writer would not write so: any rewrite shows.
  const std::string kept =
      "{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Arial;}}  \\f0\\fs20  #1T kept }";
  AddRichText(kept);
  DiagramObjectRec& edited = AddRichText(Rtf("old"));
  ReportDocument doc = edited.Rich.Source();
  std::get<ReportRun>(doc.Paragraphs[0].Items[0]).Text = "new #1T";
  edited.Rich.Edit(doc, edited.RichText);
  const std::vector<std::uint8_t> edited_bytes = edited.RichText;
  const std::string path = (temp_.path() / "Rich.KYV").string();
  ASSERT_TRUE(SaveDocument(path, /*compatible=*/false, /*auto_save=*/false));
  ResetDocument();
  ASSERT_TRUE(ReadaFile(path));
  const auto& objects = DiagramFormState().ObjectList.Objects;
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->RichText, Bytes(kept));
  EXPECT_EQ(objects[1]->RichText, edited_bytes);
  EXPECT_EQ(Describe(objects[1]->Rich.Source()), "new #1T");
}

TEST_F(DiagramRichTextTest, UnreadableSourcesAreKeptWithOneWarning) {
  struct Case {
    const char* what;
    std::string rtf;
  };
  const Case cases[] = {
      {"truncated", Rtf("#1T").substr(0, 30)},
      {"10,000 nested groups",
       "{\\rtf1 " + std::string(10000, '{') + "x" + std::string(10000, '}') +
           "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDocument();
    AddRichText(c.rtf, 0);
    const std::string path = (temp_.path() / "Bad.KYV").string();
    ASSERT_TRUE(SaveDocument(path, false, false));
    ResetDocument();
    const std::uint64_t before = WarningsAdded();
    ASSERT_TRUE(ReadaFile(path));
    EXPECT_EQ(WarningsAdded() - before, 1u);
    DiagramObjectRec& o = *DiagramFormState().ObjectList.Objects.at(0);
    EXPECT_FALSE(o.Rich.Readable());
    EXPECT_FALSE(RichTextEditable(o, true));
    EXPECT_FALSE(CopyfromLines(o));
    ASSERT_TRUE(SaveDocument(path, false, false));
    ResetDocument();
    ASSERT_TRUE(ReadaFile(path));
    EXPECT_EQ(DiagramFormState().ObjectList.Objects.at(0)->RichText,
              Bytes(c.rtf));
  }
}

// Paper, clipboard and picture files get the text as a rich-text item 5
// pixels (at the scale) inside the object, with the values in run mode; on
// the screen the control shows it and nothing is drawn.
TEST_F(DiagramRichTextTest, DrawnOutsideTheWindowAsRichText) {
  Variables();
  DocumentState().CalcDone = true;
  DiagramObjectRec& o = AddRichText(Rtf("T = #2T "));
  FixedWidthPlotTextMetrics metrics;
  struct Case {
    const char* what;
    bool printing, to_clip, to_picture, run_mode;
    Real scale;
    bool drawn;
    Rect32 box;
    const char* shown;
  };
  const Case cases[] = {
      {"screen", false, false, false, true, 1.0L, false, {}, ""},
      {"picture, run mode", false, false, true, true, 1.0L, true,
       {15, 15, 205, 55}, "T = 300 [K] "},
      {"clipboard, development", false, true, false, false, 1.0L, true,
       {15, 15, 205, 55}, "T = #2T "},
      // The inset is 5 pixels at the scale: 10 at 2.
      {"paper at 2", true, false, false, true, 2.0L, true,
       {20, 20, 200, 50}, "T = 300 [K] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectDrawTarget t;
    t.printing = c.printing;
    t.to_clip = c.to_clip;
    t.to_picture = c.to_picture;
    t.run_mode = c.run_mode;
    t.scale = c.scale;
    PlotCanvas canvas(metrics);
    if (c.scale != 1.0L) {
      o.theRect = SmallRect{10, 10, 210, 60};
    }
    DrawDiagramObject(canvas, t, o, false);
    const DisplayItem* rich = nullptr;
    for (const DisplayItem& item : canvas.Items())
      if (item.Kind == DisplayItemKind::RichText) rich = &item;
    ASSERT_EQ(rich != nullptr, c.drawn);
    if (!rich) continue;
    EXPECT_EQ(rich->Box, c.box);
    EXPECT_EQ(rich->FontPx, static_cast<int>(c.scale * 100));
    ReportDocument doc;
    ASSERT_TRUE(ReadReportRtf(
        {reinterpret_cast<const char*>(rich->Picture.data()), rich->Picture.size()},
        doc));
    EXPECT_EQ(DisplayText(doc), c.shown);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
