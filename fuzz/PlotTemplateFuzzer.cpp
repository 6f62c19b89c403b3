// PlotTemplateFuzzer.cpp - a plot template (".EPT") applied to a shown
// plot with two lines, axis titles and a legend text.
#include "FuzzTargets.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "FuzzSupport.h"
#include "core/style/DrawingGeometry.h"
#include "plots/model/PlotList.h"
#include "plots/output/PlotTemplate.h"

namespace kyv {

// Appends one text to the plot, which takes ownership of it. The rectangle is given as left, top,
// right, bottom and narrowed to the small form the record stores.
static void AddText(MultiplePlotRec& plot, const char* text, Rect32 r,
                    OrientationType orientation) {
  auto t = std::make_unique<PlotTextRec>();
  t->theText = text;
  t->theRect = RectToSmallRect(r);
  t->SizeNo = 12;
  t->Orientation = orientation;
  plot.PlotTextList.push_back(std::move(t));
}

}  // namespace kyv

void kyv::FuzzPlotTemplate(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  for (int k = 0; k < 2; ++k) {
    auto line = std::make_unique<PlotInfoRec>();
    // Line numbers count from 1, so the two lines get 1 and 2.
    line->LineNo = k + 1;
    line->SymbolSize = 9;
    plot.PlotInfoList.push_back(std::move(line));
  }
  // With the clip rectangle set below, 100 to 600 across and 50 to 450 down, this text lies under
  // the plot area, the next one to its left and the last one inside it.
  AddText(plot, "\\b\\iTime", {300, 470, 400, 490},
          OrientationType::Horizontal);
  AddText(plot, "Speed", {20, 200, 40, 300}, OrientationType::Vertical);
  AddText(plot, "run 1", {150, 80, 220, 95}, OrientationType::Horizontal);
  PlotFormRec& form = PlotFormState();
  form.TabIndex = 0;
  PlotTabControlChange(form);
  // Set after the tab change, so that it replaces whatever rectangle the change left in the shown
  // plot.
  form.Shown.PlotWInfo.PlotClipRect = RectToSmallRect({100, 50, 600, 450});
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              bytes.size());
  (void)ApplyPlotTemplate(form, text, "input.EPT", {});
}
