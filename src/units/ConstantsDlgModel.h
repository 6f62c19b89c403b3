// ConstantsDlgModel.h - the Constants dialog without its widgets: the named
// constants as grid rows in the user's unit system, sorted by a header
// click, new constants added, Done undoing them and Store writing the file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/model/ConstantRec.h"

namespace kyv {

class ConstantsDlgModel {
 public:
  // Takes a copy of the list for Done and starts with the list's order;
  // Add and Store are off in a distributable program.
  ConstantsDlgModel();

  // Rows of constants (the grid has one header row more).
  std::size_t Rows() const { return order_.size(); }
  // The text of `column` (0 name, 1 description, 2 value, 3 units) of
  // constant row `row`, counted from 0 below the header.
  std::string Cell(std::size_t row, int column) const;
  static const char* HeaderText(int column);

  // A header click: sorts by `column`, reversing when it was sorted last.
  void ClickHeader(int column);

  // What Paste puts in the Equations window: the name of row `row`.
  std::string PasteName(std::size_t row) const;

  // Appends a constant made by the Add New Constant dialog; gives its row.
  // Paste gives way to Store and Done becomes Cancel.
  std::size_t Add(ConstantRec made);

  // Done or Cancel: the list as it was when the dialog opened.
  void Cancel();
  // Store: the file constants written to the program folder's file.
  [[nodiscard]] bool Store();

  bool AddEnabled() const { return add_enabled_; }
  bool PasteShown() const { return !added_; }
  bool StoreShown() const { return added_; }
  bool StoreEnabled() const { return add_enabled_; }
  const char* DoneCaption() const { return added_ ? "Cancel" : "Done"; }

 private:
  std::vector<ConstantRec> backup_;
  std::vector<std::size_t> order_;  // list positions in row order
  int last_header_ = 1;
  int direction_ = 1;
  bool add_enabled_ = true;
  bool added_ = false;
};

}  // namespace kyv
