// ExportPlotsCliTest.cpp - kyv-cli --export-plots: a document with an X-Y
// plot, saved by the program's own writer, comes out as an SVG picture
// whose labels and curve stand where the plot's drawing puts them, with
// its texts' runs, its objects and the placeholder of an old picture; a file
// without plots writes nothing; a folder that does not exist is refused
// before anything is solved. The other picture formats: a PNG of the size
// its resolution code gives, a PDF of one page, an unknown format refused,
// and a picture that cannot be written leaving nothing behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "FixedWidthFontMetrics.h"
#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "SvgGroups.h"
#include "app/DocumentCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/text/ScreenFontMetrics.h"
#include "plots/Plot3DFixture.h"
#include "plots/dialogs/PlotSetupModel.h"
#include "plots/model/Plot3DPanel.h"
#include "plots/model/PlotList.h"
#include "plots/propplot/PropPlotOk.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/xyz/XYZRecordWriter.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class ExportPlotsCliTest : public ProgramTest {
 protected:
  void SetUp() override {
#ifndef KYV_CLI_PLOTS
    GTEST_SKIP() << "kyv-cli was built without Qt: it cannot draw plots";
#endif
    ProgramTest::SetUp();
  }

  // A document of x = 2 with one X-Y plot of y = x^2 / 10 from 0 to 10,
  // labelled in whole numbers, the curve red.
  fs::path PlotDocument() {
    SetEquations("x = 2\n");
    MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = 1;
    line->YScale = 1;
    line->TableNo = kParametricKind;
    line->MinV = {0, 0, 0};
    line->MaxV = {0, 10, 10};
    line->Style = {0, 1, 1};
    line->LineNo = 1;
    line->ColorNo = 2;
    line->SymbolShowEvery = 1;
    for (int i = 0; i <= 10; ++i) {
      line->XYData[1].push_back(i);
      line->XYData[2].push_back(i * i / 10.0L);
    }
    line->NPts = 11;
    plot.PlotInfoList.push_back(std::move(line));
    PlotFormState().PlotTabs[0] = plot.UserCaption = "Squares";
    const fs::path file = temp_.path() / "squares.KYV";
    EXPECT_TRUE(SaveCheckedDocument(file.string(), false));
    return file;
  }

  TempDir work_;
  TempDir out_;
};

// The text elements of an SVG file.
std::vector<std::string> SvgTexts(const std::string& svg) {
  std::vector<std::string> texts;
  const std::regex text(R"(<text[^>]*>\s*([^<]*?)\s*</text>)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text);
       it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1]);
  return texts;
}

// A text element of an SVG file at the place its group moves it to.
struct SvgText {
  std::string text;
  double x = 0;
  double y = 0;
};
std::vector<SvgText> SvgTextsAt(const std::string& svg) {
  std::vector<SvgText> texts;
  const std::regex text(
      R"re(transform="matrix\(1,0,0,1,(-?[0-9.]+),(-?[0-9.]+)\)"[^<]*>)re"
      R"re(\s*<text[^>]*>\s*([^<]*?)\s*</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text);
       it != std::sregex_iterator(); ++it)
    texts.push_back({(*it)[3], std::stod((*it)[1]), std::stod((*it)[2])});
  return texts;
}

// The points of the first path stroked in `colour` ("#ff0000"): a group
// sets the pen, its path holds the points.
std::vector<Point32> SvgPathPoints(const std::string& svg,
                                   const std::string& colour) {
  const std::regex path("stroke=\"" + colour +
                        "\"[^<]*>\\s*<path[^>]*d=\"([^\"]*)\"");
  std::smatch m;
  std::vector<Point32> points;
  if (!std::regex_search(svg, m, path)) return points;
  const std::string d = m[1];
  const std::regex number_pair(R"((-?[0-9.]+)[ ,](-?[0-9.]+))");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), number_pair);
       it != std::sregex_iterator(); ++it)
    points.push_back({static_cast<std::int32_t>(std::stod((*it)[1])),
                      static_cast<std::int32_t>(std::stod((*it)[2]))});
  return points;
}

TEST_F(ExportPlotsCliTest, PlotOfADocumentAsSvg) {
  const fs::path file = PlotDocument();
  // Where the plot's own drawing puts the curve.
  MultiplePlotRec& plot = *PlotFormState().PlotList.at(0);
  const FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  PlotDrawWindow window;
  (void)DisplayPlot(plot, canvas, out, window);
  std::vector<Point32> curve;
  for (const DisplayItem& item : canvas.Items())
    if (item.Kind == DisplayItemKind::Polyline && item.Points.size() == 11)
      curve = item.Points;
  ASSERT_EQ(curve.size(), 11u);

  const CliResult r = RunKyvCli(
      {"--export-plots=" + out_.path().string(), file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("plot1.svg: Squares\n"), std::string::npos) << r.err;
  const std::string svg = FileBytes(out_.path() / "plot1.svg");
  ASSERT_FALSE(svg.empty());
  const std::vector<std::string> texts = SvgTexts(svg);
  for (const char* label : {"0", "2", "4", "6", "8", "10"})
    EXPECT_GE(std::count(texts.begin(), texts.end(), label), 2) << label;
  EXPECT_EQ(SvgPathPoints(svg, "#ff0000"), curve);
  // Only the picture is left in the folder: no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()),
                          fs::directory_iterator()),
            1);
}

// The paths of an SVG file drawn through exactly `points` points.
std::size_t SvgPathsOf(const std::string& svg, std::size_t points) {
  const std::regex path("<path[^>]*d=\"([^\"]*)\"");
  const std::regex number_pair(R"((-?[0-9.]+)[ ,](-?[0-9.]+))");
  std::size_t found = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path);
       it != std::sregex_iterator(); ++it) {
    const std::string d = (*it)[1];
    const auto pairs = std::distance(
        std::sregex_iterator(d.begin(), d.end(), number_pair),
        std::sregex_iterator());
    if (static_cast<std::size_t>(pairs) == points) ++found;
  }
  return found;
}

// A plot made by the set-up dialog's OK: T against P and Q of a Lookup
// table, saved and exported, shows both curves and its axis titles.
// A logarithmic x axis from 1e3 to 1e8 labelled in the power form, with a
// point at x = 0: the picture labels every decade "10" with its exponent
// and no "1.000" before it (1e6 and 1e8 went unlabelled, 1e7 read
// "1.000" "10" "7"), and the curve starts at 1e3, not at the left edge.
TEST_F(ExportPlotsCliTest, LogAxisLabelsInThePicture) {
  SetEquations("x = 2\n");
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotNo = 1;
  line->XScale = 1;
  line->YScale = 1;
  line->TableNo = kParametricKind;
  line->MinV = {0, 1e3L, 0};
  line->MaxV = {0, 1e8L, 10};
  line->LogLinear = {0, 1, 0};
  line->Style = {0, 0, 1};
  line->PlotDigits = {0, 3, 0};
  line->LineNo = 1;
  line->ColorNo = 2;
  line->SymbolShowEvery = 1;
  line->XYData[1] = {0, 1e3L, 1e5L, 1e8L};
  line->XYData[2] = {5, 1, 5, 9};
  line->NPts = 4;
  plot.PlotInfoList.push_back(std::move(line));
  PlotFormState().PlotTabs[0] = plot.UserCaption = "Decades";
  const fs::path file = temp_.path() / "decades.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  const CliResult r = RunKyvCli(
      {"--export-plots=" + out_.path().string(), file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string svg = FileBytes(out_.path() / "plot1.svg");
  ASSERT_FALSE(svg.empty());
  const std::vector<std::string> texts = SvgTexts(svg);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "1.000"), 0);
  for (const char* exponent : {"3", "4", "5", "6", "7", "8"}) {
    bool found = false;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
      found = found || (texts[i] == "10" && texts[i + 1] == exponent);
    EXPECT_TRUE(found) << "10^" << exponent;
  }
  const std::vector<Point32> curve = SvgPathPoints(svg, "#ff0000");
  ASSERT_EQ(curve.size(), 3u);  // x = 0 has no place on the axis
  EXPECT_EQ(curve.front().X, plot.H0);
}

TEST_F(ExportPlotsCliTest, PlotFromTheSetupDialogAsSvg) {
  class Font : public ScreenFontMetrics {
   public:
    int AvgCharWidth() const override { return 8; }
    int LineHeight() const override { return 16; }
  };
  SetEquations("x = 2\n");
  Globals& g = G();
  auto& window = TableForms()[kLookupKind];
  window = std::make_unique<TableFormRec>();
  window->TN = kLookupKind;
  window->MultipleTableID() = 1;
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = 1;
  table->Name = "Lookup 1";
  table->NR = 7;
  table->NC = 3;
  const char* names[] = {"Temp", "Pres", "Quality"};
  for (int c = 0; c < 3; ++c) {
    auto link = std::make_unique<TDataLink>();
    link->Column = c + 1;
    link->Title = names[c];
    link->LForm = {DecStyle::FixedDecimal, 3};
    for (int r = 1; r <= 7; ++r)
      link->Data.push_back(c == 0 ? r : c == 1 ? 3.0L * r : 20.0L - r);
    link->Data.push_back(kNoValue);
    link->TableConst.assign(8, false);
    table->Links.push_back(std::move(link));
  }
  g.TableLists[kLookupKind].push_back(std::move(table));
  g.TableNR[kLookupKind] = 7;
  g.TableNC[kLookupKind] = 3;
  PlotSetupModel m(PlotFormState());
  m.SetMode(PlotSetupMode::XY);
  m.FormActivate();
  ASSERT_EQ(m.TN, kLookupKind);
  m.ChooseX(0, false);
  m.SelectY(1, true, false);
  m.SelectY(2, true, false);
  const Font font;
  const FixedWidthPlotTextMetrics text;
  ASSERT_TRUE(m.OKBtnClick({font, text, nullptr}));
  ASSERT_EQ(PlotFormState().PlotList.at(0)->PlotInfoList.size(), 2u);
  // The lines keep their points: the table need not be saved with them.
  window.reset();
  g.TableLists[kLookupKind].clear();
  const fs::path file = temp_.path() / "setup.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  const CliResult r = RunKyvCli(
      {"--export-plots=" + out_.path().string(), file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string svg = FileBytes(out_.path() / "plot1.svg");
  ASSERT_FALSE(svg.empty());
  const std::vector<std::string> texts = SvgTexts(svg);
  const auto has = [&texts](const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  EXPECT_TRUE(has("Temp")) << svg;
  EXPECT_TRUE(has("Pres,  Quality") || has("Pres,&#160; Quality") ||
              has("Pres, &#160;Quality"))
      << svg;
  EXPECT_EQ(SvgPathsOf(svg, 7), 2u);
}

// Every path of an SVG file as its points.
std::vector<std::vector<Point32>> SvgPaths(const std::string& svg) {
  const std::regex path("<path[^>]*d=\"([^\"]*)\"");
  const std::regex number_pair(R"((-?[0-9.]+)[ ,](-?[0-9.]+))");
  std::vector<std::vector<Point32>> paths;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path);
       it != std::sregex_iterator(); ++it) {
    const std::string d = (*it)[1];
    std::vector<Point32> points;
    for (auto p = std::sregex_iterator(d.begin(), d.end(), number_pair);
         p != std::sregex_iterator(); ++p)
      points.push_back({static_cast<std::int32_t>(std::stod((*p)[1])),
                        static_cast<std::int32_t>(std::stod((*p)[2]))});
    paths.push_back(std::move(points));
  }
  return paths;
}

// Water's T-s chart as the Property Plot dialog's OK makes it, saved and
// exported: the axis titles, the caption's substance and the saturation
// lines where the plot's own drawing puts them.
TEST_F(ExportPlotsCliTest, PropertyPlotAsSvg) {
  SetEquations("x = 2\n");
  const FixedWidthFontMetrics font(8, 16);
  const FixedWidthPlotTextMetrics text;
  PropertyPlotModel d;
  d.PlotAction = [&](PropertyPlotModel& m) {
    return BuildPropertyPlot(m, PropPlotOkContext{font, text});
  };
  d.FormActivate();
  std::int32_t water = -1;
  for (std::size_t i = 0; i < d.Substances.size(); ++i)
    if (d.Substances[i].Text == "Water") water = static_cast<std::int32_t>(i);
  ASSERT_GE(water, 0);
  d.SelectSubstance(water);
  d.ChartClick(PropertyPlotType::TS);
  ASSERT_TRUE(d.OKBtnClick());
  MultiplePlotRec& plot = *PlotFormState().PlotList.at(0);
  ASSERT_EQ(plot.PlotInfoList.at(0)->TableNo, -11);
  // Where the plot's own drawing puts the saturated liquid and vapour.
  PlotCanvas canvas(text);
  PlotOutputContext out;
  PlotDrawWindow window;
  (void)DisplayPlot(plot, canvas, out, window);
  std::vector<std::vector<Point32>> drawn;
  for (const DisplayItem& item : canvas.Items())
    if (item.Kind == DisplayItemKind::Polyline && item.Points.size() > 4)
      drawn.push_back(item.Points);
  // The two saturated lines come first, a point per state.
  ASSERT_GE(drawn.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k)
    ASSERT_EQ(drawn[k].size(),
              static_cast<std::size_t>(plot.PlotInfoList[k]->NPts));
  const fs::path file = temp_.path() / "water-ts.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  const CliResult r = RunKyvCli(
      {"--export-plots=" + out_.path().string(), file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("plot1.svg: T-s: Water\n"), std::string::npos) << r.err;
  const std::string svg = FileBytes(out_.path() / "plot1.svg");
  ASSERT_FALSE(svg.empty());
  const std::vector<std::string> texts = SvgTexts(svg);
  for (const char* t : {"s [kJ/kg-K]", "T [\xC2\xB0" "C]", "Water"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  const auto paths = SvgPaths(svg);
  for (std::size_t k = 0; k < 2; ++k)
    EXPECT_NE(std::find(paths.begin(), paths.end(), drawn[k]), paths.end())
        << "saturation line " << k;
}

// A plot with its texts and objects: a legend of the red curve, the axis
// title "T_in", a blue box, a green polyline and an old metafile picture.
TEST_F(ExportPlotsCliTest, TextsAndObjectsAsSvg) {
  (void)PlotDocument();
  MultiplePlotRec& plot = *PlotFormState().PlotList.at(0);
  const auto text = [&plot](const std::string& s, std::int16_t left,
                            std::int16_t top, std::int32_t legend) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = s;
    t->SizeNo = 16;
    t->LegendPlotNo = legend;
    SetSmallRect(t->theRect, left, top, 999, 999);
    plot.PlotTextList.push_back(std::move(t));
  };
  text("squares", 400, 80, 1);
  text("T_in", 300, 500, 0);
  const auto object = [&plot](PlotObjecttype type, Rect32 r,
                              std::int32_t colour) -> PlotObjectRec& {
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = type;
    o->theRect = RectToSmallRect(r);
    o->LineNo = 1;
    o->LineColor = colour;
    plot.PlotObjectList.push_back(std::move(o));
    return *plot.PlotObjectList.back();
  };
  object(PlotObjecttype::PBox, {120, 300, 200, 340}, 0xFF0000);
  PlotObjectRec& poly =
      object(PlotObjecttype::PPolyLine, {300, 300, 380, 340}, 0x008000);
  poly.SingleArrow = true;
  poly.Pts = {{300, 300}, {340, 340}, {380, 300}};
  poly.NPts = 3;
  PlotObjectRec& meta =
      object(PlotObjecttype::PMeta, {420, 300, 500, 340}, 0);
  meta.aMeta.assign(88, 0);
  meta.aMeta[0] = 1;
  meta.aMeta[40] = ' ';
  meta.aMeta[41] = 'E';
  meta.aMeta[42] = 'M';
  meta.aMeta[43] = 'F';
  meta.aMetaWidth = 80;
  meta.aMetaHeight = 40;
  const fs::path file = temp_.path() / "objects.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  const CliResult r = RunKyvCli(
      {"--export-plots=" + out_.path().string(), file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string svg = FileBytes(out_.path() / "plot1.svg");
  const std::vector<SvgText> texts = SvgTextsAt(svg);
  const auto find = [&texts](const std::string& s) -> const SvgText* {
    for (const SvgText& t : texts)
      if (t.text == s) return &t;
    return nullptr;
  };
  const SvgText* t = find("T");
  const SvgText* in = find("in");
  ASSERT_NE(t, nullptr) << svg;
  ASSERT_NE(in, nullptr) << svg;
  EXPECT_GT(in->y, t->y);
  EXPECT_GT(in->x, t->x);
  EXPECT_NE(find("squares"), nullptr);
  EXPECT_NE(find("Picture (old format)"), nullptr);
  EXPECT_FALSE(SvgPathPoints(svg, "#0000ff").empty()) << "the box";
  EXPECT_EQ(SvgPathPoints(svg, "#008000"),
            (std::vector<Point32>{{300, 300}, {340, 340}, {380, 300}}));
  // The placeholder's light grey box.
  EXPECT_NE(svg.find("fill=\"#e0e0e0\""), std::string::npos);
}

// Paths of an SVG file grouped by the fill their group sets: "none" for
// strokes.
std::map<std::string, int> SvgPathsByFill(const std::string& svg) {
  std::map<std::string, int> paths;
  ForEachSvgGroup(svg, [&paths](const std::string& fill, std::string_view body) {
    for (std::size_t p = body.find("<path"); p != std::string_view::npos;
         p = body.find("<path", p + 1))
      ++paths[fill];
  });
  return paths;
}

// A banded plot of z = x + y on a 6 x 4 grid built here, levels 0 to 10 by
// 2 with its legend, and a polar plot of 12 radial lines in degrees.
TEST_F(ExportPlotsCliTest, BandedAndPolarPlotsAsSvg) {
  SetEquations("x = 2\n");
  MultiplePlotRec& bands = *AppendNewPlot(PlotFormState());
  bands.PlotWInfo.BandedLegend = true;
  auto band = std::make_unique<PlotInfoRec>();
  band->PlotNo = 1;
  band->XScale = 1;
  band->YScale = 1;
  band->PlotType = PlotTypeInd::BandedPlot;
  band->MinV = {0, 0, 0};
  band->MaxV = {0, 6, 4};
  band->Style = {0, 1, 1};
  band->LineNo = 1;
  // Elements from 1: X 1 cells, 2..3 x range, 4.. Z(i, j) at 4 + 5i + j;
  // Y 1 cells, 2..3 y range, 4..6 levels, 7 rainbow, 12 arrows hidden,
  // 14..16 arrow length, head, bands under arrows.
  std::vector<Real> X = {6, 0, 6};
  for (int i = 0; i <= 6; ++i)
    for (int j = 0; j <= 4; ++j) X.push_back(i + j);
  std::vector<Real> Y(X.size(), 0);
  Y[0] = 4;
  Y[2] = 4;
  Y[3] = 0;
  Y[4] = 10;
  Y[5] = 2;
  Y[6] = 1;
  Y[11] = -5;
  Y[12] = 10;
  Y[13] = 60;
  Y[14] = 3;
  Y[15] = 1;
  band->NPts = static_cast<std::int32_t>(X.size());
  band->XYData[1] = X;
  band->XYData[2] = Y;
  bands.PlotInfoList.push_back(std::move(band));
  PlotFormState().PlotTabs[0] = "Bands";

  MultiplePlotRec& polar = *AppendNewPlot(PlotFormState());
  auto circle = std::make_unique<PlotInfoRec>();
  circle->PlotNo = 1;
  circle->XScale = 1;
  circle->YScale = 1;
  circle->PlotType = PlotTypeInd::PolarPlot;
  circle->MinV = {0, 0, 0};
  circle->MaxV = {0, 360, 2};
  circle->MajorTicks = {0, 12, 4};
  circle->GridLines = {false, true, true};
  circle->Style = {0, 1, 1};
  circle->LineNo = 1;
  circle->ColorNo = 2;
  for (int d = 0; d <= 360; d += 30) {
    circle->XYData[1].push_back(d);
    circle->XYData[2].push_back(1);
  }
  circle->NPts = 13;
  polar.PlotInfoList.push_back(std::move(circle));
  PlotFormState().PlotTabs[1] = "Polar";
  const fs::path file = temp_.path() / "xyz.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  // The band polygons and legend boxes the drawing makes: every filled
  // shape that is not the white plot area.
  const FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  PlotDrawWindow window;
  (void)DisplayPlot(*PlotFormState().PlotList.at(0), canvas, out, window);
  int filled = 0;
  RGBColour brush{255, 255, 255};
  for (const DisplayItem& item : canvas.Items()) {
    if (item.Kind == DisplayItemKind::Brush) brush = item.Colour;
    if (item.Kind == DisplayItemKind::Polygon &&
        !(brush == RGBColour{255, 255, 255}))
      ++filled;
  }
  ASSERT_GT(filled, 7);

  const CliResult r = RunKyvCli(
      {"--export-plots=" + out_.path().string(), file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string band_svg = FileBytes(out_.path() / "plot1.svg");
  int band_paths = 0;
  for (const auto& [fill, n] : SvgPathsByFill(band_svg))
    if (fill != "none" && fill != "#ffffff") band_paths += n;
  EXPECT_EQ(band_paths, filled);
  const std::vector<std::string> band_texts = SvgTexts(band_svg);
  for (const char* label : {"10", "8", "6", "4", "2", "0"})
    EXPECT_NE(std::find(band_texts.begin(), band_texts.end(), label),
              band_texts.end())
        << label;

  const std::string polar_svg = FileBytes(out_.path() / "plot2.svg");
  const std::vector<std::string> polar_texts = SvgTexts(polar_svg);
  for (int d = 0; d < 360; d += 30) {
    const std::string label = std::to_string(d) + "\u00b0";
    EXPECT_NE(std::find(polar_texts.begin(), polar_texts.end(), label),
              polar_texts.end())
        << label;
  }
  // The outer and three inner circles are curves.
  int curves = 0;
  const std::regex path(R"(<path[^>]*d="[^"]*C[^"]*")");
  for (auto it = std::sregex_iterator(polar_svg.begin(), polar_svg.end(), path);
       it != std::sregex_iterator(); ++it)
    ++curves;
  EXPECT_GE(curves, 4);
}

// A document without plots writes nothing and says so; the solution is
// still printed and the status is the calculation's.
TEST_F(ExportPlotsCliTest, NoPlotsNothingWritten) {
  const fs::path eqns = temp_.path() / "eqns.txt";
  WriteBytes(eqns, kSmallSystem);
  const CliResult r = RunKyvCli(
      {"--export-plots=" + out_.path().string(), eqns.string()}, work_.path());
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, kSmallSolution);
  EXPECT_NE(r.err.find("no plots"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(out_.path()));
}

// A folder that does not exist, or a file in its place, is bad usage,
// refused before anything is solved.
TEST_F(ExportPlotsCliTest, FolderMustExist) {
  const fs::path eqns = temp_.path() / "eqns.txt";
  WriteBytes(eqns, kSmallSystem);
  for (const fs::path& dir : {out_.path() / "missing", eqns}) {
    SCOPED_TRACE(dir.string());
    const CliResult r = RunKyvCli(
        {"--export-plots=" + dir.string(), eqns.string()}, work_.path());
    EXPECT_EQ(r.status, kUsage) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("--export-plots"), std::string::npos) << r.err;
  }
}

// The width and height of a PNG file from its header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  const auto be32 = [&png](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
      v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

// The width and height of a JPEG file from its start-of-frame segment.
std::pair<std::uint32_t, std::uint32_t> JpegSize(const std::string& jpg) {
  if (jpg.size() < 4 || jpg.compare(0, 2, "\xff\xd8") != 0) return {0, 0};
  const auto at = [&jpg](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(jpg[i]));
  };
  for (std::size_t i = 2; i + 9 < jpg.size();) {
    if (at(i) != 0xff) return {0, 0};
    const std::uint32_t marker = at(i + 1);
    if (marker >= 0xc0 && marker <= 0xc2)
      return {at(i + 7) << 8 | at(i + 8), at(i + 5) << 8 | at(i + 6)};
    i += 2 + (at(i + 2) << 8 | at(i + 3));
  }
  return {0, 0};
}

// A macro's SAVEPLOT of the document it opened writes the tab as JPEG at
// the plot's own size: its frame with 40 pixels round it at 300 / 96.
TEST_F(ExportPlotsCliTest, MacroSavesAPlotAsJpeg) {
  const fs::path file = PlotDocument();
  const SmallRect frame = PlotFormState().PlotList.at(0)->PlotWInfo.PlotClipRect;
  const fs::path macro = temp_.path() / "pic.emf";
  std::ofstream(macro, std::ios::binary)
      << "OPEN '" << file.string() << "'\r\nSolve\r\n"
      << "SAVEPLOT 'Squares' sq.jpg\r\n";
  const CliResult r = RunKyvCli({macro.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const auto [w, h] = JpegSize(FileBytes(temp_.path() / "sq.jpg"));
  EXPECT_EQ(w, std::nearbyint((frame.Right - frame.Left + 80) * 3.125));
  EXPECT_EQ(h, std::nearbyint((frame.Bottom - frame.Top + 80) * 3.125));
}

TEST_F(ExportPlotsCliTest, OtherFormatsThroughThePictureWriters) {
  const fs::path file = PlotDocument();
  CliResult r = RunKyvCli({"--export-plots=" + out_.path().string(),
                           "--plot-format=png", "--plot-res=2",
                           file.string()},
                          work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("plot1.png: Squares\n"), std::string::npos) << r.err;
  // The plot's frame with 40 pixels round it for its scales, at 300 / 96
  // (code 2).
  const SmallRect frame = PlotFormState().PlotList.at(0)->PlotWInfo.PlotClipRect;
  const auto [w, h] = PngSize(FileBytes(out_.path() / "plot1.png"));
  EXPECT_EQ(w, std::nearbyint((frame.Right - frame.Left + 80) * 3.125));
  EXPECT_EQ(h, std::nearbyint((frame.Bottom - frame.Top + 80) * 3.125));

  // Twice as wide with --plot-width: the height in proportion.
  r = RunKyvCli({"--export-plots=" + out_.path().string(),
                 "--plot-format=png", "--plot-width=" + std::to_string(2 * w),
                 file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const auto [w2, h2] = PngSize(FileBytes(out_.path() / "plot1.png"));
  EXPECT_EQ(w2, 2 * w);
  EXPECT_NEAR(static_cast<double>(h2), 2.0 * h, 2.0);

  r = RunKyvCli({"--export-plots=" + out_.path().string(),
                 "--plot-format=pdf", file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string pdf = FileBytes(out_.path() / "plot1.pdf");
  EXPECT_EQ(pdf.substr(0, 4), "%PDF");
  const std::regex page(R"(/Type\s*/Page[^s])");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page),
                          std::sregex_iterator()),
            1);
}

TEST_F(ExportPlotsCliTest, UnknownFormatAndUnwritablePicture) {
  const fs::path file = PlotDocument();
  for (const char* bad : {"--plot-format=emf", "--plot-res=x",
                          "--plot-width=0"}) {
    SCOPED_TRACE(bad);
    const CliResult r = RunKyvCli(
        {"--export-plots=" + out_.path().string(), bad, file.string()},
        work_.path());
    EXPECT_EQ(r.status, kUsage) << r.err;
    EXPECT_TRUE(fs::is_empty(out_.path()));
  }
  // A folder where the picture goes cannot be replaced by it; a folder
  // without write permission refuses it where permissions hold.
  fs::create_directory(out_.path() / "plot1.gif");
  fs::path locked = out_.path() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<fs::path> folders = {out_.path()};
  if (geteuid() != 0) folders.push_back(locked);
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder.string());
    const CliResult r = RunKyvCli({"--export-plots=" + folder.string(),
                                   "--plot-format=gif", file.string()},
                                  work_.path());
    EXPECT_EQ(r.status, kFailed) << r.err;
    EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
  }
  fs::permissions(locked, fs::perms::owner_all);
  // Only the two folders: no partial or temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()),
                          fs::directory_iterator()),
            2);
  EXPECT_TRUE(fs::is_empty(locked));
  EXPECT_TRUE(fs::is_empty(out_.path() / "plot1.gif"));
}

// A document with two plots, the second hot-wired to the Parametric table
// whose rows now hold x = 1 .. 4, y = x^2 while the line still holds other
// points: "$ExportPlot 'Fig.png' 2" writes Fig.png, named as typed, beside
// the document at the second plot's size, and --export-plots draws that
// plot through the table's rows.
TEST_F(ExportPlotsCliTest, ExportPlotDirectiveAndHotWiredPlot) {
  (void)PlotDocument();  // plot 1, not hot-wired
  SetEquations("$ExportPlot 'Fig.png' 2\nz = 2\n");
  AddVariable("x");
  AddVariable("y");
  const std::int32_t x = GetVarNo("x");
  const std::int32_t y = GetVarNo("y");
  constexpr std::int32_t kRuns = 4;
  DocumentArea& d = DocumentState();
  TableData().TableNR[kParametricKind] = kRuns;
  TableData().TableNC[kParametricKind] = 2;
  d.ParametricColumnVars = {x, y};
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  form.TableName() = "Table 1";
  MultipleTableRefresh(form);
  for (std::int32_t run = 1; run <= kRuns; ++run) {
    SetmyCell(form, form.MultipleTableID(), run, 0, run, 1, 1);
    SetmyCell(form, form.MultipleTableID(), run * run, 0, run, 2, 1);
  }
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  PlotFormState().PlotTabs[1] = plot.UserCaption = "Hot";
  plot.PlotWInfo.PlotClipRect = SmallRect{60, 40, 360, 240};
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotNo = 1;
  line->XScale = 1;
  line->YScale = 1;
  line->TableNo = kParametricKind;
  line->MTRDataPtr = PlotTableRef{kParametricKind, 1};
  line->PlotTableID = 1;
  line->AxisVar = {0, x, y};
  line->HotWire = true;
  line->FirstRun = 1;
  line->LastRun = kRuns;
  line->NPts = kRuns;
  line->MinV = {0, 0, 0};
  line->MaxV = {0, 5, 20};
  line->Style = {0, 1, 1};
  line->LineNo = 1;
  line->ColorNo = 2;
  line->SymbolShowEvery = 1;
  line->XYData[1] = {1, 2, 3, 4};
  line->XYData[2] = {10, 10, 10, 10};  // stale
  plot.PlotInfoList.push_back(std::move(line));
  const fs::path file = temp_.path() / "hot.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  // The curve through the table's rows in the frame 60 .. 360 across and
  // 240 .. 40 up: x 60 + 300 x / 5, y 240 - 200 y / 20 (the stored points
  // would all stand at y 140).
  const std::vector<Point32> curve = {{120, 230}, {180, 200}, {240, 150},
                                      {300, 80}};

  CliResult r = RunKyvCli({file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.err.find("Warning"), std::string::npos) << r.err;
  // Beside the document, not in the working folder; the frame with 40
  // pixels round it at 300 / 96 (PlotCopyRes 0).
  EXPECT_FALSE(fs::exists(work_.path() / "Fig.png"));
  EXPECT_FALSE(fs::exists(temp_.path() / "FIG.PNG"));
  const auto [w, h] = PngSize(FileBytes(temp_.path() / "Fig.png"));
  EXPECT_EQ(w, std::nearbyint((360 - 60 + 80) * 3.125));
  EXPECT_EQ(h, std::nearbyint((240 - 40 + 80) * 3.125));

  r = RunKyvCli({"--export-plots=" + out_.path().string(), file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string svg = FileBytes(out_.path() / "plot2.svg");
  EXPECT_EQ(SvgPathPoints(svg, "#ff0000"), curve) << svg;
}

// A line's /R= code draws that line's picture only: screen pixels for
// code 1, then the preference's 300 / 96 (code 0) for the next line.
TEST_F(ExportPlotsCliTest, ExportPlotResolutionCodeOfOneLine) {
  (void)PlotDocument();
  SetEquations(
      "$ExportPlot 'Screen.png' 1 /R=1\n$ExportPlot 'Fine.png' 1\nx = 2\n");
  const fs::path file = temp_.path() / "res.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r = RunKyvCli({file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const SmallRect frame = PlotFormState().PlotList.at(0)->PlotWInfo.PlotClipRect;
  const auto [w1, h1] = PngSize(FileBytes(temp_.path() / "Screen.png"));
  EXPECT_EQ(w1, frame.Right - frame.Left + 80);
  EXPECT_EQ(h1, frame.Bottom - frame.Top + 80);
  const auto [w0, h0] = PngSize(FileBytes(temp_.path() / "Fine.png"));
  EXPECT_EQ(w0, std::nearbyint((frame.Right - frame.Left + 80) * 3.125));
  EXPECT_EQ(h0, std::nearbyint((frame.Bottom - frame.Top + 80) * 3.125));
  EXPECT_EQ(G().FormatInfo.PlotCopyRes, 0);
}

// A file part that is no file name stops the directive with a warning;
// the calculation itself succeeds.
TEST_F(ExportPlotsCliTest, ExportPlotDirectiveWithBadFileName) {
  (void)PlotDocument();
  SetEquations("$ExportPlot F 1\n$ExportPlot 'later.png' 1\nx = 2\n");
  const fs::path file = temp_.path() / "bad.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r = RunKyvCli({file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("Warning: F is not a valid filename.  The $ExportPlot "
                       "directive has been aborted."),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(temp_.path() / "later.png"));
}

// A name of no picture format is written as SVG under the name with
// ".svg", and that is the name the document's write rules look at: a
// symbolic link there is never replaced nor written through.
TEST_F(ExportPlotsCliTest, ExportPlotChecksTheNameItWrites) {
  (void)PlotDocument();
  SetEquations("$ExportPlot 'twin.xyz' 1\nx = 2\n");
  const fs::path file = temp_.path() / "twin.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const fs::path outside = out_.path() / "kept.svg";
  WriteBytes(outside, "keep");
  fs::create_symlink(outside, temp_.path() / "twin.svg");
  CliResult r = RunKyvCli({file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("The file twin.svg was not written: it is a symbolic "
                       "link"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_symlink(temp_.path() / "twin.svg"));
  EXPECT_EQ(FileBytes(outside), "keep");
  EXPECT_FALSE(fs::exists(temp_.path() / "twin.xyz"));

  // Without the link the picture is written, with the warning that names
  // both.
  fs::remove(temp_.path() / "twin.svg");
  r = RunKyvCli({file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("twin.xyz"), std::string::npos) << r.err;
  EXPECT_TRUE(FileBytes(temp_.path() / "twin.svg").starts_with("<?xml"));
}

// A 3-D surface plot comes out as its rendered picture of the view's size,
// its camera and switches kept through the document.
TEST_F(ExportPlotsCliTest, ThreeDPlotAsItsRenderedPicture) {
  SetEquations("x = 2\n");
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  plot.PlotInfoList.push_back(Make3DSurfaceLine(
      8, [](int i, int) { return i / 8.0L; }, [](int i, int) { return i / 8.0L; }));
  Preset3DView(plot);
  PlotFormState().PlotTabs[0] = plot.UserCaption = "Surface";
  PlotFormState().TabIndex = 0;
  PlotTabControlChange(PlotFormState());
  Plot3DPanelModel& m = Panel3DState(PlotFormState());
  m.ViewWidth = 520;
  m.ViewHeight = 360;
  m.TopBtnClick();
  m.c.ZGridCB = false;
  m.c.ColorCB = CheckState3D::Grayed;
  StoreShownPlot(PlotFormState(), 1);
  const fs::path file = temp_.path() / "surface.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  CliResult r = RunKyvCli({"--export-plots=" + out_.path().string(),
                           "--plot-format=png", "--plot-res=2", file.string()},
                          work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("plot1.png: Surface\n"), std::string::npos) << r.err;
  EXPECT_EQ(PngSize(FileBytes(out_.path() / "plot1.png")),
            (std::pair<std::uint32_t, std::uint32_t>{520, 360}));
  r = RunKyvCli({"--export-plots=" + out_.path().string(), "--plot-format=svg",
                 file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string svg = FileBytes(out_.path() / "plot1.svg");
  EXPECT_NE(svg.find("data:image/png;base64,"), std::string::npos);

  // Reopened, the tab shows the same camera and switches.
  DisposeAllPlots(PlotFormState());
  ASSERT_TRUE(ReadaFile(file.string()));
  PlotFormState().TabIndex = 0;
  PlotTabControlChange(PlotFormState());
  const Plot3DPanelModel& back = Panel3DState(PlotFormState());
  EXPECT_EQ(back.Scene.Camera.Position.Y, static_cast<double>(8.608521F));
  EXPECT_EQ(back.Scene.Camera.Position.Z, static_cast<double>(1.008608F));
  EXPECT_FALSE(back.c.ZGridCB);
  EXPECT_TRUE(back.c.XGridCB);
  EXPECT_EQ(back.c.ColorCB, CheckState3D::Grayed);
  EXPECT_EQ(back.c.FocalLengthTB.Position, 150);
  EXPECT_EQ(back.ViewWidth, 520);
}

// A macro opens a document with a solved table, plots it, sets the X axis
// and saves; the saved document's picture shows that axis and the
// table's points. The table by hand: x = 0, 18, ... 90 and y = x^2 / 1000
// = 0, 0.324, 1.296, 2.916, 5.184, 8.1.
TEST_F(ExportPlotsCliTest, PlotMadeByAMacroOfASolvedTable) {
  constexpr std::int32_t kRuns = 6;
  SetEquations("x = 18\ny = x^2 / 1000\n");
  AddVariable("x");
  AddVariable("y");
  TableData().TableNR[kParametricKind] = kRuns;
  TableData().TableNC[kParametricKind] = 2;
  DocumentState().ParametricColumnVars = {GetVarNo("x"), GetVarNo("y")};
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  form.TableName() = "Table 1";
  MultipleTableRefresh(form);
  MultipleTableRec& table = *CurrentTableOfKind(kParametricKind);
  const Real xs[] = {0, 18, 36, 54, 72, 90};
  for (std::size_t r = 0; r < kRuns; ++r) {
    table.Links[0]->Data[r] = xs[r];
    table.Links[1]->Data[r] = xs[r] * xs[r] / 1000;
  }
  ASSERT_TRUE(SaveCheckedDocument((work_.path() / "runs.KYV").string(), false));
  {
    std::ofstream macro(work_.path() / "plot.emf", std::ios::binary);
    macro << "OPEN 'runs.KYV'\r\n"
             "NEWXYPLOT TABLE='Table 1' X=x Y=y\r\n"
             "MODIFYAXIS X MIN=0 MAX=100 INT=20\r\n"
             "SAVE 'out.KYV'\r\n";
  }
  CliResult r =
      RunKyvCli({(work_.path() / "plot.emf").string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  ASSERT_TRUE(fs::exists(work_.path() / "out.KYV"));
  r = RunKyvCli({"--export-plots=" + out_.path().string(),
                 (work_.path() / "out.KYV").string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string svg = FileBytes(out_.path() / "plot1.svg");
  ASSERT_FALSE(svg.empty());
  // The curve: six points whose pixels follow the values linearly.
  const std::regex path("<path[^>]*d=\"([^\"]*)\"");
  const std::regex pair(R"((-?[0-9.]+)[ ,](-?[0-9.]+))");
  std::vector<std::pair<double, double>> curve;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path);
       it != std::sregex_iterator() && curve.empty(); ++it) {
    const std::string d = (*it)[1];
    std::vector<std::pair<double, double>> points;
    for (auto p = std::sregex_iterator(d.begin(), d.end(), pair);
         p != std::sregex_iterator(); ++p)
      points.emplace_back(std::stod((*p)[1]), std::stod((*p)[2]));
    if (points.size() == kRuns) curve = points;
  }
  ASSERT_EQ(curve.size(), static_cast<std::size_t>(kRuns)) << svg;
  const double width = curve.back().first - curve.front().first;
  const double height = curve.back().second - curve.front().second;
  ASSERT_GT(width, 0.0);
  ASSERT_LT(height, 0.0);  // up the page
  for (std::size_t i = 0; i < kRuns; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR((curve[i].first - curve.front().first) / width,
                static_cast<double>(xs[i]) / 90.0, 0.01);
    EXPECT_NEAR((curve[i].second - curve.front().second) / height,
                static_cast<double>(xs[i] * xs[i]) / 8100.0, 0.01);
  }
  // The X labels the statement set: 20 apart, at the curve's scale (90
  // units across its width), and none between them.
  std::map<std::string, double> label;
  for (const SvgText& t : SvgTextsAt(svg)) label.emplace(t.text, t.x);
  for (const char* want : {"20", "40", "60", "80", "100"})
    ASSERT_EQ(label.count(want), 1u) << want;
  for (const char* between : {"30", "50", "70", "90"})
    EXPECT_EQ(label.count(between), 0u) << between;
  const double per_unit = width / 90.0;
  EXPECT_NEAR(label["60"] - label["40"], 20 * per_unit, 2.0);
  EXPECT_NEAR(label["80"] - label["20"], 60 * per_unit, 2.0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
