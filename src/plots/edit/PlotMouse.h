// PlotMouse.h - mouse editing of the shown plot without a window: the
// press decides what is grabbed (text, object, frame, resize corner, an
// edge of the frame, the tool bar or the animation panel), moves drag it,
// the release applies it; a press on nothing draws a rubber band that
// selects or zooms into a duplicate tab. Also the line, rectangle and
// ellipse tools, the Cross Hairs, Move Plot and Zoom buttons and the
// cross-hair read-out. Events carry content pixels (window pixels plus
// the scroll positions); what must be drawn over the plot comes back as
// display items and a cursor kind, which the window paints and shows.
// Polylines and polygons are entered click by click as one more gesture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/style/DisplayList.h"
#include "core/style/DrawingGeometry.h"
#include "plots/model/PlotList.h"
#include "plots/propplot/PlotReadout.h"

namespace kyv {

// A band smaller than this many square pixels does nothing.
inline constexpr std::int32_t kMinBandArea = 400;  // [px^2]
// A move of the frame by no more than this, vertically only, is ignored.
inline constexpr std::int32_t kFrameMoveSlack = 1;  // [px]
// How far left and below the tab row a dragged frame may go.
inline constexpr std::int32_t kFrameMinLeft = 50;      // [px]
inline constexpr std::int32_t kFrameBelowTabs = 15;    // [px]

enum class PlotCursor {
  Arrow,
  Drag,      // a text or object body
  SizeAll,   // four-way
  SizeNWSE,
  SizeNESW,
  SizeWE,
  SizeNS,
  Cross,     // a drawing tool
};

struct PlotMouseEvent {
  Point32 At;  // content pixels
  bool Shift = false;
  bool Ctrl = false;
  bool Right = false;  // the right button (presses only)
  std::int64_t TimeMs = 0;  // when it happened, on the window's clock [ms]
};

// What the window says about itself at an event.
struct PlotMouseFacts {
  bool IsPrinting = false;
  bool ToolBarVisible = false;
  Rect32 ToolBar;  // content pixels, when visible
  bool AnimatePanelVisible = false;
  Rect32 AnimatePanel;
  // The visible client area (content pixels); a polyline's first press
  // outside it abandons the figure. Empty when not known.
  Rect32 Client;
};

// What the model lends of the user's answers.
struct PlotMouseHooks {
  // Message 781 with its check box; true for Yes. `dont_ask` comes back
  // ticked or not.
  std::function<bool(bool& dont_ask)> ConfirmZoom;
};

// What an event changed for the window.
struct PlotMouseResult {
  bool Repaint = false;      // the plot is drawn again
  bool TabsChanged = false;  // a zoom tab was added and shows
  bool OpenProperties = false;  // a right press: the double-click action
  bool ToolBarMoved = false;    // to ToolBarAt
  bool PanelMoved = false;      // to the plot's AnimatePanelLeft/Top
  Point32 ToolBarAt;
};

enum class PlotTool { None, Line, Box, Ellipse, PolyLine, Polygon };

// Polyline entry: releases closer in time end a polyline (a double click).
inline constexpr std::int64_t kPolyLineDoubleClickMs = 100;
// A release within this of the last point (each direction) ends a figure
// without adding a point.
inline constexpr std::int32_t kPolyLineSamePoint = 1;  // [px]
// A release within this of the first point closes a polygon.
inline constexpr std::int32_t kPolygonClosing = 3;  // [px]
// Fill of a new polygon: lime (0, 255, 0), as 0x00BBGGRR.
inline constexpr std::int32_t kPolygonFill = 0x0000FF00;

class PlotMouse {
 public:
  explicit PlotMouse(PlotFormRec& form) : form_(form) {}

  PlotMouseHooks Hooks;
  PlotMouseFacts Facts;
  // Whether the zoom with the tool bar hidden asks first (on by default;
  // the question's check box turns it off).
  bool ConfirmZoom = true;

  PlotMouseResult Press(const PlotMouseEvent& e);
  PlotMouseResult Move(const PlotMouseEvent& e);
  PlotMouseResult Release(const PlotMouseEvent& e);
  // Escape: cancels a band or a drawing tool; false when nothing ran.
  bool Escape();
  // Enter: ends the polyline or polygon being entered with the points
  // clicked so far (the pointer's point is not added).
  PlotMouseResult Enter();
  // The window closes or shows another plot: an unfinished tool object is
  // removed and every gesture ends.
  void Cancel();

  // The drawing tools: a new object from the newest one of its kind (or
  // the defaults), drawn by the next press, moves and release. Nothing
  // while printing.
  bool AddLine();
  bool AddBox(PlotObjecttype type);  // PBox or PCircle
  PlotTool Tool() const { return tool_; }
  // A new polyline (true) or polygon (false) entered click by click: the
  // first left press starts it (a right press, or a press outside the
  // client area or on the tool bar abandons it); each release adds the
  // pointer's point. A release on the last point, a double click on a
  // polyline, a release on a polygon's first point (which closes it),
  // Enter, or the 501st point (message 810) ends it; Escape abandons it.
  // Nothing while printing.
  bool AddPolyLine(bool isPolyLine);

  // The 3-D view's left press: with the tool bar up, a text or an object
  // under it is grabbed as on a 2-D plot (true); elsewhere nothing
  // happens here and the view orbits (false). The frame, its edges and
  // the band belong to 2-D plots.
  bool Press3D(const PlotMouseEvent& e, PlotMouseResult& r);
  // The 3-D view's release: ends a drag of texts or objects; afterwards
  // nothing stays selected.
  PlotMouseResult Release3D(const PlotMouseEvent& e);

  // The tool bar's toggles.
  void CrossHairsButtonClick(bool down);
  void ZoomBtnClick();
  void MovePlotButtonClick(bool down);
  bool CrossHairsDown() const { return cross_hairs_; }
  bool ZoomDown() const { return zoom_btn_; }
  bool MovePlotDown() const { return move_plot_btn_; }

  // A gesture runs: the window takes no other command until it ends.
  bool Modal() const;
  PlotCursor Cursor() const { return cursor_; }
  // What the window draws over the plot now: outlines of dragged items
  // or of the frame, the edge line, the band, the rubber line or box,
  // the cross hairs.
  std::vector<DisplayItem> Overlays() const;
  // The status bar's first panel, and whether the status bar shows.
  const std::string& ReadOut() const { return read_out_; }
  bool StatusBarShown() const { return cross_hairs_; }

  // The edge of the frame being dragged (1 left, 2 right, 3 bottom,
  // 4 top; 0 none) and where its line stands.
  std::int32_t ZoomIt() const { return zoom_it_; }
  std::int32_t ZoomV() const { return zoom_v_; }
  // The frame's outline while it is moved or resized.
  const Rect32& PlotRect() const { return plot_rect_; }
  // The last cross-hair point; none after the button goes down.
  const std::optional<Point32>& LastPt() const { return last_pt_; }
  // The band being drawn, normalised; none when none.
  std::optional<Rect32> Band() const;
  // Kind of the first selected item: 1 text, 2 line, 3 rectangle,
  // 4 ellipse, 5 picture, 7 polyline; 0 none.
  std::int32_t SelectedItemKind() const { return item_kind_; }

 private:
  PlotMouseResult LeftPress(const PlotMouseEvent& e);
  bool GrabText(const PlotMouseEvent& e, PlotMouseResult& r);
  bool GrabObject(const PlotMouseEvent& e, PlotMouseResult& r);
  bool GrabEdge(Point32 p);
  void GrabPlotArea(const PlotMouseEvent& e);
  void TakeUndo(std::uint8_t kinds);
  void CrossHairsMove(Point32 p, PlotMouseResult& r);
  void DragItems(const PlotMouseEvent& e);
  void MoveGrabbedObject(PlotObjectRec& o, const PlotMouseEvent& e);
  void MoveFrame(Point32 p);
  void ResizeFrame(const PlotMouseEvent& e);
  void HoverCursor(Point32 p);
  void FinishBand(const PlotMouseEvent& e, PlotMouseResult& r);
  void ZoomToBand(const Rect32& band, PlotMouseResult& r);
  void SelectInBand(const Rect32& band);
  void FinishEdgeDrag(PlotMouseResult& r);
  void FinishFrameMove(PlotMouseResult& r);
  void FinishTool(const PlotMouseEvent& e, PlotMouseResult& r);
  void Set3DModeFlags() const;
  void DropToolObject();
  // The drawing tool's new object, null when it went.
  PlotObjectRec* ToolObject() const;
  bool StartTool(PlotTool tool, PlotObjecttype type);
  bool ArmTool(PlotTool tool, std::unique_ptr<PlotObjectRec> made);
  bool IsPolyTool() const {
    return tool_ == PlotTool::PolyLine || tool_ == PlotTool::Polygon;
  }
  void PolyLinePress(const PlotMouseEvent& e, PlotMouseResult& r);
  // A release (with its time) or Enter (finished, no time) on the figure.
  void PolyLineStep(bool finished, std::optional<std::int64_t> time,
                    PlotMouseResult& r);
  Point32 ToolEnd(const PlotMouseEvent& e) const;
  Rect32 Frame() const;
  bool InPlotArea(Point32 p) const;

  PlotFormRec& form_;
  PlotCursor cursor_ = PlotCursor::Arrow;
  Point32 down_;         // DownX, DownY: the position last processed
  Point32 last_click_;   // LastClickPt
  std::int32_t zoom_it_ = 0;
  std::int32_t zoom_v_ = 0;
  Point32 zoom_pt_;
  Rect32 plot_rect_;       // the frame's outline while dragged
  Rect32 old_clip_rect_;   // the frame at the press
  bool move_tool_bar_ = false;
  bool move_panel_ = false;
  Point32 tool_bar_at_;
  std::int32_t item_kind_ = 0;
  // The rubber band from its start to the pointer.
  bool banding_ = false;
  Point32 band_from_;
  Point32 band_to_;
  // A drawing tool: armed, then drawing from its press.
  PlotTool tool_ = PlotTool::None;
  bool tool_drawing_ = false;
  const MultiplePlotRec* tool_plot_ = nullptr;  // where its object went
  const PlotObjectRec* tool_object_ = nullptr;
  Point32 tool_from_;  // a polyline's previous point
  Point32 tool_to_;    // the rubber line's end
  std::optional<std::int64_t> last_release_ms_;  // a polyline's
  // The toggles and the cross hairs' state.
  bool cross_hairs_ = false;
  bool zoom_btn_ = false;
  bool move_plot_btn_ = false;
  bool has_been_in_rect_ = false;
  std::optional<Point32> last_pt_;
  CrossHairScales scales_;
  std::string read_out_;
};

// The end of a line dragged by one end with Shift held, from its fixed
// end: horizontal, vertical, or slope +-1/2, +-1, +-2 by the pointer's
// offsets.
Point32 ConstrainLineEnd(Point32 fixed, Point32 to);
// The end of the line tool's rubber line with Shift held: horizontal,
// vertical or slope +-1.
Point32 ConstrainToolLine(Point32 from, Point32 to);
// The far corner of the box tool's outline with Shift held: a square of
// the smaller extent, each side towards the pointer.
Point32 ConstrainToolBox(Point32 from, Point32 to);

// One vertex of a polyline (`polygon` false) or polygon being entered at
// `p`: a release at `time` [ms], which `last_release` keeps, or with
// `finished` Enter or the end of the entry. A vertex on the last one, the
// 501st (message 810), a second release within 100 ms of a polyline, or a
// polygon's vertex beside its first (set onto it) finish the figure;
// returns whether it is finished, its bounds then in theRect.
bool TakeFigureVertex(PlotObjectRec& o, Point32 p, bool polygon, bool finished,
                      std::optional<std::int64_t> time,
                      std::optional<std::int64_t>& last_release);

// Zooms the shown plot into `band` (content pixels) on a new " (zoom)"
// tab that then shows; false when it could not be made.
bool ZoomPlotToBand(PlotFormRec& form, const Rect32& band);

}  // namespace kyv
