// LibraryManagerModel.h - the library manager dialog without its window:
// the list's entries as check boxes, system libraries always checked,
// All, None, the help file of the selected entry and OK's write.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kyv {

inline constexpr const char* kLibraryManagerCaption =
    "Select Library Files that Load when KYV Starts";

struct LibraryManagerItem {
  std::string name;  // the file's full name as listed
  bool checked = true;
  bool enabled = true;  // system libraries (KYV_SYSTEM) cannot be unchecked
};

class LibraryManagerModel {
 public:
  // The list of `file` (LibraryManagerFile() for the dialog) sorted by name
  // ignoring case; no file gives an empty list. The first item is
  // selected.
  explicit LibraryManagerModel(std::filesystem::path file);

  const std::vector<LibraryManagerItem>& Items() const { return items_; }
  int Selected() const { return selected_; }
  void Select(int index);
  // Checks or unchecks an enabled item.
  void SetChecked(int index, bool checked);
  void CheckAll();
  // Unchecks every enabled item; system libraries stay checked.
  void CheckNone();
  // The help file of the selected item: its name with ".CHM", ".HLP",
  // ".PDF", ".HTM" or ".TXT" for its extension, the first that exists
  // (found ignoring case). Help is enabled exactly when there is one.
  std::optional<std::filesystem::path> SelectedHelpFile() const;
  // Writes every item, in list order, " Y" when checked, " N" otherwise;
  // false after message 616, the old file kept.
  bool Accept() const;

 private:
  std::filesystem::path file_;
  std::vector<LibraryManagerItem> items_;
  int selected_ = -1;
};

}  // namespace kyv
