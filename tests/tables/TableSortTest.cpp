// TableSortTest.cpp - row ranges sorted by one column: which rows move,
// input flags moving with their values, descending order, empty cells,
// texts compared without the locale, and a long range.
#include "tables/data/TableSort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/text/StringTable.h"
#include "platform/Real.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr Real E = kNoValue;  // an empty cell

class TableSortTest : public TableTest {
 protected:
  // A Lookup table with one column per list of values.
  static MultipleTableRec& Lookup(const std::vector<std::vector<Real>>& cols) {
    std::vector<std::string> titles;
    for (std::size_t c = 0; c < cols.size(); ++c) {
      titles.push_back("C" + std::to_string(c + 1));
    }
    MultipleTableRec& t =
        AddTable(kLookupKind, "Lookup 1",
                 static_cast<std::int32_t>(cols.front().size()), titles);
    for (std::size_t c = 0; c < cols.size(); ++c) {
      for (std::size_t r = 0; r < cols[c].size(); ++r) {
        t.Links[c]->Data[r] = cols[c][r];
      }
    }
    return t;
  }
  static std::vector<Real> Column(const MultipleTableRec& t, std::size_t c) {
    return std::vector<Real>(t.Links[c]->Data.begin(),
                             t.Links[c]->Data.begin() + t.NR);
  }
};

// Rows outside the range stay; the other columns follow the sorted one
// with All Columns and stay put with This column.
TEST_F(TableSortTest, RangeAndColumnsThatMove) {
  struct Case {
    const char* name;
    SortRequest request;
    std::vector<Real> sorted;  // column 1 afterwards
    std::vector<Real> other;   // column 2 afterwards
  };
  // Column 2 holds 10 x the row number, so its order shows where rows went.
  const Case cases[] = {
      {"rows 3-7 ascending, all columns",
       {1, 3, 7, false, true},
       {9, 8, 1, 2, 3, 4, 5, 0},
       {10, 20, 70, 60, 40, 50, 30, 80}},
      {"rows 3-7 ascending, this column",
       {1, 3, 7, false, false},
       {9, 8, 1, 2, 3, 4, 5, 0},
       {10, 20, 30, 40, 50, 60, 70, 80}},
      {"rows 3-5 descending, all columns",
       {1, 3, 5, true, true},
       {9, 8, 5, 4, 3, 2, 1, 0},
       {10, 20, 30, 50, 40, 60, 70, 80}},
      {"range past the last row is cut",
       {1, 6, 99, false, true},
       {9, 8, 5, 3, 4, 0, 1, 2},
       {10, 20, 30, 40, 50, 80, 70, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().TableLists[kLookupKind].clear();
    MultipleTableRec& t = Lookup({{9, 8, 5, 3, 4, 2, 1, 0},
                                  {10, 20, 30, 40, 50, 60, 70, 80}});
    EXPECT_TRUE(SortTableRows(t, c.request));
    EXPECT_EQ(Column(t, 0), c.sorted);
    EXPECT_EQ(Column(t, 1), c.other);
  }
}

// The descending case of three rows as a user sees it: 3, 1, 2 -> 3, 2, 1
// with the neighbour column following; the document has changed.
TEST_F(TableSortTest, DescendingCarriesTheOtherColumns) {
  MultipleTableRec& t = Lookup({{1, 3, 2}, {100, 300, 200}});
  G().DocumentSaved = true;
  EXPECT_TRUE(SortTableRows(t, {1, 1, 3, true, true}));
  EXPECT_FALSE(G().DocumentSaved);
  EXPECT_EQ(Column(t, 0), (std::vector<Real>{3, 2, 1}));
  EXPECT_EQ(Column(t, 1), (std::vector<Real>{300, 200, 100}));
}

// Entered (input) and calculated values of the Parametric table keep
// their flags when they move.
TEST_F(TableSortTest, ParametricFlagsMoveWithValues) {
  MultipleTableRec& t = *G().TableLists[kParametricKind][0];
  const Real values[kRuns] = {40, 10, 30, 20};
  const bool entered[kRuns] = {true, false, false, true};
  for (int r = 0; r < kRuns; ++r) {
    t.Links[0]->Data[r] = values[r];
    t.Links[0]->TableConst[r] = entered[r];
    t.Links[1]->Data[r] = values[r] + 0.5L;
    t.Links[1]->TableConst[r] = !entered[r];
  }
  EXPECT_TRUE(SortTableRows(t, {1, 1, kRuns, false, true}));
  const Real want[kRuns] = {10, 20, 30, 40};
  const bool want_flag[kRuns] = {false, true, false, true};
  for (int r = 0; r < kRuns; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(t.Links[0]->Data[r], want[r]);
    EXPECT_EQ(t.Links[0]->TableConst[r], want_flag[r]);
    EXPECT_EQ(t.Links[1]->Data[r], want[r] + 0.5L);
    EXPECT_EQ(t.Links[1]->TableConst[r], !want_flag[r]);
  }
}

// Empty cells come after every number ascending and before them
// descending; equal keys keep their order (the second column tells).
TEST_F(TableSortTest, EmptyCellsAndTiesAreOrdered) {
  struct Case {
    const char* name;
    bool descending;
    std::vector<Real> sorted;
    std::vector<Real> other;
  };
  const Case cases[] = {
      {"ascending", false, {-1, 2, 2, 7, E, E}, {4, 1, 6, 3, 2, 5}},
      {"descending", true, {E, E, 7, 2, 2, -1}, {2, 5, 3, 1, 6, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().TableLists[kLookupKind].clear();
    MultipleTableRec& t = Lookup({{2, E, 7, -1, E, 2}, {1, 2, 3, 4, 5, 6}});
    EXPECT_TRUE(SortTableRows(t, {1, 1, 6, c.descending, true}));
    EXPECT_EQ(Column(t, 0), c.sorted);
    EXPECT_EQ(Column(t, 1), c.other);
  }
}

// Texts sort by their upper-case form, ties of that form exactly, and
// empty texts last; "b" < "C" although the byte order says otherwise.
TEST_F(TableSortTest, StringColumnsCompareUpperCaseThenExactly) {
  const std::vector<std::string> texts = {"delta", "C", "", "b", "B", "alpha"};
  std::vector<Real> numbers;
  for (const std::string& s : texts) {
    numbers.push_back(static_cast<Real>(StoreStringValue(s)));
  }
  MultipleTableRec& t = Lookup({numbers, {1, 2, 3, 4, 5, 6}});
  t.Links[0]->isStrVar = true;
  EXPECT_TRUE(SortTableRows(t, {1, 1, 6, false, true}));
  std::vector<std::string> got;
  for (int r = 0; r < 6; ++r) {
    got.push_back(StringTableText(static_cast<std::int32_t>(t.Links[0]->Data[r])));
  }
  EXPECT_EQ(got, (std::vector<std::string>{"alpha", "B", "b", "C", "delta", ""}));
  EXPECT_EQ(Column(t, 1), (std::vector<Real>{6, 5, 4, 2, 1, 3}));
}

// Nothing to sort: one row, a reversed range, a column that is not there.
TEST_F(TableSortTest, NothingToSortChangesNothing) {
  const SortRequest requests[] = {
      {1, 2, 2, false, true}, {1, 3, 2, false, true}, {3, 1, 3, false, true},
      {0, 1, 3, false, true}};
  for (const SortRequest& request : requests) {
    SCOPED_TRACE(request.column * 100 + request.first_row * 10 +
                 request.last_row);
    G().TableLists[kLookupKind].clear();
    MultipleTableRec& t = Lookup({{3, 1, 2}, {1, 2, 3}});
    G().DocumentSaved = true;
    EXPECT_FALSE(SortTableRows(t, request));
    EXPECT_EQ(Column(t, 0), (std::vector<Real>{3, 1, 2}));
    EXPECT_TRUE(G().DocumentSaved);
  }
}

// A range longer than 16-bit positions can count (40,000 rows), reversed
// at the start: every row is in place afterwards.
TEST_F(TableSortTest, LongRangesSort) {
  constexpr int kRows = 40000;
  std::vector<Real> values(kRows);
  std::vector<Real> tags(kRows);
  for (int r = 0; r < kRows; ++r) {
    values[r] = static_cast<Real>(kRows - r);
    tags[r] = static_cast<Real>(r);
  }
  MultipleTableRec& t = Lookup({values, tags});
  EXPECT_TRUE(SortTableRows(t, {1, 1, kRows, false, true}));
  for (int r = 0; r < kRows; ++r) {
    ASSERT_EQ(t.Links[0]->Data[r], static_cast<Real>(r + 1)) << r;
    ASSERT_EQ(t.Links[1]->Data[r], static_cast<Real>(kRows - 1 - r)) << r;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
