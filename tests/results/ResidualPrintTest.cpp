// ResidualPrintTest.cpp - the Residuals window on the recording device:
// fields at their character columns, bold and red spans switching fonts
// inside a field, only the first field where the Equations window is
// withheld, and a solved document's listing on paper.
#include "results/ResidualPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingPrintFixture.h"
#include "app/CalculationCommands.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr int kMargin = kRecordedMargin;
constexpr int kCw = kRecordedCharWidth;
constexpr RGBColour kRed{255, 0, 0};
constexpr RGBColour kBlack{0, 0, 0};

struct Drawn {
  std::string text;
  int x;
  int font;
  RGBColour colour;
  bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& d, std::ostream* os) {
  *os << "\"" << d.text << "\" at " << d.x << " font " << d.font << " rgb("
      << int(d.colour.Red) << "," << int(d.colour.Green) << ","
      << int(d.colour.Blue) << ")";
}

class ResidualPrintTest : public RecordingPrintTest {
 protected:
  void SetUp() override {
    RecordingPrintTest::SetUp();
    ASSERT_TRUE(BeginPrintJob("residuals", 1));
    header_texts_ = device_.Pages.back().Texts.size();
  }
  void TearDown() override {
    EndPrintJob(false);
    RecordingPrintTest::TearDown();
  }
  // What the job drew after its page header.
  std::vector<Drawn> Printed() const {
    std::vector<Drawn> out;
    const auto& texts = device_.Pages.front().Texts;
    for (std::size_t i = header_texts_; i < texts.size(); ++i)
      if (!texts[i].Text.empty())
        out.push_back({texts[i].Text, texts[i].X, texts[i].FontNo,
                       texts[i].Colour});
    return out;
  }

  std::size_t header_texts_ = 0;
};

// Block 2's line: its number bold, the integration variable t red in the
// text field, h bold there.
TEST_F(ResidualPrintTest, FieldsStandAtTheirColumnsAndSpansSwitchFonts) {
  ResidualListingLine line;
  line.text = "2\t 2.000E-05\t 3.000E-09\t OK \t14\t0\th = t + 1";
  const auto text_at = static_cast<std::int32_t>(line.text.find("h ="));
  line.spans = {{0, 1, false},                   // "2"
                {text_at, text_at + 1, false},   // "h"
                {text_at + 4, text_at + 5, true}};  // "t"
  ResidualListing listing;
  listing.lines = {line};

  struct Case {
    const char* name;
    bool withheld;
    std::vector<Drawn> drawn;
  };
  const std::vector<Drawn> all = {
      {"2", kMargin, kPrintFontBold, kBlack},
      {" 2.000E-05", kMargin + 7 * kCw, kPrintFontNormal, kBlack},
      {" 3.000E-09", kMargin + 20 * kCw, kPrintFontNormal, kBlack},
      {" OK ", kMargin + 33 * kCw, kPrintFontNormal, kBlack},
      {"14", kMargin + 39 * kCw, kPrintFontNormal, kBlack},
      {"0", kMargin + 48 * kCw, kPrintFontNormal, kBlack},
      {"h", kMargin + 60 * kCw, kPrintFontBold, kBlack},
      {" = ", kMargin + 61 * kCw, kPrintFontNormal, kBlack},
      {"t", kMargin + 64 * kCw, kPrintFontNormal, kRed},
      {" + 1", kMargin + 65 * kCw, kPrintFontNormal, kBlack},
  };
  const Case cases[] = {
      {"every field", false, all},
      {"Equations window withheld", true, {all.front()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device_.Pages.front().Texts.resize(header_texts_);
    const int line_before = PrintJob().PrintLine;
    PrintResidualListing(listing, c.withheld);
    EXPECT_EQ(Printed(), c.drawn);
    EXPECT_EQ(PrintJob().PrintLine, line_before + 1);
    for (const RecordedText& t : device_.Pages.front().Texts) {
      if (&t - &device_.Pages.front().Texts[0] >=
          static_cast<std::ptrdiff_t>(header_texts_)) {
        EXPECT_EQ(t.Y, PrintJob().PrintLine * PrintJob().LineHeight);
      }
    }
  }
}

// y = 2 and x = y + 1 are solved one after the other: each line's first
// name is bold, at the column of the text field.
TEST_F(ResidualPrintTest, SolvedDocumentPrintsItsListingWithoutLegends) {
  G().FormatInfo.AutoCheckUnits = true;
  SetEquations("x = y + 1\ny = 2\n");
  (void)RunSolveCommand(CalcWindowsRec{});
  ASSERT_FALSE(HasError(ErrorState()));
  PrintResiduals(nullptr, /*first_field_only=*/false);
  const std::vector<Drawn> printed = Printed();
  const auto has = [&](const Drawn& d) {
    return std::find(printed.begin(), printed.end(), d) != printed.end();
  };
  const int text_x = kMargin + 60 * kCw;
  EXPECT_TRUE(has({"Equations", text_x, kPrintFontNormal, kBlack}));
  EXPECT_TRUE(has({"x", text_x, kPrintFontBold, kBlack}));
  EXPECT_TRUE(has({"y", text_x, kPrintFontBold, kBlack}));
  const std::string legend = GetMessageText(kMsgBoldVariablesLegend);
  for (const Drawn& d : printed) EXPECT_NE(d.text, legend);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
