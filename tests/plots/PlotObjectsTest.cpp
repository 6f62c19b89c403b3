// PlotObjectsTest.cpp - drawing objects of a plot in the display list:
// pictures behind or in front of the curves, line and outline styles, pen
// widths by scale, smooth polylines, polygon fills bound to a variable,
// grey on paper without colour, kinds that are not drawn; and pictures by
// the signature of their bytes, drawn or shown as the placeholder.
#include "plots/render/PlotObjects.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "CoreFixture.h"
#include "FixedWidthPlotTextMetrics.h"
#include "PlotDrawing.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPictures.h"

namespace kyv {
namespace KYV_TEST_UID {

// A whole 2 x 2 PNG file (signature, header, data and end chunks).
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02,
    0x08, 0x02, 0x00, 0x00, 0x00, 0xFD, 0xD4, 0x9A, 0x73, 0x00, 0x00, 0x00,
    0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00,
    0x44, 0x0C, 0x10, 0x0A, 0x00, 0x1F, 0xEE, 0x03, 0xFD, 0x8B, 0x5F, 0x14,
    0xD4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60,
    0x82};

constexpr std::int32_t kRed = 0x0000FF;  // 0x00BBGGRR

class PlotObjectsTest : public CoreTest {
 protected:
  PlotObjectRec& Add(PlotObjecttype type, Rect32 r, int line_no = 1) {
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = type;
    o->theRect = RectToSmallRect(r);
    o->LineNo = line_no;
    o->LineColor = kRed;
    plot_.PlotObjectList.push_back(std::move(o));
    return *plot_.PlotObjectList.back();
  }
  PlotPicture Objects(PlotOutputContext out = PlotOutputContext(),
                      bool pictures_only = false) {
    PlotCanvas canvas(metrics_);
    DrawPlotObjects(plot_, canvas, out, pictures_only, extent_);
    return PlotPicture(canvas.TakeItems());
  }
  static std::vector<const DisplayItem*> OfKind(const PlotPicture& pic,
                                                DisplayItemKind kind) {
    std::vector<const DisplayItem*> found;
    for (const DisplayItem& item : pic.Items())
      if (item.Kind == kind) found.push_back(&item);
    return found;
  }
  // The pen and brush in force at the first item of `kind`.
  static std::pair<DisplayItem, DisplayItem> StateAt(const PlotPicture& pic,
                                                     DisplayItemKind kind) {
    DisplayItem pen;
    DisplayItem brush;
    for (const DisplayItem& item : pic.Items()) {
      if (item.Kind == DisplayItemKind::Pen) pen = item;
      if (item.Kind == DisplayItemKind::Brush) brush = item;
      if (item.Kind == kind) break;
    }
    return {pen, brush};
  }

  FixedWidthPlotTextMetrics metrics_;
  MultiplePlotRec plot_ = TestPlot();
  Rect32 extent_{100, 50, 600, 450};
};

// The painter draws pictures before the curves and everything else after
// them; a transparent picture only before.
TEST_F(PlotObjectsTest, PicturesBehindTheCurves) {
  PlotInfoRec& line = AddLine(plot_, 0, 10, 0, 10);
  SetPoints(line, {0, 10}, {0, 10});
  for (const bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    plot_.PlotObjectList.clear();
    PlotObjectRec& pic = Add(PlotObjecttype::PMeta, {150, 100, 170, 120});
    pic.aMeta = kPng;
    pic.aMetaWidth = pic.aMetaHeight = 20;
    pic.isTransparent = transparent;
    const PlotPicture drawn = Draw(plot_);
    std::vector<std::size_t> pictures;
    std::size_t curve = 0;
    for (std::size_t i = 0; i < drawn.Items().size(); ++i) {
      const DisplayItem& item = drawn.Items()[i];
      if (item.Kind == DisplayItemKind::Picture) pictures.push_back(i);
      if (item.Kind == DisplayItemKind::Polyline && item.Points.size() == 2 &&
          item.Points.front() == Point32{100, 450} &&
          item.Points.back() == Point32{600, 50})
        curve = i;
    }
    ASSERT_GT(curve, 0u);
    ASSERT_EQ(pictures.size(), transparent ? 1u : 2u);
    EXPECT_LT(pictures.front(), curve);
    if (!transparent) { EXPECT_GT(pictures.back(), curve); }
  }
}

TEST_F(PlotObjectsTest, LineStyleFourIsDashedAndNoOutline) {
  Add(PlotObjecttype::PLine, {100, 200, 200, 200}, 4);
  Add(PlotObjecttype::PBox, {300, 300, 340, 330}, 4).FillStyleNo = 1;
  const PlotPicture pic = Objects();
  // Dashes 12 long with gaps of 4: the first two strokes of the line.
  EXPECT_TRUE(pic.HasStroke({100, 200}, {112, 200}));
  EXPECT_TRUE(pic.HasStroke({116, 200}, {128, 200}));
  EXPECT_FALSE(pic.HasStroke({100, 200}, {200, 200}));
  EXPECT_EQ(StateAt(pic, DisplayItemKind::RoundRect).first.PenStyle,
            DisplayPenStyle::None);
}

// Thin and thick pens are 1 and 2 pixels up to scale 2, then rnd(scale)
// and rnd(2 scale).
TEST_F(PlotObjectsTest, PenWidthsByScale) {
  struct Case {
    Real scale;
    int line_no;
    int width;
  };
  const Case cases[] = {{1.5L, 1, 1}, {1.5L, 2, 2}, {3.0L, 1, 3}, {3.0L, 2, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " " << c.line_no);
    plot_.PlotObjectList.clear();
    Add(PlotObjecttype::PLine, {100, 100, 150, 100}, c.line_no);
    PlotOutputContext out;
    out.PlotScale = c.scale;
    EXPECT_EQ(StateAt(Objects(out), DisplayItemKind::Polyline).first.PenWidth,
              c.width);
  }
}

TEST_F(PlotObjectsTest, SmoothPolylineUsesWholeBezierPieces) {
  PlotObjectRec& o = Add(PlotObjecttype::PPolyLine, {0, 0, 60, 60});
  o.SingleArrow = true;
  o.Smooth = true;
  for (int i = 0; i < 6; ++i) o.Pts.push_back({10 * i, 10 * i + 5});
  o.NPts = 6;
  const PlotPicture pic = Objects();
  const auto curves = OfKind(pic, DisplayItemKind::Bezier);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(curves[0]->Points,
            (std::vector<Point32>{{0, 5}, {10, 15}, {20, 25}, {30, 35}}));
}

// A fill bound to a variable takes its value as a colour value when it
// holds one inside 0..0xFFFFFF; otherwise the stored fill stays.
TEST_F(PlotObjectsTest, PolygonFillFromAVariable) {
  BlockRec& main = *G().MainBlock;
  for (const Real value : {kNoValue, Real{0x00FF00}, 1e12L}) {
    auto v = std::make_unique<VariableRec>();
    v->Name = "c";
    v->InUse = 1;
    v->Value = value;
    main.Variable.push_back(std::move(v));
  }
  main.NVars = 3;
  struct Case {
    std::int32_t var_no;
    RGBColour fill;
  };
  const Case cases[] = {{1, RGBColour{0, 0, 255}},
                        {2, RGBColour{0, 255, 0}},
                        {3, RGBColour{0, 0, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.var_no);
    plot_.PlotObjectList.clear();
    PlotObjectRec& o = Add(PlotObjecttype::PPolyLine, {0, 0, 60, 60});
    o.Pts = {{0, 0}, {60, 0}, {60, 60}};
    o.NPts = 3;
    o.FillStyleNo = 1;
    o.FillColor = 0xFF0000;  // blue
    o.FillColorVarNo = c.var_no;
    EXPECT_EQ(StateAt(Objects(), DisplayItemKind::Polygon).second.Colour,
              c.fill);
  }
}

// Paper without colour: a red box is the grey of its brightness,
// 0.3 * 255 = 76.5, to even 76; with colour it stays red.
TEST_F(PlotObjectsTest, MonochromePaperTurnsColoursGrey) {
  PlotObjectRec& box = Add(PlotObjecttype::PBox, {100, 100, 140, 130});
  box.FillColor = kRed;
  box.FillStyleNo = 1;
  PlotOutputContext paper;
  paper.IsPrinting = true;
  const auto grey = StateAt(Objects(paper), DisplayItemKind::RoundRect);
  EXPECT_EQ(grey.first.Colour, (RGBColour{76, 76, 76}));
  EXPECT_EQ(grey.second.Colour, (RGBColour{76, 76, 76}));
  paper.PrintColor = true;
  EXPECT_EQ(StateAt(Objects(paper), DisplayItemKind::RoundRect).second.Colour,
            (RGBColour{255, 0, 0}));
}

TEST_F(PlotObjectsTest, DiagramKindsNeitherDrawnNorCounted) {
  for (const PlotObjecttype type :
       {PlotObjecttype::PRTF, PlotObjecttype::PCheckBox,
        PlotObjecttype::PRadioGroup, PlotObjecttype::PGroup}) {
    SCOPED_TRACE(static_cast<int>(type));
    plot_.PlotObjectList.clear();
    Add(type, {700, 600, 800, 700});
    const PlotPicture pic = Objects();
    for (const DisplayItem& item : pic.Items()) {
      EXPECT_NE(item.Kind, DisplayItemKind::Polygon);
      EXPECT_NE(item.Kind, DisplayItemKind::TextAt);
    }
    EXPECT_EQ(extent_, (Rect32{100, 50, 600, 450}));
  }
}

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

// The placeholder for bytes nothing draws; a picture item of the stored
// size for the rest.
TEST_F(PlotObjectsTest, PicturesBySignature) {
  std::vector<std::uint8_t> emf(88, 0);
  emf[0] = 1;
  emf[40] = ' ';
  emf[41] = 'E';
  emf[42] = 'M';
  emf[43] = 'F';
  const std::vector<std::uint8_t> wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0};
  const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10,
                                          'J',  'F',  'I',  'F',  0xFF, 0xD9};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    PictureKind kind;
  };
  const std::vector<Case> cases = {
      {"png", kPng, PictureKind::Png},
      {"jpeg", jpeg, PictureKind::Jpeg},
      {"svg",
       Bytes("<?xml version=\"1.0\"?>\n<svg width=\"4\" height=\"4\"></svg>"),
       PictureKind::Svg},
      {"emf", emf, PictureKind::Emf},
      {"wmf", wmf, PictureKind::Wmf},
      {"truncated png", {kPng.begin(), kPng.begin() + 40}, PictureKind::Unknown},
      {"random bytes", {0x13, 0x77, 0x00, 0xC4, 0x5A, 0x5A, 0x01},
       PictureKind::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PictureKindOf(c.bytes), c.kind);
    plot_.PlotObjectList.clear();
    PlotObjectRec& o = Add(PlotObjecttype::PMeta, {150, 100, 300, 300});
    o.aMeta = c.bytes;
    o.aMetaWidth = 40;
    o.aMetaHeight = 30;
    const PlotPicture pic = Objects();
    const auto pictures = OfKind(pic, DisplayItemKind::Picture);
    const DisplayItem* label = pic.FindText(std::string(kPicturePlaceholderLabel));
    if (IsDrawnPictureKind(c.kind)) {
      ASSERT_EQ(pictures.size(), 1u);
      EXPECT_EQ(pictures[0]->Box, (Rect32{150, 100, 190, 130}));
      EXPECT_EQ(pictures[0]->Picture, c.bytes);
      EXPECT_EQ(label, nullptr);
      continue;
    }
    EXPECT_TRUE(pictures.empty());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Box.Left, 152);
    EXPECT_EQ(label->Box.Top, 102);
    EXPECT_EQ(StateAt(pic, DisplayItemKind::Polygon).second.Colour,
              kPicturePlaceholderFill);
    const auto boxes = OfKind(pic, DisplayItemKind::Polygon);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->Points.front(), (Point32{150, 100}));
    EXPECT_EQ(boxes[0]->Points[2], (Point32{189, 129}));
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
