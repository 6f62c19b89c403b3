// ReportDialogModels.h - the Report's small dialogs without their widgets:
// the clipboard formats Paste Special offers, and the tab-stop list of the
// Set Tab Positions dialog with its units, additions and what OK writes.
// The Diagram window's rich-text items use them as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// One line of Paste Special: its caption and the position of its format
// in the clipboard's list.
struct PasteFormatLine {
  std::string Caption;
  int FormatNo = 0;
};

// The lines for a clipboard holding `formats` (MIME types, in its order):
// "Text", "BitMap" (any raster image), "Picture" (SVG), "Formatted Text
// (RTF)", each once; other formats are not offered.
std::vector<PasteFormatLine> PasteSpecialLines(
    const std::vector<std::string>& formats);

// The tab stops of a paragraph as the dialog lists them.
class TabStopsModel {
 public:
  // The stops [pt], shown in the current unit with two decimals.
  void Load(const std::vector<std::int32_t>& points);

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Centimetres() const { return cm_; }
  std::string_view UnitsCaption() const { return cm_ ? "cm" : "in"; }
  // The units panel clicked: every line converted to the other unit.
  void SwitchUnits();

  std::string Edit;   // the new position typed
  int Selected = -1;  // the list's selected line
  bool AddEnabled() const;
  bool RemoveEnabled() const { return Selected >= 0; }

  // Puts the edit's position in order into the list and empties the
  // edit; a text already listed is ignored, one that is no number beeps
  // and stays. Lines that no longer read go, with a beep each.
  void Add();
  void Remove();

  // What OK writes: the listed positions [pt], rounded; lines that do not
  // read are skipped.
  std::vector<std::int32_t> Points() const;

 private:
  std::vector<std::string> lines_;
  bool cm_ = false;
};

}  // namespace kyv
