// NewLookupTest.cpp - the New Lookup Table dialog's model (proposed title,
// refused names, limits, undo copy) and the TRACE table built from the
// traced variables' histories.
#include "tables/NewLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

class NewLookupTest : public TableTest {
 protected:
  static TableFormRec* Form() { return TableForms()[kLookupKind].get(); }
  static std::vector<std::unique_ptr<MultipleTableRec>>& List() {
    return G().TableLists[kLookupKind];
  }
  static MultipleTableRec& Current() { return *CurrentTableOf(*Form()); }
  static void Named(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      AddLookupTable(2, 1)->Name = name;
    }
  }

  // Histories of main variables T (1) and P (2): entry 0 holds the count
  // of values plus one and the block / 10000.
  static void Trace(const std::vector<std::vector<Real>>& values,
                    const std::vector<std::int32_t>& blocks) {
    Globals& g = G();
    g.TraceCount = static_cast<std::int32_t>(values.size());
    g.TracedVarNos = {0};
    g.TraceHistories = {{}};
    for (std::size_t k = 0; k < values.size(); ++k) {
      g.TracedVarNos.push_back(static_cast<std::int32_t>(k + 1));
      std::vector<Real> history(25, 0.0L);
      history[0] = static_cast<Real>(values[k].size() + 1) +
                   static_cast<Real>(blocks[k]) / 10000.0L;
      for (std::size_t i = 0; i < values[k].size(); ++i) {
        history[i + 1] = values[k][i];
      }
      g.TraceHistories.push_back(history);
    }
  }
};

// With Lookup 1, Lookup 2 and Lookup 4, "Lookup 4" is taken and "Lookup 3"
// proposed; without a Lookup window "Lookup 1" and no undo copy.
TEST_F(NewLookupTest, ProposedTitleIsTheFirstFreeNumber) {
  struct Case {
    std::vector<std::string> names;
    const char* proposed;
  };
  const Case cases[] = {
      {{}, "Lookup 1"},
      {{"Lookup 1", "Lookup 2", "Lookup 4"}, "Lookup 3"},
      {{"Lookup 1", "Data"}, "Lookup 3"},
      {{"LOOKUP 2", "lookup 1"}, "Lookup 3"},
      {{"Lookup 2"}, "Lookup 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    List().clear();
    TableForms()[kLookupKind].reset();
    Named(c.names);
    NewLookupDlgModel model;
    model.Title = "typed";
    model.Activate();
    EXPECT_EQ(model.Title, c.proposed);
    if (Form()) {
      EXPECT_GE(Form()->UndoCopy().RowCount, 0);
    }
  }
}

// Blanks or a taken name (any case) give 641 and make nothing; a good
// title is trimmed and names the new current table of the chosen size,
// clamped to 9000 rows and 1500 columns.
TEST_F(NewLookupTest, AcceptRefusesBlankOrTakenNamesAndClampsTheSize) {
  Named({"Lookup 1"});
  G().DocumentSaved = true;
  for (const char* bad : {"", "   ", "lookup 1", " LOOKUP 1 "}) {
    SCOPED_TRACE(bad);
    services().boxes.clear();
    NewLookupDlgModel model;
    model.Title = bad;
    EXPECT_FALSE(model.Accept());
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_NE(services().boxes[0].text.find(
                  "duplicates an existing Lookup Table name"),
              std::string::npos)
        << services().boxes[0].text;
    EXPECT_EQ(List().size(), 1u);
    EXPECT_FALSE(HasError());
  }
  EXPECT_TRUE(G().DocumentSaved);
  struct Size {
    std::int32_t rows;
    std::int32_t columns;
    std::int32_t made_rows;
    std::int32_t made_columns;
  };
  std::int32_t n = 0;
  for (const Size& s : {Size{12, 3, 12, 3}, Size{20000, 2, 9000, 2},
                        Size{3, 4000, 3, 1500}}) {
    NewLookupDlgModel model;
    model.Title = "  Data " + std::to_string(++n) + "  ";
    model.Rows = s.rows;
    model.Columns = s.columns;
    ASSERT_TRUE(model.Accept());
    EXPECT_EQ(Current().Name, "Data " + std::to_string(n));
    EXPECT_EQ(Form()->TableName(), "Data " + std::to_string(n));
    EXPECT_EQ(Current().NR, s.made_rows);
    EXPECT_EQ(Current().Links.size(),
              static_cast<std::size_t>(s.made_columns));
  }
  EXPECT_FALSE(G().DocumentSaved);
}

TEST_F(NewLookupTest, CancelDiscardsTheUndoCopy) {
  Named({"Lookup 1"});
  NewLookupDlgModel model;
  model.Activate();
  ASSERT_GE(Form()->UndoCopy().RowCount, 0);
  model.Cancel();
  EXPECT_EQ(Form()->UndoCopy().RowCount, -1);
  EXPECT_EQ(List().size(), 1u);
}

// 12 values beside 20 leave rows 13-20 of that column empty; titles carry
// the block of the last value.
TEST_F(NewLookupTest, TraceTableLayout) {
  std::vector<Real> t(20);
  std::vector<Real> p(12);
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = 300.0L + i;
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = -1.5L * i;
  Trace({t, p}, {2, 0});
  MakeTraceTable();
  ASSERT_NE(Form(), nullptr);
  const MultipleTableRec& table = Current();
  EXPECT_EQ(table.Name, "TRACE");
  EXPECT_EQ(Form()->TableName(), "TRACE");
  ASSERT_EQ(table.NR, 20);
  ASSERT_EQ(table.Links.size(), 3u);
  EXPECT_EQ(table.Links[0]->Title, "Iteration");
  EXPECT_EQ(table.Links[1]->Title, "T\rBlk 2");
  EXPECT_EQ(table.Links[2]->Title, "P\rBlk 0");
  for (std::size_t r = 0; r < 20; ++r) {
    EXPECT_EQ(table.Links[0]->Data[r], static_cast<Real>(r + 1));
    EXPECT_EQ(table.Links[1]->Data[r], t[r]);
    EXPECT_EQ(table.Links[2]->Data[r], r < 12 ? p[r] : kNoValue) << r;
  }
  // The histories start again for the next calculation, guesses kept.
  EXPECT_EQ(G().TraceHistories[1][0], 2.0L);
  EXPECT_EQ(G().TraceHistories[1][1], t[0]);
  EXPECT_FALSE(G().DocumentSaved);
}

// A block number of 5000 or more must not add a row: the count is the
// integer part of entry 0.
TEST_F(NewLookupTest, TraceRowCountIgnoresTheBlockFraction) {
  Trace({{1.0L, 2.0L, 3.0L}}, {5000});
  MakeTraceTable();
  EXPECT_EQ(Current().NR, 3);
  EXPECT_EQ(Current().Links[1]->Title, "T\rBlk 5000");
}

// Two calculations leave one TRACE table, from the second; the other
// tables stay. When TRACE was the only table the window is made anew.
TEST_F(NewLookupTest, TraceTableIsReplacedByTheNextCalculation) {
  for (const bool other_table : {true, false}) {
    SCOPED_TRACE(other_table);
    List().clear();
    TableForms()[kLookupKind].reset();
    if (other_table) Named({"Data"});
    Trace({{1.0L, 2.0L}}, {1});
    MakeTraceTable();
    Trace({{7.0L, 8.0L, 9.0L}}, {3});
    MakeTraceTable();
    ASSERT_NE(Form(), nullptr);
    std::int32_t traces = 0;
    for (const auto& table : List()) traces += table->Name == "TRACE";
    EXPECT_EQ(traces, 1);
    EXPECT_EQ(List().size(), other_table ? 2u : 1u);
    EXPECT_EQ(Current().Name, "TRACE");
    EXPECT_EQ(Current().NR, 3);
    EXPECT_EQ(Current().Links[1]->Data[2], 9.0L);
    EXPECT_EQ(Current().Links[1]->Title, "T\rBlk 3");
  }
}

TEST_F(NewLookupTest, NoTracedValuesMakeNoTable) {
  Trace({{}}, {0});
  MakeTraceTable();
  G().TraceCount = 0;
  MakeTraceTable();
  EXPECT_EQ(Form(), nullptr);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
