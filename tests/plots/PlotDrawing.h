// PlotDrawing.h - what the plot drawing tests share: a plot with a fixed
// rectangle and axis fonts, its lines, and the display list it draws with
// questions about it (strokes, fills, polylines and texts with the pen or
// font in force).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "core/style/DisplayList.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"

namespace kyv {

// A plot whose rectangle runs from (h0, vmax) to (hmax, v0), labels in
// 12-pixel fonts, ticks 5 and minor ticks 3 pixels long.
inline MultiplePlotRec TestPlot(std::int32_t h0 = 100, std::int32_t vmax = 50,
                                std::int32_t hmax = 600,
                                std::int32_t v0 = 450) {
  MultiplePlotRec plot;
  plot.H0 = h0;
  plot.HMax = hmax;
  plot.VMax = vmax;
  plot.V0 = v0;
  PlotWInfoRec& w = plot.PlotWInfo;
  w.PlotClipRect = RectToSmallRect({h0, vmax, hmax, v0});
  for (int side = 0; side < 4; ++side) w.AxisSizeNo[side] = 12;
  w.MajorTickSize = 5;
  w.MinorTickSize = 3;
  return plot;
}

// A line of the plot with these limits, labels of whole numbers, drawn
// solid black, numbered after the lines before it.
inline PlotInfoRec& AddLine(MultiplePlotRec& plot, Real xlo, Real xhi,
                            Real ylo, Real yhi) {
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotNo = static_cast<std::int32_t>(plot.PlotInfoList.size()) + 1;
  line->XScale = 1;
  line->YScale = 1;
  line->MinV = {0, xlo, ylo};
  line->MaxV = {0, xhi, yhi};
  line->Style = {0, 1, 1};
  line->LineNo = 1;
  line->SymbolShowEvery = 1;
  plot.PlotInfoList.push_back(std::move(line));
  return *plot.PlotInfoList.back();
}

inline void SetPoints(PlotInfoRec& line, std::vector<Real> x,
                      std::vector<Real> y) {
  line.NPts = static_cast<std::int32_t>(x.size());
  line.XYData[1] = std::move(x);
  line.XYData[2] = std::move(y);
}

// The display list of a drawing, with the pen and font in force kept
// alongside each item.
class PlotPicture {
 public:
  explicit PlotPicture(std::vector<DisplayItem> items)
      : items_(std::move(items)) {
    PlotPen pen;
    for (const DisplayItem& item : items_) {
      if (item.Kind == DisplayItemKind::Pen)
        pen = {item.Colour, item.PenWidth, item.PenStyle};
      pens_.push_back(pen);
    }
  }

  const std::vector<DisplayItem>& Items() const { return items_; }

  // A stroke from a to b (as two neighbouring points of a polyline), in
  // `colour` when given.
  int CountStrokes(Point32 a, Point32 b,
                   std::optional<RGBColour> colour = std::nullopt) const {
    int count = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const DisplayItem& item = items_[i];
      if (item.Kind != DisplayItemKind::Polyline) continue;
      if (colour && pens_[i].Colour != *colour) continue;
      for (std::size_t p = 0; p + 1 < item.Points.size(); ++p)
        if (item.Points[p] == a && item.Points[p + 1] == b) ++count;
    }
    return count;
  }
  bool HasStroke(Point32 a, Point32 b,
                 std::optional<RGBColour> colour = std::nullopt) const {
    return CountStrokes(a, b, colour) > 0;
  }
  // A polyline that holds `points` in a row.
  bool HasPolyline(const std::vector<Point32>& points,
                   RGBColour colour) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const DisplayItem& item = items_[i];
      if (item.Kind != DisplayItemKind::Polyline) continue;
      if (pens_[i].Colour != colour) continue;
      const auto at = std::search(item.Points.begin(), item.Points.end(),
                                  points.begin(), points.end());
      if (at != item.Points.end()) return true;
    }
    return false;
  }
  // The polylines drawn in `colour`, in order.
  std::vector<std::vector<Point32>> Polylines(RGBColour colour) const {
    std::vector<std::vector<Point32>> lines;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].Kind == DisplayItemKind::Polyline &&
          pens_[i].Colour == colour)
        lines.push_back(items_[i].Points);
    return lines;
  }
  bool HasFill(const Rect32& r, RGBColour colour) const {
    for (const DisplayItem& item : items_) {
      if (item.Kind != DisplayItemKind::Polygon || item.Points.size() != 4)
        continue;
      if (item.Points[0] == Point32{r.Left, r.Top} &&
          item.Points[2] == Point32{r.Right, r.Bottom} &&
          item.Colour == colour)
        return true;
    }
    // The brush in force is the fill colour.
    RGBColour brush{255, 255, 255};
    for (const DisplayItem& item : items_) {
      if (item.Kind == DisplayItemKind::Brush) brush = item.Colour;
      if (item.Kind == DisplayItemKind::Polygon && item.Points.size() == 4 &&
          item.Points[0] == Point32{r.Left, r.Top} &&
          item.Points[2] == Point32{r.Right, r.Bottom} && brush == colour)
        return true;
    }
    return false;
  }

  std::vector<const DisplayItem*> Texts() const {
    std::vector<const DisplayItem*> texts;
    for (const DisplayItem& item : items_)
      if (item.Kind == DisplayItemKind::TextAt) texts.push_back(&item);
    return texts;
  }
  const DisplayItem* FindText(const std::string& text) const {
    for (const DisplayItem* t : Texts())
      if (t->Text == text) return t;
    return nullptr;
  }
  // `n` texts in a row from the first `first` (followed by `second` when
  // given); fewer when the list ends.
  std::vector<const DisplayItem*> TextRun(
      const std::string& first, std::size_t n,
      const std::string& second = {}) const {
    const std::vector<const DisplayItem*> texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i]->Text != first) continue;
      if (!second.empty() &&
          (i + 1 >= texts.size() || texts[i + 1]->Text != second))
        continue;
      std::vector<const DisplayItem*> run;
      for (std::size_t j = i; j < texts.size() && run.size() < n; ++j)
        run.push_back(texts[j]);
      return run;
    }
    return {};
  }
  // The measured box of a text of the fixed metrics.
  static Rect32 BoxOf(const DisplayItem& t) {
    const auto w = static_cast<std::int32_t>(t.Text.size()) * (t.FontPx / 2);
    return {t.Box.Left, t.Box.Top, t.Box.Left + w,
            t.Box.Top + t.FontPx + t.FontPx / 4};
  }
  std::vector<Rect32> TextBoxesBelow(std::int32_t y) const {
    std::vector<Rect32> boxes;
    for (const DisplayItem* t : Texts())
      if (t->Box.Top > y) boxes.push_back(BoxOf(*t));
    return boxes;
  }

 private:
  std::vector<DisplayItem> items_;
  std::vector<PlotPen> pens_;
};

inline PlotPicture Draw(MultiplePlotRec& plot,
                        PlotOutputContext out = PlotOutputContext(),
                        PlotDrawWindow* window = nullptr) {
  static const FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotDrawWindow own;
  (void)DisplayPlot(plot, canvas, out, window ? *window : own);
  return PlotPicture(canvas.TakeItems());
}

inline std::vector<std::string> LabelsBelow(const PlotPicture& pic,
                                            std::int32_t y) {
  std::vector<std::string> labels;
  for (const DisplayItem* t : pic.Texts())
    if (t->Box.Top > y) labels.push_back(t->Text);
  return labels;
}
inline std::vector<std::string> LabelsLeftOf(const PlotPicture& pic,
                                             std::int32_t x) {
  std::vector<std::string> labels;
  for (const DisplayItem* t : pic.Texts())
    if (PlotPicture::BoxOf(*t).Right <= x) labels.push_back(t->Text);
  return labels;
}
inline std::vector<std::string> LabelsRightOf(const PlotPicture& pic,
                                              std::int32_t x) {
  std::vector<std::string> labels;
  for (const DisplayItem* t : pic.Texts())
    if (t->Box.Left >= x) labels.push_back(t->Text);
  return labels;
}

}  // namespace kyv
