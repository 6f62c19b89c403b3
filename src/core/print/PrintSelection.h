// PrintSelection.h - the Print dialog and its selection dialog without
// their widgets: the item boxes an activation fills from the print items
// and the last run, what a click on an item does, Unselect All, and the
// list of parts of one item with its OK, All, None and Cancel.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"

namespace kyv {

// States of an item's box.
enum PrintBoxState : int {
  kPrintBoxUnchecked = 0,
  kPrintBoxChecked = 1,
  kPrintBoxGrayed = 2,  // some of the item's parts are chosen
};

struct PrintBox {
  bool Enabled = false;
  int State = kPrintBoxUnchecked;
};

// What a click on an item's box asks for.
enum class PrintClick {
  Ignored,  // the box is off
  Toggled,  // the box (and a single part) changed
  Select,   // the selection dialog is to choose the parts
};

class PrintDialogModel {
 public:
  // Copies 1; "Print in color" from the preference; the boxes filled at
  // the first activation.
  PrintDialogModel();

  static constexpr int kHelpContext = 18;

  // The controls besides the item boxes.
  bool LineNumbers = false;  // "with line numbers"
  bool AllPages = true;      // "All", else "Pages"
  std::string RangeText = "1-99";
  int Copies = 1;  // 1 to 999
  bool Color = false;
  bool PageBreaks = false;
  // Fill the item boxes at the next activation.
  bool doReset = true;

  // The dialog shows: the range and the items of the registry now; with
  // doReset the boxes are filled from them and from the last run.
  void Activate();
  // A click on item `tag`'s box.
  PrintClick ItemClick(int tag);
  // The selection dialog closed with `cb_state`.
  void SetBox(int tag, int cb_state) { boxes_[Index(tag)].State = cb_state; }
  // Unchecks every box and deselects the parts a box stands for alone.
  void UnselectAll();

  const PrintBox& Box(int tag) const { return boxes_[Index(tag)]; }
  // The item is chosen: its box is not unchecked.
  bool Chosen(int tag) const { return Box(tag).State != kPrintBoxUnchecked; }
  // The item as the dialog saw it at the last activation; null for a tag
  // that is not an item.
  const PrintItemView* Item(int tag) const;

 private:
  static std::size_t Index(int tag);
  void FillBox(const PrintItemView& item, bool results);
  void ActivateReport() const;

  std::vector<PrintItemView> items_;
  std::array<PrintBox, kPrintItemCount + 1> boxes_;
};

// The selection dialog of an item with parts.
class PrintSelectModel {
 public:
  // Lists the parts of `item` (WindowID is its tag) with their marks.
  explicit PrintSelectModel(const PrintItemView& item);

  int WindowID = 0;
  std::string Caption;
  int HelpContext = 0;
  std::vector<std::string> Entries;
  std::vector<bool> Checked;  // the marks, by entry
  int HoldNSelected = 0;      // entries checked when the list was filled
  std::vector<bool> HoldPrintSelected;  // the flags then
  int cbState = kPrintBoxUnchecked;     // the result for the item's box

  // Writes the marks to the parts and sets cbState by their count.
  void OKBtnClick();
  // Every mark set (All) or cleared (None), then OK.
  void AllButtonClick();
  void NoneButtonClick();
  void CancelBtnClick();

 private:
  const PrintItemView& item_;
};

}  // namespace kyv
