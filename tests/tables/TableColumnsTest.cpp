// TableColumnsTest.cpp - table kinds and tags, new columns, title parts and
// the column queries of a table window.
#include "tables/data/TableColumns.h"

#include <gtest/gtest.h>

#include <string>

#include "TableFixture.h"
#include "core/document/Blocks.h"
#include "core/messages/ErrorNumbers.h"
#include "tables/TableForm.h"
#include "tables/data/TableKinds.h"

namespace kyv {
namespace KYV_TEST_UID {

TEST(TableKinds, NamesAndTagsOfTheFourKinds) {
  struct KindCase {
    std::int32_t kind;
    const char* name;
    std::int32_t tag;
  };
  // For the four kinds the tag is twice the kind plus two, so kind 3 gives 8. The numbers just
  // outside, 0 and 5, give "?" and tag 0.
  const KindCase cases[] = {
      {1, "Parametric Table", 4},
      {2, "Lookup Table", 6},
      {3, "Arrays Table", 8},
      {4, "Integral Table", 10},
      {0, "?", 0},
      {5, "?", 0},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(TableKindName(c.kind), c.name);
    EXPECT_EQ(TableKindTag(c.kind), c.tag);
    // Tag 0 is shared by the unknown kinds 0 and 5, so it cannot be turned back into either of
    // them.
    if (c.tag != 0) {
      EXPECT_EQ(TagTableKind(c.tag), c.kind);
    }
  }
  // Odd tags between the valid ones, the next even one after 10 and a negated valid tag must all
  // give kind 0.
  for (std::int32_t tag : {0, 5, 7, 12, -4}) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(TagTableKind(tag), 0);
  }
}

class TableColumnsTest : public TableTest {};

TEST_F(TableColumnsTest, NewDataLinkIsEmptyWithRoomForTheSumElement) {
  struct LinkCase {
    const char* name;
    std::int32_t tag;
    // The starting value of TableConst: true where the cells are entered by the user, false where
    // they are calculated.
    bool flag;
  };
  const LinkCase cases[] = {
      {"Parametric cells are calculated", kParametricTag, false},
      {"Lookup cells are inputs", kLookupTag, true},
      {"Integral cells are inputs", kIntegralTag, true},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 481;  // a stale error is cleared first
    const auto link = NewDataLink(3, c.tag);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(G().ErrorNo, 0);
    // Three rows give four elements; the extra last one, index 3, is for the sum. Both vectors
    // must have the same length, and the sum element starts out like the others.
    ASSERT_EQ(link->Data.size(), 4u);
    ASSERT_EQ(link->TableConst.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(link->Data[i], kNoValue);
      EXPECT_EQ(link->TableConst[i], c.flag);
    }
    EXPECT_EQ(link->RepeatApplyRows, 10);
    EXPECT_EQ(link->FirstValueField, 0.0L);
    EXPECT_EQ(link->IncorLastValueField, 1.0L);
    EXPECT_EQ(link->UncertaintyPos, -32760);
    EXPECT_EQ(link->DataXTRAEXT[6], kNotSet);
    EXPECT_EQ(link->theIncType, IncType::LastValue);
    EXPECT_EQ(link->BackColorIndex, 0);
  }
}

TEST_F(TableColumnsTest, TitleNameAndUnits) {
  struct TitleCase {
    const char* name;
    const char* title;
    const char* title_name;
    const char* units;
  };
  // The carriage return divides name from units, so without one the whole title is the name,
  // brackets included. Brackets come off only as a pair: "[m" stays as it is.
  const TitleCase cases[] = {
      {"bracketed units", "T\r[C]", "T", "C"},
      {"plain units", "P\rkPa", "P", "kPa"},
      {"no carriage return", "Pressure [kPa]", "Pressure [kPa]", ""},
      {"blanks and controls trimmed", "x\r  [kJ/kg] \t", "x", "kJ/kg"},
      {"unclosed bracket kept", "y\r[m", "y", "[m"},
      {"empty title", "", "", ""},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDataLink link;
    link.Title = c.title;
    EXPECT_EQ(ColumnTitleName(&link), c.title_name);
    EXPECT_EQ(ColumnTitleUnits(&link), c.units);
  }
  // A missing column counts as one with an empty title, so callers may pass the result of
  // theDataLink without a check.
  EXPECT_EQ(ColumnTitleName(nullptr), "");
  EXPECT_EQ(ColumnTitleUnits(nullptr), "");
}

TEST_F(TableColumnsTest, ColumnLookupAndStringColumns) {
  EXPECT_EQ(theDataLink(*parametric_, 2), &Link(kParametricKind, 1, 2));
  // A column past the last gives a null pointer, and StrVarType answers false for such a column.
  EXPECT_EQ(theDataLink(*parametric_, 4), nullptr);
  EXPECT_TRUE(StrVarType(*parametric_, 3));
  EXPECT_FALSE(StrVarType(*parametric_, 1));
  EXPECT_FALSE(StrVarType(*parametric_, 9));

  TableFormRec* lookup = MakeWindow(kLookupKind, "Data");
  MultipleTableRec& data = AddTable(kLookupKind, "Data", 2, {"Fluid", "x"});
  // The format alone makes this a string column; isStrVar is not set here.
  data.Links[0]->LForm = {DecStyle::StrVar, 0};
  data.Links[1]->isStrVar = true;  // stale: its format is a number format
  EXPECT_TRUE(StrVarType(*lookup, 1));
  EXPECT_FALSE(StrVarType(*lookup, 2));
  // The query has a side effect: asked about column 2, it cleared the stale flag. This check must
  // therefore come after the call to StrVarType.
  EXPECT_FALSE(data.Links[1]->isStrVar);
}

TEST_F(TableColumnsTest, HeaderInfoByKind) {
  VariableRec& t = *G().MainBlock->Variable[0];
  t.AltUnits = "F";
  Link(kParametricKind, 1, 1).ShowAltUnits = true;
  // The marker text in units shows whether HeaderInfo wrote to it.
  std::string name, units = "keep", alt;
  DecForm fmt;
  bool show_alt = false;
  HeaderInfo(*parametric_, &Link(kParametricKind, 1, 1), name, units, alt, fmt,
             show_alt);
  // For a Parametric column the name comes back with the variable's units behind a carriage
  // return, and the units also come separately. Alternate units come from the variable, but
  // whether to show them comes from the column.
  EXPECT_EQ(name, "T\rC");
  EXPECT_EQ(units, "C");
  EXPECT_EQ(alt, "F");
  EXPECT_EQ(fmt, (DecForm{DecStyle::FixedDecimal, 2}));
  EXPECT_TRUE(show_alt);

  units = "keep";
  alt.clear();
  HeaderInfo(*parametric_, &Link(kParametricKind, 1, 3), name, units, alt, fmt,
             show_alt);
  // HeaderInfo leaves units alone in this case, so a caller that reuses the string must reset it
  // first or it will see the last column's units.
  EXPECT_EQ(units, "keep") << "a variable without units leaves them";

  TableFormRec* lookup = MakeWindow(kLookupKind, "Data");
  MultipleTableRec& data =
      AddTable(kLookupKind, "Data", 2, {"Pressure\r[kPa]"});
  data.Links[0]->AltUnits = "bar";
  // A Lookup column has no variable behind it: name and units are split from its title, and the
  // alternate units come from the link.
  HeaderInfo(*lookup, data.Links[0].get(), name, units, alt, fmt, show_alt);
  EXPECT_EQ(name, "Pressure");
  EXPECT_EQ(units, "kPa");
  EXPECT_EQ(alt, "bar");
  EXPECT_FALSE(show_alt);
}

TEST_F(TableColumnsTest, HeaderInfoOfArraysAndIntegralColumns) {
  VariableRec& p = *G().MainBlock->Variable[1];
  p.AutoSetUnits = true;
  p.AltUnits = "bar";
  TableFormRec* arrays = MakeWindow(kArraysKind, "Main");
  MultipleTableRec& main = AddTable(kArraysKind, "Main", 2, {"P[i]\r[Pa]"});
  // Variables are counted from 1 here, so 2 means Variable[1], which is P with units kPa.
  main.Links[0]->VarNoCopy = 2;
  std::string name, units, alt;
  DecForm fmt;
  bool show_alt = false;
  HeaderInfo(*arrays, main.Links[0].get(), name, units, alt, fmt, show_alt);
  // P already asks for automatic units, but the global setting is still off, so the units in the
  // title win. With both switched on, the next call gives P's kPa and bar instead, while the name
  // still comes from the title.
  EXPECT_EQ(units, "Pa") << "automatic units off";
  G().FormatInfo.DoAutoSetUnits = true;
  HeaderInfo(*arrays, main.Links[0].get(), name, units, alt, fmt, show_alt);
  EXPECT_EQ(name, "P[i]");
  EXPECT_EQ(units, "kPa");
  EXPECT_EQ(alt, "bar");

  BlockRec* sub = NewBlockRec();
  ASSERT_NE(sub, nullptr);
  sub->Name = "Orbit";
  sub->UCName = "ORBIT";
  // The new variable goes into the current block, so Orbit is made current for this one call and
  // the main block is put back right after.
  G().CurrentBlock = sub;
  AddMainVariable("r", "m", {DecStyle::FloatDecimal, 4});
  G().CurrentBlock = G().MainBlock;
  TableFormRec* integral = MakeWindow(kIntegralKind, "Orbit");
  // The table has the name of the block, and that is how its column finds the variable r. The
  // title "?" is a dummy that must not show up in the result.
  MultipleTableRec& orbit = AddTable(kIntegralKind, "Orbit", 2, {"?"});
  orbit.Links[0]->AltUnits = "km";
  HeaderInfo(*integral, orbit.Links[0].get(), name, units, alt, fmt, show_alt);
  EXPECT_EQ(name, "r");
  EXPECT_EQ(units, "m");
  // Name, units and format come from the block's variable, but the alternate units come from the
  // column.
  EXPECT_EQ(alt, "km");
  EXPECT_EQ(fmt, (DecForm{DecStyle::FloatDecimal, 4}));
}

}  // namespace
}  // namespace kyv
