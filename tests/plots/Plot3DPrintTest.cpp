// Plot3DPrintTest.cpp - a 3-D plot on the print job's recording device:
// the description above the picture, the picture stretched at the
// printer's resolution over the screen's, the key's labels and the plot's
// texts placed on it, the records given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "RecordingPrintFixture.h"
#include "plots/Plot3DFixture.h"
#include "plots/model/Plot3DPanel.h"
#include "plots/model/PlotRecs.h"
#include "plots/output/Plot3DPicture.h"

namespace kyv {
namespace KYV_TEST_UID {

class Plot3DPrintTest : public RecordingPrintTest {
 protected:
  void SetUp() override {
    RecordingPrintTest::SetUp();
    PrintJob().Printing = true;
    ASSERT_TRUE(BeginPrintJob("plot", 1));
  }
  void TearDown() override {
    EndPrintJob(false);
    RecordingPrintTest::TearDown();
  }
  std::vector<RecordedText> Printed() const {
    std::vector<RecordedText> texts;
    for (const RecordedPage& page : device_.Pages)
      texts.insert(texts.end(), page.Texts.begin(), page.Texts.end());
    return texts;
  }
  FixedWidthPlotTextMetrics metrics_;
  JobPlotPainter painter_;
};

TEST_F(Plot3DPrintTest, PictureWithKeyAndTexts) {
  MultiplePlotRec plot;
  auto line = Make3DSurfaceLine(2, [](int, int) { return 0.5L; }, [](int, int) { return 0.5L; });
  line->XYData[1][3] = 0.0L;  // Z from 0 to 1000
  line->XYData[2][3] = 1000.0L;
  plot.PlotInfoList.push_back(std::move(line));
  auto text = std::make_unique<PlotTextRec>();
  text->theText = "Pump map";
  text->theRect = {50, 40, 999, 999};
  plot.PlotTextList.push_back(std::move(text));
  plot.PlotWInfo.PlotClipRect = {0, 0, 600, 400};  // the view
  plot.PlotWInfo.Description = "Surface";
  plot.PlotWInfo.PrintDescription = true;
  const std::unique_ptr<Plot3DPanelModel> m = Plot3DModelOf(plot);
  ASSERT_TRUE(m->c.ShowLegendCB);
  const std::vector<std::uint8_t> picture{1, 2, 3};
  const PlotPrintResult r =
      PrintPlot3D(plot, *m, PrintJob(), metrics_, painter_, picture, 600, 400, 96);
  // 600 screen pixels at 600 / 96.
  EXPECT_EQ(r.Scale, 6.25L);
  const int left = (PrintJob().PageWidth + PrintJob().RightMargin - 3750) / 2;
  const std::vector<RecordedText> texts = Printed();
  const auto find = [&](const std::string& s) {
    return std::find_if(texts.begin(), texts.end(), [&](const RecordedText& t) { return t.Text == s; });
  };
  ASSERT_NE(find("Surface"), texts.end());
  const auto title = find("Pump map");
  ASSERT_NE(title, texts.end());
  // At the text's corner, 50 x 6.25 and 40 x 6.25 into the picture.
  EXPECT_NEAR(title->X, left + 312, 15);
  EXPECT_NEAR(title->Y, r.Top + 250, 15);
  EXPECT_GT(r.Top, find("Surface")->Y);
  const auto top_label = find("1000");
  ASSERT_NE(top_label, texts.end());
  EXPECT_EQ(top_label->X, left + 187);  // 30 x 6.25
  EXPECT_NE(find("0"), texts.end());
  EXPECT_EQ(plot.PlotTextList[0]->theRect, (SmallRect{50, 40, 999, 999}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
