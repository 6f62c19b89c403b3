// WebDescriptionPicturesUiTest.cpp - a web description's pictures made by
// the picture makers the main window lends: the drawing and a plot as
// GIF files read back by giflib's own decoder.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DesktopFixture.h"
#include "TempDir.h"
#include "app/DistributableWeb.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class WebDescriptionPicturesUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
  static DiagramObjectRec& AddObject(PlotObjecttype kind, SmallRect at) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = at;
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    return *DiagramFormState().ObjectList.Objects.back();
  }
  TempDir dir_;
};

// A GIF's screen size and whether its pixel at (x, y) is the transparent
// colour.
struct GifRead {
  int width = -1;
  int height = -1;
  bool clear_at_probe = false;
  bool ink_at_mark = false;
};

GifRead ReadGif(const fs::path& file, int probe_x, int probe_y, int mark_x,
                int mark_y) {
  GifRead r;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (gif == nullptr) return r;
  r.width = gif->SWidth;
  r.height = gif->SHeight;
  GraphicsControlBlock control;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 &&
      DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK &&
      control.TransparentColor >= 0) {
    const SavedImage& image = gif->SavedImages[0];
    const int w = image.ImageDesc.Width;
    const auto at = [&](int x, int y) {
      return static_cast<int>(image.RasterBits[y * w + x]);
    };
    r.clear_at_probe = at(probe_x, probe_y) == control.TransparentColor;
    r.ink_at_mark = at(mark_x, mark_y) != control.TransparentColor;
  }
  DGifCloseFile(gif, &error);
  return r;
}

TEST_F(WebDescriptionPicturesUiTest, DrawingAndPlotGifsHaveTheirSizes) {
  DiagramObjectRec& box = AddObject(PlotObjecttype::PBox, {10, 20, 110, 60});
  box.LineColor = 0x0000FF;
  box.FillColor = 0x0000FF;
  box.FillStyleNo = 1;  // solid
  AddObject(PlotObjecttype::PMeta, {200, 30, 400, 230}).DiagPlotWindowNo = 1;

  WebDescriptionInput in;
  in.ProgramFile = dir_.path() / "pump";
  in.ClientWidth = 600;
  in.ClientHeight = 350;
  ASSERT_TRUE(WriteWebDescription(in, DiagramFormState(), {}));
  EXPECT_TRUE(services_->boxes.empty());

  // From the origin to the plot's right and lower edge; the box is drawn,
  // the plot's place left clear.
  const GifRead drawing =
      ReadGif(dir_.path() / "IMGS" / "IMG0.gif", 300, 130, 60, 40);
  EXPECT_EQ(drawing.width, 400);
  EXPECT_EQ(drawing.height, 230);
  EXPECT_TRUE(drawing.clear_at_probe);
  EXPECT_TRUE(drawing.ink_at_mark);

  const GifRead plot = ReadGif(dir_.path() / "IMGS" / "PLOT1.gif", 0, 0, 0, 0);
  EXPECT_EQ(plot.width, 200);
  EXPECT_EQ(plot.height, 200);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
