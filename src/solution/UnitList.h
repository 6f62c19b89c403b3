// UnitList.h - the unit list editor without its widgets: a copy of the
// program's default-units list that the editor adds to, removes from,
// clears, merges the document's units into, loads and saves (.unt files),
// and gives back to the program unless the editor is cancelled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

class UnitList {
 public:
  // Takes a copy of DefaultUnitsList, sorted.
  UnitList();

  // Sorted ignoring ASCII case.
  const std::vector<std::string>& Entries() const { return entries_; }
  bool ExitEnabled() const { return exit_enabled_; }
  // DefaultUnitsFile, shown in the caption.
  std::string Caption() const;

  // Adds the trimmed `text` unless empty or listed in any letter case.
  void Add(std::string_view text);
  // Removes entry `index` (none when out of range).
  void Remove(std::int32_t index);
  void ClearAll();
  // The units of every variable of the blocks in use.
  void Merge();
  // Replaces the list by the lines of `file`, which becomes the list's
  // file. False with the input/output error set and nothing changed.
  [[nodiscard]] bool Load(const std::filesystem::path& file);
  // Writes the list to `file` (one in the program folder goes to the
  // settings folder), which becomes the list's file. False with the
  // error set naming it; the list and the file are then unchanged.
  [[nodiscard]] bool Save(const std::filesystem::path& file);
  // DefaultUnitsList takes the entries (OK and Exit; not Cancel).
  void Commit() const;

 private:
  void Insert(std::string text);
  void Edited();
  void TakeFile(const std::filesystem::path& file);

  std::vector<std::string> entries_;
  bool exit_enabled_ = false;
};

}  // namespace kyv
