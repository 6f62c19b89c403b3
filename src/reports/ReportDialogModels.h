// ReportDialogModels.h - the Report's small dialogs without their widgets:
// the clipboard formats Paste Special offers, and the tab-stop list of the
// Set Tab Positions dialog with its units, additions and what OK writes.
// The Diagram window's rich-text items use them as well, and the Insert
// Variable dialog both windows open.
#pragma once

#include <cstdint>
#include <optional>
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

// The Insert Variable dialog: the main block's variables in alphabetical
// order and how a reference shows (name, value, units).
class InsertVarDlgModel {
 public:
  // Upper-case names in alphabetical order; names beginning with "@",
  // variables with InUse -9 and, while HideArrays, array elements left
  // out. The first line is selected.
  void FillVarList();
  const std::vector<std::string>& Lines() const { return lines_; }

  bool HideArrays = false;
  bool Name = true;
  bool Value = true;
  bool Units = true;
  int Selected = -1;
  bool OkEnabled() const;

  // The kind of the three boxes (1 value, 2 value and units, 3 all, 4
  // units, 5 name, 6 name and value); none for no box or name and units.
  std::optional<std::int32_t> Kind() const;
  // OK: false, with the unexpected-event sound, for a combination of
  // boxes that has no kind or no line selected; else VarNo and InsertType.
  bool Ok();
  std::int32_t VarNo = 0;
  std::int32_t InsertType = 0;

 private:
  std::vector<std::string> lines_;
  std::vector<std::int32_t> numbers_;
};

// The marker the Diagram's rich text takes: "#" kind name " ".
std::string RichTextMarker(std::int32_t kind, std::int32_t var_no);

}  // namespace kyv
