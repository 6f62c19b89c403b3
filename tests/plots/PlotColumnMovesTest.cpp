// PlotColumnMovesTest.cpp - plot lines that read a Lookup table follow
// its columns when one is moved; lines of other tables and kinds stay.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CoreFixture.h"
#include "core/model/TableRecs.h"
#include "plots/PlotList.h"
#include "plots/PlotRecs.h"
#include "tables/TableEditing.h"

namespace kyv {
namespace KYV_TEST_UID {

class PlotColumnMovesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    RegisterPlotTableRefs();
    CreateMPRPtr();
  }
  void TearDown() override {
    TableColumnsMoved() = nullptr;
    CoreTest::TearDown();
  }
  static PlotInfoRec& Line(std::int32_t kind, std::int32_t id,
                           std::int32_t x, std::int32_t y) {
    auto line = std::make_unique<PlotInfoRec>();
    line->TableNo = kind;
    line->MTRDataPtr = PlotTableRef{kind, id};
    line->AxisVar[1] = x;
    line->AxisVar[2] = y;
    auto& lines = PlotFormState().PlotList[0]->PlotInfoList;
    lines.push_back(std::move(line));
    return *lines.back();
  }
};

// Column 1 of four moved to 3: old 1 -> 3, 2 -> 1, 3 -> 2, 4 stays.
TEST_F(PlotColumnMovesTest, LinesOfTheMovedTableFollow) {
  PlotInfoRec& moved = Line(kLookupKind, 1, 1, 2);
  PlotInfoRec& last = Line(kLookupKind, 1, 3, 4);
  PlotInfoRec& other_tab = Line(kLookupKind, 2, 1, 2);
  PlotInfoRec& parametric = Line(kParametricKind, 1, 1, 2);
  moved.ErrorBarTableNo[2] = kLookupKind;
  moved.ErrorBarTableIDNo[2] = 1;
  moved.ErrorBarColumnNo[2] = 2;
  const std::vector<std::int32_t> new_cols{0, 3, 1, 2, 4};
  ASSERT_TRUE(TableColumnsMoved());
  TableColumnsMoved()(kLookupKind, 1, new_cols);
  EXPECT_EQ(moved.AxisVar[1], 3);
  EXPECT_EQ(moved.AxisVar[2], 1);
  EXPECT_EQ(moved.ErrorBarColumnNo[2], 1);
  EXPECT_EQ(last.AxisVar[1], 2);
  EXPECT_EQ(last.AxisVar[2], 4);
  EXPECT_EQ(other_tab.AxisVar[1], 1);
  EXPECT_EQ(other_tab.AxisVar[2], 2);
  EXPECT_EQ(parametric.AxisVar[1], 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
