// CustomColorsTest.cpp - the custom colours as the document keeps them:
// read from the "ColorX=BBGGRR" lines, replaced or added when written.
#include "core/document/CustomColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/WindowLinksArea.h"

namespace kyv {
namespace KYV_TEST_UID {

using CustomColorsTest = CoreTest;

TEST_F(CustomColorsTest, SlotsReadTheirLinesAndWhiteOtherwise) {
  WindowLinks().CustomColors = {"ColorA=0A0B0C", "colorc=00ff80",
                                "ColorD=12345",  "ColorE=GG0000",
                                "ColorP=FFFFFE"};
  struct Case {
    int slot;
    std::int32_t colour;  // 0x00BBGGRR, the hex digits of the line
  };
  const Case cases[] = {
      {0, 0x0A0B0C},  {2, 0x00FF80},   {15, 0xFFFFFE},
      {1, 0xFFFFFF},  // no line
      {3, 0xFFFFFF},  // five digits
      {4, 0xFFFFFF},  // not hex
      {16, 0xFFFFFF}, {-1, 0xFFFFFF},  // no such slot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(CustomColour(c.slot), c.colour);
  }
}

TEST_F(CustomColorsTest, WritingReplacesItsLineOrAddsOne) {
  SetDefaultCustomColors();
  const std::size_t lines = WindowLinks().CustomColors.size();
  SetCustomColour(1, 0x382210);
  EXPECT_EQ(WindowLinks().CustomColors.size(), lines);
  EXPECT_EQ(WindowLinks().CustomColors[1], "ColorB=382210");
  EXPECT_EQ(CustomColour(1), 0x382210);
  WindowLinks().CustomColors.clear();
  SetCustomColour(5, 0x0000FF);
  SetCustomColour(99, 0x0000FF);  // no such slot: nothing
  EXPECT_EQ(WindowLinks().CustomColors,
            (std::vector<std::string>{"ColorF=0000FF"}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
