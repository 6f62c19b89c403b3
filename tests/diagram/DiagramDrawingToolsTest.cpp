// DiagramDrawingToolsTest.cpp - Add Point and Delete Point on the Diagram
// window's selected polyline.
#include "diagram/DiagramDrawingTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ProgramFixture.h"
#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramDrawingToolsTest : public ProgramTest {
 protected:
  DiagramObjectRec& Poly(const std::vector<PlotPoint>& pts, std::int32_t pt) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PPolyLine;
    o->Pts = pts;
    o->Pts.resize(kPolyLinePoints);
    o->NPts = static_cast<std::int32_t>(pts.size());
    o->SelectedPt = pt;
    o->Selected = true;
    DiagramObjectRec& r = *o;
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    sel_.SelectedObjectPtr = &r;
    return r;
  }
  static std::vector<PlotPoint> Points(const DiagramObjectRec& o) {
    return {o.Pts.begin(), o.Pts.begin() + o.NPts};
  }
  DiagramSelection sel_;
};

TEST_F(DiagramDrawingToolsTest, AddAndDeletePointOnTheSelectedVertex) {
  // Add Point on vertex 1 of (0, 0), (100, 50), (200, 0): after it, at the
  // midpoint (50, 25) plus (10, 10); on vertex 3 before it, at (150, 25)
  // plus (10, 10).
  const std::vector<PlotPoint> three{{0, 0}, {100, 50}, {200, 0}};
  struct Case {
    const char* name;
    bool add;
    std::int32_t vertex;
    bool selected;
    std::vector<PlotPoint> after;
    bool changed;
  };
  const Case cases[] = {
      {"add on vertex 1", true, 1, true, {{0, 0}, {60, 35}, {100, 50}, {200, 0}}, true},
      {"add on vertex 3", true, 3, true, {{0, 0}, {100, 50}, {160, 35}, {200, 0}}, true},
      {"delete vertex 2", false, 2, true, {{0, 0}, {200, 0}}, true},
      {"no vertex selected", true, 0, true, three, false},
      {"the polyline not selected", false, 2, false, three, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramFormState().ObjectList.Objects.clear();
    DiagramObjectRec& o = Poly(three, c.vertex);
    o.Selected = c.selected;
    const bool changed = c.add ? AddDiagramPolyLinePoint(sel_)
                               : DeleteDiagramPolyLinePoint(sel_);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(Points(o), c.after);
  }
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(DiagramDrawingToolsTest, TheFiveHundredAndFirstVertexIsRefused) {
  std::vector<PlotPoint> full;
  for (std::int32_t k = 0; k < kPolyLinePoints; ++k) full.push_back({k, k});
  DiagramObjectRec& o = Poly(full, 2);
  EXPECT_FALSE(AddDiagramPolyLinePoint(sel_));
  EXPECT_EQ(Points(o), full);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, GetMessageText(810));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
