// XYZPlotExportCliTest.cpp - a banded plot of z = x^2 + y^2 built by the
// X-Y-Z set-up's OK, saved as a document and drawn by kyv-cli
// --export-plots: each band's polygons form a ring about the middle, the
// rings ordered by radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "FixedWidthFontMetrics.h"
#include "ProgramFixture.h"
#include "SvgGroups.h"
#include "app/DocumentCommands.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "plots/dialogs/ContourSetup.h"
#include "plots/model/PlotList.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// The points of every filled path of an SVG file, by fill; the white plot
// area and strokes left out.
static std::map<std::string, std::vector<std::pair<double, double>>>
FilledPoints(const std::string& svg) {
  std::map<std::string, std::vector<std::pair<double, double>>> out;
  const std::regex pair(R"((-?[0-9.]+)[ ,](-?[0-9.]+))");
  ForEachSvgGroup(svg, [&](const std::string& fill, std::string_view view) {
    if (fill == "none" || fill == "#ffffff") return;
    const std::string body(view);
    const std::regex d(R"re(<path[^>]*\sd="([^"]*)")re");
    for (auto p = std::sregex_iterator(body.begin(), body.end(), d);
         p != std::sregex_iterator(); ++p) {
      const std::string path = (*p)[1];
      for (auto it = std::sregex_iterator(path.begin(), path.end(), pair);
           it != std::sregex_iterator(); ++it)
        out[fill].emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    }
  });
  return out;
}

class XYZPlotExportCliTest : public ProgramTest {
 protected:
  void SetUp() override {
#ifndef KYV_CLI_PLOTS
    GTEST_SKIP() << "kyv-cli was built without Qt: it cannot draw plots";
#endif
    ProgramTest::SetUp();
  }
  TempDir work_;
  TempDir out_;
};

TEST_F(XYZPlotExportCliTest, BandsOfAParaboloidAreConcentricRings) {
  SetEquations("x = 2\n");
  Globals& g = G();
  auto& window = TableForms()[kLookupKind];
  window = std::make_unique<TableFormRec>();
  window->TN = kLookupKind;
  window->MultipleTableID() = 1;
  window->TableName() = "Lookup 1";
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = 1;
  table->Name = "Lookup 1";
  constexpr int kSide = 15;
  table->NR = kSide * kSide;
  table->NC = 3;
  const char* names[] = {"x", "y", "z"};
  for (int c = 0; c < 3; ++c) {
    auto link = std::make_unique<TDataLink>();
    link->Column = c + 1;
    link->Title = names[c];
    link->LForm = {DecStyle::FixedDecimal, 3};
    table->Links.push_back(std::move(link));
  }
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j) {
      const Real x = -1 + 2.0L * i / (kSide - 1), y = -1 + 2.0L * j / (kSide - 1);
      table->Links[0]->Data.push_back(x);
      table->Links[1]->Data.push_back(y);
      table->Links[2]->Data.push_back(x * x + y * y);
    }
  for (auto& link : table->Links) {
    link->Data.push_back(kNoValue);
    link->TableConst.assign(link->Data.size(), false);
  }
  g.TableLists[kLookupKind].push_back(std::move(table));
  g.TableNR[kLookupKind] = kSide * kSide;
  g.TableNC[kLookupKind] = 3;

  TContourSetup m(PlotFormState());
  m.SetMode(ContourSetupMode::NewPlot);
  m.FormActivate();
  ASSERT_EQ(m.TN, kLookupKind);
  m.PlotKindClick(ContourKind::Bands);
  m.LegendBox.Checked = false;
  m.SpinFirst.Value = 1;
  m.SpinLast.Value = kSide * kSide;
  for (SetupAxisControls* a : {&m.XAxis, &m.YAxis}) {
    a->MinV.Text = "-1";
    a->MaxV.Text = "1";
    a->Interval.Text = "0.5";
  }
  m.MinZV.Text = "0";
  m.MaxZV.Text = "1";
  m.IntervalVZ.Text = "0.25";
  const FixedWidthFontMetrics font(8, 16);
  ASSERT_TRUE(m.OKBtnClick({font, {}}));
  // The band record holds the grid: the table need not be saved with it.
  window.reset();
  g.TableLists[kLookupKind].clear();
  const fs::path file = temp_.path() / "bands.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  const CliResult r = RunKyvCli(
      {"--export-plots=" + out_.path().string(), file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::string svg = FileBytes(out_.path() / "plot1.svg");
  ASSERT_FALSE(svg.empty());
  const auto fills = FilledPoints(svg);
  ASSERT_GE(fills.size(), 4U) << svg;
  // The frame from the extent of every band point; radius 1 reaches its
  // sides.
  double x0 = std::numeric_limits<double>::max(), x1 = -x0, y0 = x0, y1 = -x0;
  for (const auto& [fill, points] : fills)
    for (const auto& [x, y] : points) {
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  struct Ring {
    double lo, hi, mean;
  };
  std::vector<Ring> rings;
  for (const auto& [fill, points] : fills) {
    Ring ring{1e9, -1e9, 0};
    for (const auto& [x, y] : points) {
      const double u = 2 * (x - x0) / (x1 - x0) - 1, v = 2 * (y - y0) / (y1 - y0) - 1;
      const double radius = std::hypot(u, v);
      ring.lo = std::min(ring.lo, radius);
      ring.hi = std::max(ring.hi, radius);
      ring.mean += radius / static_cast<double>(points.size());
    }
    rings.push_back(ring);
  }
  std::sort(rings.begin(), rings.end(),
            [](const Ring& a, const Ring& b) { return a.mean < b.mean; });
  // Levels 0, 0.25, 0.5, 0.75, 1 of r^2: ring k lies between the radii of
  // its levels, up to a pixel's rounding and the gridding.
  for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_LT(rings[k].mean, rings[k + 1].mean);
    EXPECT_LE(rings[k].hi, rings[k + 1].lo + 0.06);
  }
  EXPECT_LE(rings.front().hi, std::sqrt(0.25) + 0.06);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
