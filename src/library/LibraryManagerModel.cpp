// LibraryManagerModel.cpp - the library manager dialog's model.
#include "library/LibraryManagerModel.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "library/LibraryManagerList.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

// Holds the library manager's entries as check box items between reading the list and writing it
// back. The constructor reads and sorts the entries, the check methods change only the items in
// memory, and Accept writes them all to the same file. Nothing reaches the file before Accept, so
// dropping the model discards the changes.
LibraryManagerModel::LibraryManagerModel(fs::path file)
    : file_(std::move(file)) {
  std::vector<LibraryManagerEntry> entries;
  (void)ReadLibraryManagerList(file_, entries);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LibraryManagerEntry& a,
                      const LibraryManagerEntry& b) {
                     return CompareUpperAscii(a.name, b.name) < 0;
                   });
  for (const LibraryManagerEntry& e : entries) {
    LibraryManagerItem item;
    item.name = e.name;
    item.checked = e.load;
    // The text may stand anywhere in the full name, folder included. An "N" in the file is
    // overridden here, so Accept writes such an entry back as "Y".
    if (UpperAscii(e.name).find("KYV_SYSTEM") != std::string::npos) {
      item.enabled = false;
      item.checked = true;
    }
    items_.push_back(std::move(item));
  }
  if (!items_.empty()) selected_ = 0;
}

void LibraryManagerModel::Select(int index) {
  // An index out of range, such as -1 for no row, leaves the selection as it was.
  if (index >= 0 && index < static_cast<int>(items_.size())) selected_ = index;
}

void LibraryManagerModel::SetChecked(int index, bool checked) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  LibraryManagerItem& item = items_[static_cast<std::size_t>(index)];
  if (item.enabled) item.checked = checked;
}

void LibraryManagerModel::CheckAll() {
  // Disabled items need no test, since they are checked from the start.
  for (LibraryManagerItem& item : items_) item.checked = true;
}

void LibraryManagerModel::CheckNone() {
  for (LibraryManagerItem& item : items_)
    if (item.enabled) item.checked = false;
}

std::optional<fs::path> LibraryManagerModel::SelectedHelpFile() const {
  // An empty list keeps selected_ at -1, which must not be used as an index.
  if (selected_ < 0) return std::nullopt;
  const fs::path name(NormalizeSeparators(
      items_[static_cast<std::size_t>(selected_)].name));
  constexpr std::array<std::string_view, 5> kKinds = {".CHM", ".HLP", ".PDF",
                                                      ".HTM", ".TXT"};
  for (std::string_view kind : kKinds) {
    fs::path help = name.filename();
    help.replace_extension(std::string(kind));
    if (auto found = ResolveExisting(help.string(), name.parent_path()))
      return found;
  }
  return std::nullopt;
}

bool LibraryManagerModel::Accept() const {
  std::vector<LibraryManagerEntry> entries;
  // Entries are written in the sorted order of the items, so the file's earlier order is not kept.
  for (const LibraryManagerItem& item : items_) {
    LibraryManagerEntry e;
    e.name = item.name;
    e.load = item.checked;
    entries.push_back(std::move(e));
  }
  return WriteLibraryManagerList(file_, entries);
}

}  // namespace kyv
