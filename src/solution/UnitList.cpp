// UnitList.cpp - the unit list editor's operations on its copy of the
// default-units list and its .unt files.
#include "solution/UnitList.h"

#include <algorithm>
#include <cerrno>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/PreferencesFile.h"
#include "core/settings/SearchFolders.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace fs = std::filesystem;

namespace kyv {

// Edits a private copy of the program's default-units list, entries_, which the constructor sorts
// and every later insertion keeps sorted ignoring ASCII case. Only Commit hands the entries back
// to the program. The file name and the changed flag live in the globals, however, and are written
// as soon as an edit, a load or a save happens, without waiting for Commit. Load and Save both
// finish through TakeFile, and only after their file operation succeeded.
static bool LessNoCase(const std::string& a, const std::string& b) {
  return CompareUpperAscii(a, b) < 0;
}

// The name a file is reported by, in the program's text.
static std::string ReportName(const fs::path& file) {
  return Utf8ToCp1252(file.string());
}

}  // namespace kyv

kyv::UnitList::UnitList() : entries_(G().DefaultUnitsList) {
  std::stable_sort(entries_.begin(), entries_.end(), LessNoCase);
}

std::string kyv::UnitList::Caption() const { return G().DefaultUnitsFile; }

// The binary search needs entries_ sorted by LessNoCase, the same order the constructor and Load
// establish. Text that equals an entry but for letter case goes in front of it.
void kyv::UnitList::Insert(std::string text) {
  const auto at =
      std::lower_bound(entries_.begin(), entries_.end(), text, LessNoCase);
  entries_.insert(at, std::move(text));
}

void kyv::UnitList::Edited() {
  G().DefaultUnitsChanged = true;
  exit_enabled_ = true;
}

// Blank text enables Exit but leaves the changed flag alone; a unit already listed sets the flag
// although nothing is inserted.
void kyv::UnitList::Add(std::string_view text) {
  exit_enabled_ = true;
  const std::string unit(TrimBlanksAndControls(text));
  if (unit.empty()) return;
  G().DefaultUnitsChanged = true;
  const bool listed =
      std::any_of(entries_.begin(), entries_.end(),
                  [&](const std::string& e) { return EqualsNoCase(e, unit); });
  if (!listed) Insert(unit);
}

void kyv::UnitList::Remove(std::int32_t index) {
  Edited();
  // The flags are set before this test, so an index such as -1 marks the list changed and removes
  // nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return;
  entries_.erase(entries_.begin() + index);
}

void kyv::UnitList::ClearAll() {
  Edited();
  entries_.clear();
}

void kyv::UnitList::Merge() {
  Edited();
  for (const auto& block : G().BlockList) {
    if (!block || !block->inUse) continue;
    for (std::int32_t n = 1; n <= block->NVars; ++n) {
      const VariableRec* v = VariableAt(*block, n);
      if (!v) continue;
      const std::string unit(TrimBlanksAndControls(v->Units));
      // The comparison is exact here, unlike Add's: with "kJ" listed, a variable in "KJ" adds a
      // second entry.
      if (unit.empty() ||
          std::find(entries_.begin(), entries_.end(), unit) != entries_.end())
        continue;
      Insert(unit);
    }
  }
}

void kyv::UnitList::TakeFile(const fs::path& file) {
  Globals& g = G();
  g.DefaultUnitsFile = ReportName(file);
  g.DefaultUnitsFollowSystem = false;
  g.DefaultUnitsChanged = false;
  exit_enabled_ = true;
  AddSearchDir(ReportName(file.parent_path()));
}

bool kyv::UnitList::Load(const fs::path& file) {
  std::string bytes;
  const int io = ReadWholeFile(file, bytes);
  if (io != 0) {
    const std::string name = ReportName(file);
    // SetRefusedReadError gets the first chance to report the failure; what it declines is
    // reported as access denied or, for every other code, as not found.
    if (SetRefusedReadError(io, name, kMaxOtherFileBytes)) return false;
    SetError(io == kIOAccessDenied ? kErrFileAccessDenied : kErrFileNotFound,
             name);
    return false;
  }
  // The old entries are given up only now that the read has succeeded. The stable sort keeps the
  // file's order among lines that differ only in case.
  entries_ = SplitTextLines(PlainTextToCp1252(bytes));
  std::stable_sort(entries_.begin(), entries_.end(), LessNoCase);
  TakeFile(file);
  return true;
}

bool kyv::UnitList::Save(const fs::path& file) {
  // The target can differ from `file`; errors and DefaultUnitsFile still carry the name that was
  // asked for.
  const fs::path target = SettingsFileForWriting(ReportName(file));
  std::error_code ec;
  if (target.has_parent_path())
    fs::create_directories(target.parent_path(), ec);
  // Cleared so that the code reported below does not stem from an earlier call. A failed
  // create_directories is not reported itself; it shows when the write fails.
  errno = 0;
  if (!WriteFileAtomically(target, UnitsListFileText(entries_))) {
    SetWriteError(errno, ReportName(file));
    return false;
  }
  TakeFile(file);
  return true;
}

void kyv::UnitList::Commit() const { G().DefaultUnitsList = entries_; }
