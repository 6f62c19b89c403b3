// ModifyPlot3D.h - the Modify 3D Points Plot dialog without its widgets:
// the plot's lines listed as "Z vs X and Y", the line, symbol, size,
// "Show every" and colour of the line shown, deleting lines with their
// texts, and the plot's title. Edits reach the line shown only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plots/model/PlotList.h"

namespace kyv {

// The list entry of a 3-D line: its Z name, " vs ", X name, " and ", Y
// name and its table kind; at most 255 characters.
std::string PlotLineName3D(const PlotInfoRec& line);

struct ModPlot3DControls {
  std::string Title;              // "Title:", at most 80 characters kept
  std::int32_t LineIndex = 0;     // "None", "Solid", "Thick"
  std::int32_t SymbolIndex = 0;   // "None", a filled point
  std::int32_t Size = 6;          // [px] 4..18
  std::string ShowEveryText = "2";
  std::int32_t ShowEvery = 2;     // the spin button's number
  std::int32_t ColorIndex = 0;    // 0..15
};

enum class ModPlot3DEnd {
  Stays,         // the plot keeps lines
  OtherTab,      // its last line went: the plot went, the first tab shows
  WindowClosed,  // ... and no tab is left
};

class ModPlot3DModel {
 public:
  // Opens on the shown plot: stores it, takes undo copies of its texts,
  // objects and lines, lists its lines and shows the last.
  explicit ModPlot3DModel(PlotFormRec& form);
  bool Open() const { return plot_ != nullptr; }

  ModPlot3DControls c;

  // "Modify Plot <n>: <caption>".
  std::string Caption() const;
  const std::vector<std::string>& Entries() const { return entries_; }
  // The entry shown (0-based), -1 when the list is empty.
  std::int32_t CurrentEntry() const { return current_; }
  // Points of the line shown.
  std::int32_t Points() const;

  // Apply: the controls go to the line shown.
  void DoApply();
  // A click on entry `entry`: the line shown takes the controls first.
  void PlotListBoxClick(std::int32_t entry);
  void SpinShowUpClick();
  void SpinShowDownClick();
  // Leaving "Show every": its number, within 1 .. points - 1.
  void ShowSymbolEditExit();
  // Deletes the lines of the chosen entries with their texts.
  void DeleteClick(std::vector<std::int32_t> chosen);
  ModPlot3DEnd OKBtnClick();
  // Lines deleted meanwhile come back in place with their texts; other
  // edits stay (undo takes them back).
  void CancelBtnClick();

 private:
  struct TextHold {
    PlotTextRec* Text = nullptr;
    std::int32_t LegendPlotNo = 0;
    std::int32_t VarNo = 0;
  };

  void FillPlotListBox();
  void SetPlotLineInfo();
  void RemoveLineTexts(std::int32_t n);

  PlotFormRec& form_;
  MultiplePlotRec* plot_ = nullptr;
  PlotInfoRec* line_ = nullptr;  // aPlotLinePtr
  std::int32_t current_ = -1;
  std::vector<std::string> entries_;
  // As opened: the lines in order with their grid switches, the texts in
  // order with their line numbers.
  std::vector<PlotInfoRec*> line_order_;
  std::vector<AxisPair<bool>> grid_lines_;
  std::vector<TextHold> text_order_;
  std::vector<std::unique_ptr<PlotInfoRec>> deleted_lines_;
  std::vector<std::unique_ptr<PlotTextRec>> removed_texts_;
};

}  // namespace kyv
