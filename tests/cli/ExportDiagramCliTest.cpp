// ExportDiagramCliTest.cpp - kyv-cli --export-diagram: a document saved by
// the program's own writer with the Diagram window's grid on comes out as
// diagram.svg whose grid lines stand at the grid spacing, each hot area's
// window as hotareaN.svg with its own items; a folder that does not
// exist is refused before anything is solved; text items come out with
// their lowered runs and values.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "core/style/Colours.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramObjectDialogs.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Grid colour number 2 is red.
constexpr int kRedColourNo = 2;
// A child window's navigation buttons as a document may store them.
constexpr int kHomeWidth = 75;
constexpr int kUpWidth = 90;
constexpr int kNavigationHeight = 25;

// The straight lines of an SVG file drawn in `stroke` ("#ff0000"): a
// group sets the pen, its paths hold "Mx,y Lx,y".
struct SvgLine {
  double x1, y1, x2, y2;
};
std::vector<SvgLine> StrokedLines(const std::string& svg, const char* stroke) {
  std::vector<SvgLine> lines;
  QXmlStreamReader xml(
      QString::fromUtf8(svg.data(), static_cast<qsizetype>(svg.size())));
  std::vector<bool> in_stroke{false};
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == QStringLiteral("g"))
      in_stroke.pop_back();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QStringLiteral("g")) {
      in_stroke.push_back(xml.attributes().value("stroke") ==
                          QString::fromLatin1(stroke));
      continue;
    }
    if (xml.name() != QStringLiteral("path") || !in_stroke.back()) continue;
    QString d = xml.attributes().value("d").toString();
    d.replace(QLatin1Char('M'), QLatin1Char(' '))
        .replace(QLatin1Char('L'), QLatin1Char(' '))
        .replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList n = d.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (n.size() != 4) continue;
    lines.push_back(
        {n[0].toDouble(), n[1].toDouble(), n[2].toDouble(), n[3].toDouble()});
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return lines;
}

// The texts of an SVG file with the top of each: a placing group's
// "matrix(a,b,c,d,x,y)" puts the text's top left at (x, y).
struct SvgText {
  std::string text;
  double top;
};
std::vector<SvgText> Texts(const std::string& svg) {
  std::vector<SvgText> texts;
  QXmlStreamReader xml(
      QString::fromUtf8(svg.data(), static_cast<qsizetype>(svg.size())));
  double top = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QStringLiteral("g")) {
      QString m = xml.attributes().value("transform").toString();
      if (!m.startsWith(QStringLiteral("matrix("))) continue;
      m = m.mid(7).chopped(1);
      const QStringList n = m.split(QLatin1Char(','));
      if (n.size() == 6) top = n[5].toDouble();
      continue;
    }
    if (xml.name() == QStringLiteral("text"))
      texts.push_back({xml.readElementText().toStdString(), top});
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

class ExportDiagramCliTest : public ProgramTest {
 protected:
  void SetUp() override {
#ifndef KYV_CLI_PLOTS
    GTEST_SKIP() << "kyv-cli was built without Qt: it cannot draw pictures";
#endif
    ProgramTest::SetUp();
  }

  // x = 2 with the Diagram window in development mode, its grid on at 40
  // by 30 pixels in red, an output of x and one hot area.
  fs::path GridDocument() {
    SetEquations("x = 2\n");
    DiagramWindowRec& w = DiagramFormState().Main;
    w.ToolBar.Visible = true;
    w.DrawGrid = true;
    w.DiagramGridSpacing[1] = 40;
    w.DiagramGridSpacing[2] = 30;
    w.DiagramGridColorNo = kRedColourNo;
    auto output = std::make_unique<DiagramTextRec>();
    output->TextType = DiagTextType::outputvar;
    output->VarNo = 1;  // x, the only variable
    output->theRect = RectToSmallRect({40, 40, kUnsizedItem, kUnsizedItem});
    DiagramFormState().TextList.push_back(std::move(output));
    auto area = std::make_unique<HotAreaRec>();
    area->Name = "Pump";
    area->theRect = {10, 10, 60, 40};
    area->theForm = std::make_unique<DiagramWindowRec>();
    area->theForm->DiagramWindowNo = 1;
    DiagramFormState().HotAreaList.push_back(std::move(area));
    const fs::path file = temp_.path() / "grid.KYV";
    EXPECT_TRUE(SaveCheckedDocument(file.string(), false));
    return file;
  }

  TempDir work_;
  TempDir out_;
};

TEST_F(ExportDiagramCliTest, GridLinesStandAtTheSpacing) {
  const fs::path file = GridDocument();
  const CliResult r =
      RunKyvCli({"--export-diagram=" + out_.path().string(), file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("diagram.svg: Diagram Window\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("hotarea1.svg: Pump\n"), std::string::npos) << r.err;
  const std::string svg = FileBytes(out_.path() / "diagram.svg");
  ASSERT_FALSE(svg.empty());
  EXPECT_TRUE(fs::exists(out_.path() / "hotarea1.svg"));
  std::vector<double> vertical;
  std::vector<double> horizontal;
  for (const SvgLine& l : StrokedLines(svg, "#ff0000")) {
    if (l.x1 == l.x2) vertical.push_back(l.x1);
    if (l.y1 == l.y2) horizontal.push_back(l.y1);
  }
  // The main window's client area is 600 x 350: lines every 40 up to 600,
  // every 30 up to 360, the last at or beyond the edge.
  ASSERT_EQ(vertical.size(), 15u);
  ASSERT_EQ(horizontal.size(), 12u);
  for (std::size_t i = 0; i < vertical.size(); ++i)
    EXPECT_EQ(vertical[i], 40.0 * static_cast<double>(i + 1));
  for (std::size_t i = 0; i < horizontal.size(); ++i)
    EXPECT_EQ(horizontal[i], 30.0 * static_cast<double>(i + 1));
}

// Unsigned whole number of `n` bytes at `at`, big- or little-endian.
std::uint32_t Bytes(const std::string& s, std::size_t at, int n, bool big) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(
        s[at + static_cast<std::size_t>(big ? i : n - 1 - i)]);
    v = (v << 8) | b;
  }
  return v;
}

// --plot-format png, jpg and bmp write the pictures Save Diagram writes,
// at the client size (600 x 350 for the main window, the hot area's
// window 500 x 250); formats Save Diagram has not are refused.
TEST_F(ExportDiagramCliTest, RasterFormatsWriteThroughSaveDiagramsWriter) {
  const fs::path file = GridDocument();
  struct Case {
    const char* format;
    const char* magic;
    std::size_t width_at;  // header field of the width, none for 0
    bool big_endian;
  };
  const Case cases[] = {
      {"png", "\x89PNG", 16, true},  // IHDR: width, height, 4 bytes each
      {"bmp", "BM", 18, false},      // BITMAPINFOHEADER
      {"jpg", "\xFF\xD8\xFF", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const CliResult r = RunKyvCli(
        {"--export-diagram=" + out_.path().string(),
         std::string("--plot-format=") + c.format, file.string()},
        work_.path());
    ASSERT_EQ(r.status, kSolved) << r.err;
    const std::string name = std::string("diagram.") + c.format;
    EXPECT_NE(r.err.find(name + ": Diagram Window\n"), std::string::npos)
        << r.err;
    const std::string bytes = FileBytes(out_.path() / name);
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes.substr(0, std::string_view(c.magic).size()), c.magic);
    EXPECT_TRUE(fs::exists(out_.path() / (std::string("hotarea1.") + c.format)));
    if (c.width_at == 0) continue;
    const int n = 4;
    EXPECT_EQ(Bytes(bytes, c.width_at, n, c.big_endian), 600u);
    EXPECT_EQ(Bytes(bytes, c.width_at + 4, n, c.big_endian), 350u);
  }
  const CliResult tif = RunKyvCli({"--export-diagram=" + out_.path().string(),
                                   "--plot-format=tif", file.string()},
                                  work_.path());
  EXPECT_EQ(tif.status, kFailed);
  EXPECT_NE(tif.err.find("svg, png, jpg or bmp"), std::string::npos) << tif.err;
  EXPECT_FALSE(fs::exists(out_.path() / "diagram.tif"));
}

// A plain text with a subscript and an output with its name: the lowered
// run stands below the letter before it, the value as computed.
TEST_F(ExportDiagramCliTest, TextItemsDrawnWithTheirCodesAndValues) {
  SetEquations("y = 2*3\n");
  auto text = std::make_unique<DiagramTextRec>();
  text->theText = "T_in";
  text->SizeNo = 14;
  text->theRect = RectToSmallRect({40, 40, kUnsizedItem, kUnsizedItem});
  DiagramFormState().TextList.push_back(std::move(text));
  auto output = std::make_unique<DiagramTextRec>();
  output->TextType = DiagTextType::outputvar;
  output->VarNo = 1;  // y, the only variable
  output->ShowVar = true;
  output->SizeNo = 14;
  output->theRect = RectToSmallRect({40, 100, kUnsizedItem, kUnsizedItem});
  DiagramFormState().TextList.push_back(std::move(output));
  const fs::path file = temp_.path() / "texts.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r =
      RunKyvCli({"--export-diagram=" + out_.path().string(), file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::vector<SvgText> texts = Texts(FileBytes(out_.path() / "diagram.svg"));
  const auto find = [&texts](const char* t) {
    return std::ranges::find(texts, std::string(t), &SvgText::text);
  };
  const auto letter = find("T");
  const auto lowered = find("in");
  ASSERT_NE(letter, texts.end());
  ASSERT_NE(lowered, texts.end());
  EXPECT_GT(lowered->top, letter->top);
  EXPECT_NE(find("y = 6"), texts.end());
}

// A rich text's marker "#2T " shows the solved value with its units in the
// picture, 5 pixels inside its object; a source that does not read is the
// labelled placeholder.
TEST_F(ExportDiagramCliTest, RichTextShowsItsSolvedVariable) {
  SetEquations("T = 300 [K]\n");
  const auto add = [](const std::string& rtf, SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PRTF;
    o->theRect = r;
    o->RichText.assign(rtf.begin(), rtf.end());
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  };
  add("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 T is #2T }",
      SmallRect{40, 40, 340, 100});
  add("{\\rtf1{{{", SmallRect{40, 140, 340, 200});
  DiagramFormState().Main.ToolBar.Visible = false;
  const fs::path file = temp_.path() / "rich.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r =
      RunKyvCli({"--export-diagram=" + out_.path().string(), file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string svg = FileBytes(out_.path() / "diagram.svg");
  const std::vector<SvgText> texts = Texts(svg);
  const auto shown = std::ranges::find_if(texts, [](const SvgText& t) {
    return t.text.find("T is 300 [K]") != std::string::npos;
  });
  ASSERT_NE(shown, texts.end()) << svg;
  EXPECT_NE(svg.find("Rich text"), std::string::npos);
  EXPECT_EQ(svg.find("#2T"), std::string::npos);
}

// Two hot areas saved by the program's writer, "valve" opened from
// "pump"'s window: each window's picture holds its own text items and
// none of the other's, and its navigation buttons where the window shows
// them; up a level only on the child of a child.
TEST_F(ExportDiagramCliTest, EachHotAreaWindowHasItsOwnItems) {
  SetEquations("x = 2\n");
  const char* names[] = {"pump", "valve"};
  const char* labels[] = {"inlet", "seat"};
  for (std::int32_t n = 1; n <= 2; ++n) {
    auto area = std::make_unique<HotAreaRec>();
    area->Name = names[n - 1];
    area->Enabled = true;
    area->theRect = {10 + 100 * n, 10, 60 + 100 * n, 40};
    area->theForm = std::make_unique<DiagramWindowRec>();
    area->theForm->DiagramWindowNo = n;
    area->theForm->Caption = names[n - 1];
    area->inWindowNo = n - 1;
    DiagramWindowRec& w = *area->theForm;
    w.InWindowNo = n - 1;
    w.GotoDCaption = "Home";
    w.UpaLevelCaption = "Up a Level";
    w.GotoDBtn = {0, 0, kHomeWidth, kNavigationHeight, true};  // unmoved
    w.UpaLevelBtn = {0, 0, kUpWidth, kNavigationHeight, true};
    DiagramFormState().HotAreaList.push_back(std::move(area));
    auto text = std::make_unique<DiagramTextRec>();
    text->theText = labels[n - 1];
    text->WindowNo = n;
    text->theRect = RectToSmallRect({40, 40, kUnsizedItem, kUnsizedItem});
    DiagramFormState().TextList.push_back(std::move(text));
  }
  const fs::path file = temp_.path() / "areas.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r =
      RunKyvCli({"--export-diagram=" + out_.path().string(), file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("hotarea1.svg: pump\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("hotarea2.svg: valve\n"), std::string::npos) << r.err;
  for (std::int32_t n = 1; n <= 2; ++n) {
    SCOPED_TRACE(names[n - 1]);
    const std::vector<SvgText> texts = Texts(
        FileBytes(out_.path() / ("hotarea" + std::to_string(n) + ".svg")));
    const auto has = [&texts](const char* t) {
      return std::ranges::find(texts, std::string(t), &SvgText::text) !=
             texts.end();
    };
    EXPECT_TRUE(has(labels[n - 1]));
    EXPECT_FALSE(has(labels[2 - n]));
    // Unmoved, the buttons stand at the bottom right of the 500 x 250
    // client area: home from 425 to 500, up a level to its left, both
    // 225 to 250 high, their captions centred between.
    const auto home = std::ranges::find(texts, std::string("Home"), &SvgText::text);
    ASSERT_NE(home, texts.end());
    EXPECT_GT(home->top, 225.0);
    EXPECT_LT(home->top, 250.0);
    EXPECT_EQ(has("Up a Level"), n == 2);
  }
  const std::vector<SvgText> main_texts =
      Texts(FileBytes(out_.path() / "diagram.svg"));
  EXPECT_EQ(std::ranges::find(main_texts, std::string("inlet"), &SvgText::text),
            main_texts.end());
}

TEST_F(ExportDiagramCliTest, MissingFolderIsRefusedBeforeSolving) {
  const fs::path file = temp_.path() / "small.txt";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(kSmallSystem, f);
    std::fclose(f);
  }
  const CliResult r = RunKyvCli(
      {"--export-diagram=" + (out_.path() / "none").string(), file.string()},
      work_.path());
  EXPECT_EQ(r.status, kUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--export-diagram: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("is not a folder"), std::string::npos) << r.err;
}

// A line named Arrow in its dialog: solving Arrow.X2 = 200 draws its end
// there in run mode, the stored end staying where it was drawn.
TEST_F(ExportDiagramCliTest, NamedLineEndFollowsItsVariable) {
  SetEquations("Arrow.X2 = 200\n");
  auto line = std::make_unique<DiagramObjectRec>();
  line->ObjectType = PlotObjecttype::PLine;
  line->LineNo = 1;
  line->LineColor = 0x0000FF;  // red
  line->SingleArrow = true;
  line->theRect = {50, 60, 150, 60};
  DiagramObjectRec& o = *line;
  DiagramFormState().ObjectList.Objects.push_back(std::move(line));
  ObjectDlgPlace place;
  place.screen_width = 1400;
  place.screen_height = 900;
  LineDlgModel dlg(o, place);
  dlg.Fields().names.name = "Arrow";
  ASSERT_EQ(dlg.Ok(), ObjectDlgField::None);
  DiagramFormState().Main.ToolBar.Visible = false;  // run mode
  const fs::path file = temp_.path() / "arrow.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r =
      RunKyvCli({"--export-diagram=" + out_.path().string(), file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::vector<SvgLine> lines =
      StrokedLines(FileBytes(out_.path() / "diagram.svg"), "#ff0000");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x1, 50.0);
  EXPECT_EQ(lines[0].y1, 60.0);
  EXPECT_EQ(lines[0].x2, 200.0);
  EXPECT_EQ(lines[0].y2, 60.0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
