// ReportReferencesTest.cpp - live variable references in the Report: the
// six visible forms, raised units exponents, string-variable units, the
// Symbol delta, "n/a"; the change test; the update of every reference and
// plot link; the list rebuilt when a document is opened; renumbering by
// the real purge; the caret's hint; insertion beside strike-out text.
#include "reports/ReportReferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "app/PurgeUnused.h"
#include "compiler/CompileDriver.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/VariableRec.h"
#include "core/text/StringTable.h"
#include "platform/Services.h"
#include "plots/model/PlotList.h"
#include "reports/ReportRtf.h"

namespace kyv {
namespace KYV_TEST_UID {

class ReportReferencesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SettingsState().WorkingFolder = temp_.path();
  }
  static void Compile(const std::string& equations) {
    SetEquations(equations);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber();
  }
  static std::int32_t No(const char* name) {
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }
  static VariableRec& Var(const char* name) {
    return *G().MainBlock->Variable.at(static_cast<std::size_t>(No(name) - 1));
  }
  // T = 300 K shown with 3 significant digits; P = -5 in use.
  static void TemperatureDocument() {
    Compile("T = 300\nP = -5\nA = 2\nDELTAP = 5\nS = 1\nName$ = 'steel'\n");
    // The block keeps its variables from compile to compile: every field
    // a case may change is set again.
    Var("P").Name = "P";
    Var("P").Units = "";
    Var("T").Units = "K";
    Var("A").Units = "m^2";
    Var("S").Units = "Name$";
    for (const char* name : {"T", "P", "A", "DELTAP", "S"}) {
      VariableRec& v = Var(name);
      v.InUse = 1;
      v.DisplayF = DecForm{DecStyle::Auto, 3};
    }
    Var("T").Value = 300.0L;
    Var("P").Value = -5.0L;
    Var("A").Value = 2.0L;
    Var("DELTAP").Value = 5.0L;
    Var("Name$").Value = StoreStringValue("steel");
  }
  static std::vector<ReportVarRef> Refs() {
    std::vector<ReportVarRef> out;
    for (const ReportParagraph& p : ReportState().Doc.Paragraphs)
      for (const ReportItem& item : p.Items)
        if (const auto* r = std::get_if<ReportVarRef>(&item)) out.push_back(*r);
    return out;
  }
  static std::string Visible(const ReportVarRef& ref) {
    std::string s;
    for (const ReportRun& r : ref.Visible) s += r.Text;
    return s;
  }
  static std::string Written() {
    const std::vector<std::uint8_t>& b = ReportRtfBytes();
    return std::string(b.begin(), b.end());
  }
};

TEST_F(ReportReferencesTest, SixTypesShowTheirParts) {
  TemperatureDocument();
  const char* kWant[] = {"300", "300 [K]", "T=300 [K]", " [K]", "T", "T=300"};
  for (std::int32_t type = 1; type <= 6; ++type) {
    SCOPED_TRACE(type);
    ReportState() = ReportRec{};
    ASSERT_TRUE(InsertVarRef(0, type, No("T"), /*add_blanks=*/false));
    ASSERT_EQ(Refs().size(), 1u);
    EXPECT_EQ(Visible(Refs()[0]), kWant[type - 1]);
    // The stored form other versions read: header and end hidden,
    // the whole protected.
    const std::string header = "##0" + std::to_string(type) + "_" +
                               std::to_string(No("T")) + "_";
    const std::string rtf = Written();
    EXPECT_NE(rtf.find("\\protect\\v " + header), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\protect\\v ##99"), std::string::npos) << rtf;
  }
}

TEST_F(ReportReferencesTest, UnitsExponentStringUnitsDeltaAndNotInUse) {
  TemperatureDocument();
  ASSERT_TRUE(InsertVarRef(0, 4, No("A"), false));
  ASSERT_TRUE(InsertVarRef(0, 4, No("S"), false));
  ASSERT_TRUE(InsertVarRef(0, 6, No("DELTAP"), false));
  const auto refs = Refs();
  ASSERT_EQ(refs.size(), 3u);

  // " [m2]": the "2" raised by a third of the height and smaller.
  const ReportVarRef& area = refs[2];
  EXPECT_EQ(Visible(area), " [m2]");
  ASSERT_EQ(area.Visible.size(), 3u);
  EXPECT_EQ(area.Visible[1].Text, "2");
  const std::int32_t h = area.Visible[0].Format.HalfPoints;
  EXPECT_EQ(area.Visible[1].Format.Offset, h / 3);
  EXPECT_EQ(area.Visible[1].Format.HalfPoints, h * 2 / 3);
  EXPECT_EQ(area.Visible[2].Format.Offset, 0);

  EXPECT_EQ(Visible(refs[1]), " [steel]");

  // "DELTAP=5": the Symbol font's capital delta, then "P=5".
  const ReportVarRef& delta = refs[0];
  EXPECT_EQ(Visible(delta), "DP=5");
  EXPECT_EQ(delta.Visible[0].Text, "D");
  EXPECT_EQ(delta.Visible[0].Format.Face, "Symbol");
  EXPECT_NE(delta.Visible[1].Format.Face, "Symbol");

  // Not in use: "n/a", rendered again at every update.
  ReportState() = ReportRec{};
  Var("T").InUse = 0;
  ASSERT_TRUE(InsertVarRef(0, 3, No("T"), false));
  EXPECT_EQ(Visible(Refs()[0]), "T=n/a [K]");
  for (int k = 0; k < 2; ++k) {
    ReportState().Edited = false;
    UpdateReport();
    EXPECT_EQ(Visible(Refs()[0]), "T=n/a [K]");
    EXPECT_TRUE(ReportState().Edited) << "update " << k;
  }
}

class ReportSubSup : public CoreTest {};

TEST_F(ReportSubSup, RunsStartAtMarksAndEndAtDelimiters) {
  struct Case {
    const char* name;
    const char* text;
    const char* want;  // "\x01" marks a run's start
    std::vector<std::pair<SubSupKind, std::string>> runs;
  };
  const Case kCases[] = {
      {"accent words go", "x_DOT y_bar", "x y", {}},
      {"subscript to a delimiter", "T_in=5", "T\x01in=5",
       {{SubSupKind::Subscript, "\x01in"}}},
      {"exponent in brackets", " [m^2]", " [m\x01" "2]",
       {{SubSupKind::Superscript, "\x01" "2"}}},
      {"bar starts a superscript", "x|2 ", "x\x01" "2",
       {{SubSupKind::Superscript, "\x01" "2"}}},
      {"second underscore separates", "a_b_c", "a\x01" "b,c",
       {{SubSupKind::Subscript, "\x01" "b,c"}}},
      {"caret ends a subscript and raises", "x_1^2", "x\x01" "1\x01" "2",
       {{SubSupKind::Subscript, "\x01" "1"}, {SubSupKind::Superscript, "\x01" "2"}}},
      {"bar inside a run is text", "x^a|b", "x\x01" "a|b",
       {{SubSupKind::Superscript, "\x01" "a|b"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<SubSupRun> runs;
    EXPECT_EQ(ParseSubSup(c.text, runs), c.want);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
      EXPECT_EQ(runs[k].Kind, c.runs[k].first);
      EXPECT_EQ(runs[k].Text, c.runs[k].second);
    }
  }
  // At most 20 runs are kept.
  std::string many;
  for (int k = 0; k < 25; ++k) many += "a^2 ";
  std::vector<SubSupRun> runs;
  (void)ParseSubSup(many, runs);
  EXPECT_EQ(runs.size(), 20u);
}

TEST(ReportValueChange, SmallValuesAbsoluteOthersRelative) {
  struct Case {
    const char* name;
    Real old, current;
    bool changed;
  };
  const Case kCases[] = {
      {"same -5", -5.0L, -5.0L, false},
      {"small within 1e-8", 0.005L, 0.005L + 5e-9L, false},
      {"small beyond 1e-8", 0.005L, 0.005L + 2e-8L, true},
      {"at 0.01 absolute", 0.01L - 2e-8L, 0.01L, true},
      {"large within relative", 1000.0L, 1000.0L + 5e-6L, false},
      {"large beyond relative", 1000.0L, 1000.0L + 2e-5L, true},
      {"negative beyond relative", -300.0L, -300.00001L, true},
      {"no value yet", 5.0L, -9999.0L, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ValueChanged(c.old, c.current), c.changed);
  }
}

// After one update every reference is current; a second renders only what
// changed, by what each type shows.
TEST_F(ReportReferencesTest, StalenessFollowsWhatEachTypeShows) {
  TemperatureDocument();
  struct Change {
    const char* name;
    void (*apply)(VariableRec&);
    bool stale[6];  // types 1..6
  };
  const Change kChanges[] = {
      {"nothing", [](VariableRec&) {}, {false, false, false, false, false, false}},
      {"value", [](VariableRec& v) { v.Value = -6.0L; },
       {true, true, true, false, false, true}},
      {"units", [](VariableRec& v) { v.Units = "kPa"; },
       {false, true, true, true, false, false}},
      {"name", [](VariableRec& v) { v.Name = "p"; },
       {false, false, true, false, true, true}},
  };
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    for (std::int32_t type = 1; type <= 6; ++type) {
      SCOPED_TRACE(type);
      TemperatureDocument();
      ReportState() = ReportRec{};
      ASSERT_TRUE(InsertVarRef(0, type, No("P"), false));
      UpdateReport();
      VariableRec& p = *G().MainBlock->Variable[static_cast<std::size_t>(
          No("P") - 1)];
      c.apply(p);
      const ReportVarInfo& info = ReportState().VarInfoList.at(0);
      EXPECT_EQ(VarRefChanged(type, info.VarNo, 0, 0), c.stale[type - 1]);
    }
  }
  // A changed type renders again whatever the variable did.
  TemperatureDocument();
  ReportState() = ReportRec{};
  ASSERT_TRUE(InsertVarRef(0, 1, No("P"), false));
  UpdateReport();
  EXPECT_FALSE(VarRefChanged(1, No("P"), 0, 0));
  EXPECT_TRUE(VarRefChanged(2, No("P"), 0, 0));
}

// The bounds of 2000 references and 10 links left the later ones stale:
// every reference and every link is refreshed.
TEST_F(ReportReferencesTest, UpdateRefreshesEveryReferenceAndLink) {
  TemperatureDocument();
  ReportDocument& doc = ReportState().Doc;
  for (int k = 0; k < 2100; ++k)
    doc.Paragraphs[0].Items.emplace_back(ReportVarRef{1, No("T"), {}, {}});
  for (int k = 0; k < 12; ++k) {
    doc.Paragraphs.emplace_back();
    doc.Paragraphs.back().Items.emplace_back(
        ReportPlotLink{"Plot " + std::to_string(k + 1), {}, std::nullopt});
  }
  CreateVarInfoList();
  std::vector<std::string> asked;
  ReportPlotPictureHook() = [&asked](std::string_view caption) {
    asked.emplace_back(caption);
    ReportPicture pict;
    pict.Bytes = {1, 2, 3};
    return std::optional(pict);
  };
  UpdateReport();
  ReportPlotPictureHook() = nullptr;
  for (const ReportVarRef& ref : Refs()) ASSERT_EQ(Visible(ref), "300");
  ASSERT_EQ(asked.size(), 12u);
  EXPECT_EQ(asked.back(), "Plot 12");
  const auto& last = std::get<ReportPlotLink>(doc.Paragraphs.back().Items[0]);
  ASSERT_TRUE(last.Picture);
  EXPECT_EQ(last.Picture->Bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

// A plot that no longer exists leaves its link without a picture; without
// a Plot window (kyv-cli) links keep theirs.
TEST_F(ReportReferencesTest, LinkOfAGonePlotLosesItsPicture) {
  TemperatureDocument();
  ReportPicture old;
  old.Bytes = {9};
  ReportState().Doc.Paragraphs[0].Items.emplace_back(
      ReportPlotLink{"Gone", {}, old});
  UpdateReport();
  auto& link = std::get<ReportPlotLink>(ReportState().Doc.Paragraphs[0].Items[0]);
  EXPECT_TRUE(link.Picture);
  ReportPlotPictureHook() = [](std::string_view) {
    return std::optional<ReportPicture>();
  };
  UpdateReport();
  ReportPlotPictureHook() = nullptr;
  EXPECT_FALSE(link.Picture);
}

TEST_F(ReportReferencesTest, BadHeadersAreSkippedByTheList) {
  TemperatureDocument();
  const std::int32_t count = G().MainBlock->NVars;
  const std::string rtf =
      "{\\rtf1\\ansi \\v ##01_0_\\v0 a\\v ##99\\v0 "
      "\\v ##01_x_\\v0 b\\v ##99\\v0 "
      "\\v ##01_" + std::to_string(count + 1) + "_\\v0 c\\v ##99\\v0 "
      "\\v ##01_" + std::to_string(No("T")) + "_\\v0 d\\v ##99\\v0 }";
  LoadReportRtf({rtf.begin(), rtf.end()});
  CreateVarInfoList();
  ASSERT_EQ(ReportState().VarInfoList.size(), 1u);
  EXPECT_EQ(ReportState().VarInfoList[0].VarNo, No("T"));
  EXPECT_EQ(ReportState().VarInfoList[0].Name, "T");
}

// Opened, the document's references are live: an update shows the current
// value in place of the stored text without any edit of the Report.
TEST_F(ReportReferencesTest, OpeningADocumentMakesItsReferencesLive) {
  TemperatureDocument();
  const std::string rtf = "{\\rtf1\\ansi \\protect\\v ##02_" +
                          std::to_string(No("T")) +
                          "_\\v0 111 [K]\\v ##99\\protect0\\v0 \\par\r\n}";
  LoadReportRtf({rtf.begin(), rtf.end()});
  const std::string path = (temp_.path() / "Live.KYV").string();
  ASSERT_TRUE(SaveDocument(path, /*compatible=*/false, /*auto_save=*/false));
  ResetDocument();
  ASSERT_TRUE(ReportState().VarInfoList.empty());
  ASSERT_TRUE(ReadaFile(path));
  EXPECT_EQ(std::string(ReportState().Rtf.begin(), ReportState().Rtf.end()),
            rtf);
  ASSERT_EQ(ReportState().VarInfoList.size(), 1u);
  ASSERT_EQ(Refs().size(), 1u);
  EXPECT_EQ(Visible(Refs()[0]), "111 [K]");
  UpdateReport();
  EXPECT_EQ(Visible(Refs()[0]), "300 [K]");
}

// Variables 2-6 lose their equations; the Report alone keeps T, number 12,
// which the purge makes 7.
TEST_F(ReportReferencesTest, PurgeRenumbersTheHeader) {
  std::string before;
  for (int k = 1; k <= 11; ++k)
    before += "a" + std::to_string(k) + " = " + std::to_string(k) + "\n";
  Compile(before + "T = 300\n");
  ASSERT_EQ(No("T"), 12);
  ASSERT_TRUE(InsertVarRef(0, 3, 12, true));
  std::string after = "a1 = 1\n";
  for (int k = 7; k <= 11; ++k)
    after += "a" + std::to_string(k) + " = " + std::to_string(k) + "\n";
  Compile(after);
  services().answers = {kResultYes};
  ASSERT_TRUE(PurgeUnusedClick());
  EXPECT_EQ(No("T"), 7);
  ASSERT_EQ(Refs().size(), 1u);
  EXPECT_EQ(Refs()[0].VarNo, 7);
  EXPECT_EQ(ReportState().VarInfoList.at(0).VarNo, 7);
  EXPECT_NE(Written().find("##03_7_"), std::string::npos) << Written();
  EXPECT_EQ(Written().find("##03_12_"), std::string::npos);
}

TEST_F(ReportReferencesTest, HintNamesTheVariableUnderTheCaret) {
  TemperatureDocument();
  ReportRun text{"ab", {}};
  ReportState().Doc.Paragraphs[0].Items.emplace_back(text);
  ASSERT_TRUE(InsertVarRef(2, 2, No("T"), true));
  UpdateReport();
  EXPECT_EQ(VarRefHint(0), "");
  EXPECT_EQ(VarRefHint(3), " T = 300 [K]");
  Var("T").InUse = 0;
  EXPECT_EQ(VarRefHint(2), " T = n/a [K]");
  EXPECT_EQ(ReportState().VarInfoList[0].InUse, 0);
}

// Strike-out pasted from a word processor stays strike-out when a
// reference goes in beside it, and is never taken for hidden text.
TEST_F(ReportReferencesTest, StrikeOutSurvivesAnInsertion) {
  TemperatureDocument();
  const std::string rtf = "{\\rtf1\\ansi keep \\strike struck\\strike0  end}";
  LoadReportRtf({rtf.begin(), rtf.end()});
  ASSERT_TRUE(InsertVarRef(5, 1, No("T"), true));  // before "struck"
  ReportDocument back;
  ASSERT_TRUE(ReadReportRtf(Written(), back));
  std::string struck;
  std::string hidden;
  for (const ReportItem& item : back.Paragraphs[0].Items) {
    const auto* run = std::get_if<ReportRun>(&item);
    if (run && run->Format.Strike) struck += run->Text;
    if (run && run->Format.Hidden) hidden += run->Text;
  }
  EXPECT_EQ(struck, "struck");
  EXPECT_EQ(hidden, "");
  EXPECT_EQ(back, ReportState().Doc);
}

// The Insert Variable list offers the variables of the equations as they
// are now, not the names earlier equations left in the block.
TEST_F(ReportReferencesTest, InsertableVariablesAreThoseInUse) {
  Compile("L = 2\nW = 3\nArea = L*W\n");
  Compile("a = 7\nb = a + 1\n");
  std::vector<std::string> names;
  for (const std::int32_t n : InsertableVariables())
    names.push_back(G().MainBlock->Variable.at(static_cast<std::size_t>(n - 1))
                        ->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
