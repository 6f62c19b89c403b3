// XYZRecordsTest.cpp - the layout of the band and 3-D records: the named
// entries against the element numbers the X-Y-Z set-up writes (counted
// from 1, written here as that layout lists them), the checked accessor's
// range, and which band records are fit to draw.
#include "plots/model/XYZRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "plots/model/PlotRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// A line whose X element k holds 1000 + k and Y element k 2000 + k.
PlotInfoRec NumberedLine(std::int32_t n) {
  PlotInfoRec line;
  line.NPts = n;
  for (std::int32_t k = 1; k <= n; ++k) {
    line.XYData[1].push_back(1000 + k);
    line.XYData[2].push_back(2000 + k);
  }
  return line;
}

struct LayoutCase {
  const char* name;
  XYZArray array;
  std::int64_t entry;    // the named entry, from 0
  std::int64_t element;  // the set-up's element number, from 1
};

TEST(XYZRecords, NamedEntriesAreTheSetupsElements) {
  // A band record of a 3 x 2 grid: (3 + 1)(2 + 1) + 3 = 15 entries, and a
  // 3-D record's header; 40 entries hold both.
  const std::vector<LayoutCase> cases = {
      {"band NGridX", XYZArray::X, kBandCellsX, 1},
      {"band x of column 0", XYZArray::X, kBandFirstX, 2},
      {"band x of the last column", XYZArray::X, kBandLastX, 3},
      {"band Z(0, 0)", XYZArray::X, BandNodeEntry(0, 0, 2), 4},
      {"band Z(1, 0)", XYZArray::X, BandNodeEntry(1, 0, 2), 4 + 1 * 3 + 0},
      {"band Z(2, 1)", XYZArray::X, BandNodeEntry(2, 1, 2), 4 + 2 * 3 + 1},
      {"band Z(3, 2)", XYZArray::X, BandNodeEntry(3, 2, 2), 4 + 3 * 3 + 2},
      {"band NGridY", XYZArray::Y, kBandCellsY, 1},
      {"band y of row 0", XYZArray::Y, kBandFirstY, 2},
      {"band y of the last row", XYZArray::Y, kBandLastY, 3},
      {"FirstContourV", XYZArray::Y, kBandLowLevel, 4},
      {"LastContourV", XYZArray::Y, kBandHighLevel, 5},
      {"IntervalContourV", XYZArray::Y, kBandLevelStep, 6},
      {"colour scheme", XYZArray::Y, kBandColourScheme, 7},
      {"X variable", XYZArray::Y, kBandAxisVars, 8},
      {"gradient arrows", XYZArray::Y, kBandArrows, 12},
      {"kept band setting", XYZArray::Y, kBandKept, 13},
      {"arrow length", XYZArray::Y, kBandArrowLength, 14},
      {"arrow head size", XYZArray::Y, kBandArrowHead, 15},
      {"bands under the arrows", XYZArray::Y, kBandWithArrows, 16},
      {"set-up mark 999", XYZArray::Y, kBandSetupMark, 21},
      {"table choice", XYZArray::Y, kBandSetupChoices, 22},
      {"3-D NGridX", XYZArray::X, k3DCellsX, 1},
      {"3-D MinV[2]", XYZArray::Y, k3DMinY, 2},
      {"3-D MaxV[1]", XYZArray::X, k3DMaxX, 3},
      {"3-D Z minimum", XYZArray::X, k3DLowZ, 4},
      {"3-D Z maximum", XYZArray::Y, k3DHighZ, 4},
      {"3-D label contours", XYZArray::X, k3DLabelContours, 5},
      {"3-D IntervalContourV", XYZArray::Y, k3DLevelStep, 5},
      {"3-D camera x", XYZArray::X, k3DCamera, 6},
      {"3-D height-field scale x", XYZArray::Y, k3DFieldScale, 6},
      {"3-D X sampling from", XYZArray::X, k3DSampling, 9},
      {"3-D colour minimum", XYZArray::X, k3DLowColour, 11},
      {"3-D colour maximum", XYZArray::Y, k3DHighColour, 11},
      {"3-D first node", XYZArray::X, GridNodeEntry(k3DFirstData, 0, 0, 4),
       21},
      {"3-D node (1, 2) of 4 cells in y", XYZArray::X,
       GridNodeEntry(k3DFirstData, 1, 2, 4), 21 + 1 * 5 + 2},
  };
  const PlotInfoRec line = NumberedLine(40);
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Real base = c.array == XYZArray::X ? 1000 : 2000;
    const std::optional<Real> by_entry = XYZEntry(line, c.array, c.entry);
    const std::optional<Real> by_element = XYZElement(line, c.array, c.element);
    ASSERT_TRUE(by_entry.has_value());
    ASSERT_TRUE(by_element.has_value());
    EXPECT_EQ(*by_entry, base + c.element);
    EXPECT_EQ(*by_element, base + c.element);
  }
}

TEST(XYZRecords, AccessorStaysWithinNPtsAndTheArray) {
  PlotInfoRec line = NumberedLine(20);
  line.NPts = 16;  // four values beyond NPts are not the record's
  line.XYData[2].resize(10);  // and Y holds fewer than NPts
  struct Case {
    const char* name;
    XYZArray array;
    std::int64_t entry;
    bool present;
  };
  const std::vector<Case> cases = {
      {"first", XYZArray::X, 0, true},
      {"last below NPts", XYZArray::X, 15, true},
      {"at NPts", XYZArray::X, 16, false},
      {"held beyond NPts", XYZArray::X, 19, false},
      {"negative", XYZArray::X, -1, false},
      {"huge", XYZArray::X, std::int64_t{1} << 40, false},
      {"last held in a short array", XYZArray::Y, 9, true},
      {"beyond a short array", XYZArray::Y, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(XYZEntry(line, c.array, c.entry).has_value(), c.present);
    EXPECT_EQ(XYZEntryPtr(line, c.array, c.entry) != nullptr, c.present);
    EXPECT_EQ(XYZElement(line, c.array, c.entry + 1).has_value(), c.present);
  }
  Real* p = XYZEntryPtr(line, XYZArray::X, kBandLastX);
  ASSERT_NE(p, nullptr);
  *p = 42;
  EXPECT_EQ(line.XYData[1][2], 42);
}

// A band record of NX x NY cells with NPts (NX + 1)(NY + 1) + 3 and at
// least 16 Y entries, as a new plot writes it.
PlotInfoRec BandLine(Real nx, Real ny, std::int32_t nodes) {
  PlotInfoRec line;
  line.NPts = std::max(nodes + 3, kBandYEntries);
  line.XYData[1].assign(static_cast<std::size_t>(line.NPts), 0);
  line.XYData[2].assign(static_cast<std::size_t>(line.NPts), 0);
  line.XYData[1][0] = nx;
  line.XYData[2][0] = ny;
  return line;
}

TEST(XYZRecords, BandRecordDrawnOnlyWhenItsCountsHold) {
  struct Case {
    const char* name;
    PlotInfoRec line;
    bool drawn;
  };
  std::vector<Case> cases;
  cases.push_back({"3 x 4 cells", BandLine(3, 4, 20), true});
  cases.push_back({"counts rounded", BandLine(2.6L, 1.4L, 8), true});
  cases.push_back({"no cells along x", BandLine(0, 4, 5), false});
  cases.push_back({"negative cells", BandLine(-2, 4, 20), false});
  cases.push_back({"grid longer than the X data", BandLine(5, 5, 20), false});
  cases.push_back({"not a number", BandLine(std::nanl(""), 2, 20), false});
  PlotInfoRec short_y = BandLine(3, 4, 20);
  short_y.XYData[2].resize(15);
  cases.push_back({"15 Y entries", std::move(short_y), false});
  PlotInfoRec npts_short = BandLine(3, 4, 20);
  npts_short.NPts = 22;
  cases.push_back({"NPts short of the grid", std::move(npts_short), false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadBandRecord(c.line).has_value(), c.drawn);
  }
  PlotInfoRec line = BandLine(3, 4, 20);
  line.XYData[1][kBandFirstX] = 10;
  line.XYData[1][kBandLastX] = 16;
  line.XYData[2][kBandFirstY] = -1;
  line.XYData[2][kBandLastY] = 3;
  line.XYData[1][3 + 2 * 5 + 3] = 7.5L;  // Z(2, 3), written by hand
  const std::optional<BandRecord> r = ReadBandRecord(line);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->NX, 3);
  EXPECT_EQ(r->NY, 4);
  EXPECT_EQ(r->X(2), 14);
  EXPECT_EQ(r->Y(3), 2);
  EXPECT_EQ(r->Z(2, 3), 7.5L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
