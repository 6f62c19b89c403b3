// DiagramSliderBoundsTest.cpp - slider bounds typed into the text item
// dialog: numbers, signed numbers (never taken for names), variable names,
// and what is refused.
#include "diagram/DiagramSliderBounds.h"

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs ReadSliderBound over a table of typed texts and checks that each gives a number, the number
// of a variable in the main block, or a refusal.
class DiagramSliderBoundsTest : public ProgramTest {};

TEST_F(DiagramSliderBoundsTest, NumbersAndNames) {
  AddVariable(*G().MainBlock, "xmax");
  // The variable just added is the last one, so the count is also its number and the VarNo
  // expected for both spellings of xmax.
  const std::int32_t xmax = G().MainBlock->NVars;
  struct Case {
    const char* text;
    bool read;
    bool number;
    Real value;
    std::int32_t var_no;
  };
  const Case cases[] = {
      {"0", true, true, 0.0L, 0},
      {"  12.5", true, true, 12.5L, 0},
      {".5", true, true, 0.5L, 0},
      {"-5", true, true, -5.0L, 0},
      {"-.25", true, true, -0.25L, 0},
      {"+3", true, true, 3.0L, 0},
      {"xmax", true, false, 0.0L, xmax},
      {"XMAX", true, false, 0.0L, xmax},
      {"nothere", false, false, 0.0L, 0},
      {"-x", false, false, 0.0L, 0},
      {"5a", false, false, 0.0L, 0},
      {"", false, false, 0.0L, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SliderBound b;
    EXPECT_EQ(ReadSliderBound(c.text, b), c.read);
    // After a refusal only the return value counts; the bound's fields are not looked at.
    if (!c.read) continue;
    EXPECT_EQ(b.IsNumber, c.number);
    // Plain equality will do because every number in the table, such as 12.5 or -0.25, is exact in
    // binary.
    EXPECT_EQ(b.Value, c.value);
    EXPECT_EQ(b.VarNo, c.var_no);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
