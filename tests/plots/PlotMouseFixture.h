// PlotMouseFixture.h - one shown plot whose frame runs from (100, 50) to
// (500, 350) with a line of X 0..100 and Y 0..100 (interval 10), and
// helpers that press, move and release as a window reports them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "CoreFixture.h"
#include "plots/edit/PlotMouse.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/model/PlotWindow.h"

namespace kyv {

// The frame is 400 x 300 px, so with both axes at 0..100 one X unit is 4 px and one Y unit 3 px: x
// = 100 + 4X and y = 350 - 3Y. Data (10, 10) lies at pixel (140, 320).
inline constexpr SmallRect kMouseFrame{100, 50, 500, 350};

class PlotMouseTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    MultiplePlotRec& p = *AppendNewPlot(PlotFormState());
    // The frame goes into the record before PlotTabControlChange below, because that call fills
    // the working copy that Frame() reads.
    p.PlotWInfo.PlotClipRect = kMouseFrame;
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotType = PlotTypeInd::Both;
    // Index 1 holds X and index 2 holds Y; index 0 is left at zero.
    line->MinV = {0.0L, 0.0L, 0.0L};
    line->MaxV = {0.0L, 100.0L, 100.0L};
    line->Interval = {0.0L, 10.0L, 10.0L};
    p.PlotInfoList.push_back(std::move(line));
    Form().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    MakeResizeRect(Form());
    mouse_ = std::make_unique<PlotMouse>(Form());
  }

  static PlotFormRec& Form() { return PlotFormState(); }
  // Looks the plot up afresh at each call, so after a zoom it returns the new plot. With
  // CurrentPlot 0 the index wraps to a huge value and at() throws.
  static MultiplePlotRec& Plot() {
    return *Form().PlotList.at(static_cast<std::size_t>(Form().CurrentPlot - 1));
  }
  static PlotInfoRec& Line(std::size_t i = 0) { return *Plot().PlotInfoList.at(i); }
  // The list owns the record through a pointer, so the returned reference stays valid when more
  // texts are added.
  static PlotTextRec& AddText(SmallRect r, std::int32_t size = 10) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = "text";
    t->theRect = r;
    t->SizeNo = size;
    Plot().PlotTextList.push_back(std::move(t));
    return *Plot().PlotTextList.back();
  }
  static PlotObjectRec& AddObject(PlotObjecttype type, SmallRect r) {
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = type;
    o->theRect = r;
    o->LineNo = 1;
    Plot().PlotObjectList.push_back(std::move(o));
    return *Plot().PlotObjectList.back();
  }
  // The frame as the working copy holds it.
  static SmallRect Frame() { return Form().Shown.PlotWInfo.PlotClipRect; }

  static PlotMouseEvent At(std::int32_t x, std::int32_t y, bool shift = false,
                           bool ctrl = false) {
    PlotMouseEvent e;
    e.At = {x, y};
    e.Shift = shift;
    e.Ctrl = ctrl;
    return e;
  }
  // Leaves the button down, for tests that look at the state in the middle of a drag.
  PlotMouseResult Press(std::int32_t x, std::int32_t y, bool shift = false,
                        bool ctrl = false) {
    return mouse_->Press(At(x, y, shift, ctrl));
  }
  // Press, one move, release.
  PlotMouseResult Drag(Point32 from, Point32 to, bool shift = false,
                       bool ctrl = false) {
    mouse_->Press(At(from.X, from.Y, shift, ctrl));
    mouse_->Move(At(to.X, to.Y, shift, ctrl));
    return mouse_->Release(At(to.X, to.Y, shift, ctrl));
  }
  // The flag belongs to mouse_, which SetUp replaces, so a test that runs SetUp again has to call
  // this afterwards.
  void ShowToolBar() {
    mouse_->Facts.ToolBarVisible = true;
    mouse_->Facts.ToolBar = {600, 400, 640, 520};  // away from the plot
  }

  std::unique_ptr<PlotMouse> mouse_;
};

}  // namespace kyv
