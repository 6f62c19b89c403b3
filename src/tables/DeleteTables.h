// DeleteTables.h - the Delete Tables dialog without its widgets: the
// tables of a kind listed by position and name, the caption that counts
// the ones chosen, and the deletion of the chosen ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

inline constexpr int kDeleteTablesHelpContext = 56;
inline constexpr int kDeleteLookupHelpContext = 62;

class DeleteTablesModel {
 public:
  explicit DeleteTablesModel(std::int32_t kind) : TN(kind) {}

  const std::int32_t TN;  // table kind

  // Lists "1. name", "2. name" ... with the current tab chosen; false
  // when the kind has no table (the dialog closes with Cancel).
  bool FormActivate();

  const std::vector<std::string>& Entries() const { return entries_; }
  const std::vector<bool>& Selected() const { return selected_; }
  // The list's selection changed to `selected`.
  void TableListBoxClick(const std::vector<bool>& selected);
  std::int32_t SelectedCount() const;
  bool DeleteEnabled() const { return SelectedCount() > 0; }

  // "Delete 3 Parametric tables"; after a click on a Lookup list "Close".
  const std::string& Caption() const { return caption_; }
  int HelpContext() const;

  // Deletes the chosen tables from the last to the first; with none left
  // the kind's window goes. The compiled equations go too, as they name
  // tables by position.
  void DeleteClick();

 private:
  std::vector<std::string> entries_;
  std::vector<bool> selected_;
  std::string caption_;
};

}  // namespace kyv
