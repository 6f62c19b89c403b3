// AutoLoad.cpp - the library manager's choices applied at once.
#include "library/AutoLoad.h"

#include <algorithm>
#include <optional>

#include "core/document/Disposal.h"
#include "core/model/Globals.h"
#include "external/ExternalRemoval.h"
#include "library/LibraryLists.h"
#include "library/LibraryManagerList.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

struct Choice {
  std::string line;   // "name Y": the order the lines are taken in
  fs::path file;      // as the list names it
  std::string upper;  // Windows-1252, upper case: what it is matched by
  bool load = true;
};

// A .LIB: its blocks and routines lose their library mark on "N"; loaded
// on "Y" when nothing of it is.
bool ApplyLibraryFileChoice(AutoLoadHost& host, const Choice& c) {
  Globals& g = G();
  bool loaded = false;
  bool unloaded = false;
  for (std::size_t j = 1; j < g.BlockList.size(); ++j) {
    BlockRec* b = g.BlockList[j].get();
    if (b == nullptr || UpperAscii(b->inFileName) != c.upper) continue;
    loaded = true;
    if (b->isExternal && !c.load) {
      b->isExternal = false;
      unloaded = true;
    }
  }
  for (std::int32_t i = 1; i <= g.NFuncProcs; ++i) {
    FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(i)].get();
    if (r == nullptr || UpperAscii(r->LibFileName) != c.upper) continue;
    loaded = true;
    if (r->FromLibrary && !c.load) {
      r->FromLibrary = false;
      unloaded = true;
    }
  }
  if (!loaded && c.load) (void)host.LoadOneLibraryFile(c.file);
  if (unloaded) {
    // Taken out, it may be loaded again later in the run.
    auto& once = UserLibraries().LoadedLibraryList;
    std::erase_if(once, [&c](const std::string& name) {
      return UpperAscii(name) == c.upper;
    });
    MarkLibraryUnloaded(c.upper);
  }
  return unloaded;
}

// A single-routine file: its first record leaves on "N"; loaded on "Y"
// when no record of it is.
template <class Rec>
bool ApplyRoutineFileChoice(AutoLoadHost& host, const Choice& c,
                            const std::vector<Rec>& list) {
  const auto it = std::find_if(list.begin(), list.end(), [&c](const Rec& r) {
    return UpperAscii(r.DLLFile) == c.upper;
  });
  if (it == list.end()) {
    if (c.load) (void)host.LoadOneLibraryFile(c.file);
    return false;
  }
  if (c.load) return false;
  const ExternalRoutineBase* target = &*it;
  const bool unloaded =
      RemoveExternalRecords([target](const ExternalRoutineBase& r) {
        return &r == target;
      }) > 0;
  if (unloaded) MarkLibraryUnloaded(c.upper);
  return unloaded;
}

// A textbook menu file: its menu goes on "N"; it replaces another on "Y".
bool ApplyTextbookFileChoice(AutoLoadHost& host, const Choice& c) {
  const std::string shown =
      UpperAscii(Utf8ToCp1252(host.TextBookFileName().string()));
  if (shown == c.upper && !host.TextBookFileName().empty()) {
    if (c.load) return false;
    host.RemoveTextBookMenu();
    MarkLibraryUnloaded(c.upper);
    return true;
  }
  if (c.load) (void)ApplyTextbookChoice(host, {c.file}, std::size_t{0});
  return false;
}

// A .DLL of several routines: all of its records leave on "N" (its
// library with the last); loaded on "Y" when none is.
bool ApplyMultiRoutineDLLChoice(AutoLoadHost& host, const Choice& c) {
  const ExternalRoutineLists& lists = G().External;
  const auto of_file = [&c](const ExternalRoutineBase& r) {
    return UpperAscii(r.DLLFile) == c.upper;
  };
  const bool loaded =
      std::any_of(lists.Functions.begin(), lists.Functions.end(), of_file) ||
      std::any_of(lists.Procedures.begin(), lists.Procedures.end(), of_file);
  if (!loaded) {
    if (c.load) (void)host.LoadOneLibraryFile(c.file);
    return false;
  }
  if (c.load) return false;
  const bool unloaded = RemoveExternalRecords(of_file) > 0;
  if (unloaded) MarkLibraryUnloaded(c.upper);
  return unloaded;
}

bool ApplyChoice(AutoLoadHost& host, const Choice& c) {
  const std::string ext =
      UpperAscii(Utf8ToCp1252(c.file.extension().string()));
  if (ext == ".LIB") return ApplyLibraryFileChoice(host, c);
  if (ext == ".DLP" || ext == ".FDL")
    return ApplyRoutineFileChoice(host, c, G().External.Procedures);
  if (ext == ".DLF")
    return ApplyRoutineFileChoice(host, c, G().External.Functions);
  if (ext == ".TXB") return ApplyTextbookFileChoice(host, c);
  if (ext == ".DLL") return ApplyMultiRoutineDLLChoice(host, c);
  return false;
}

}  // namespace

void MarkLibraryUnloaded(const std::string& file) {
  for (std::string& entry : UserLibraries().LibraryFileList) {
    const std::string upper = UpperAscii(entry);
    const std::size_t tilde = upper.find('~');
    if (tilde != std::string::npos && tilde + 1 == upper.size()) continue;
    const std::string name = upper.substr(0, upper.find(kLibraryHelpSeparator));
    if (name == file) entry += '~';
  }
}

int ApplyLibraryChoices(AutoLoadHost& host,
                        const std::vector<LibraryManagerEntry>& entries) {
  std::vector<Choice> choices;
  for (const LibraryManagerEntry& e : entries) {
    const std::string name = Utf8ToCp1252(e.name);
    choices.push_back({name + (e.load ? " Y" : " N"), fs::path(e.name),
                       UpperAscii(name), e.load});
  }
  std::stable_sort(choices.begin(), choices.end(),
                   [](const Choice& a, const Choice& b) {
                     return CompareUpperAscii(a.line, b.line) < 0;
                   });
  int unloaded = 0;
  for (const Choice& c : choices)
    if (ApplyChoice(host, c)) ++unloaded;
  // Compiled equations may name what left; the next Solve compiles again.
  // Mode 1 also purges the routines that lost their library mark.
  DisposeCompiledEquations(1);
  BuildLibraryHelpList();
  return unloaded;
}

bool ApplyLibraryManagerFile(AutoLoadHost& host, const fs::path& file) {
  std::vector<LibraryManagerEntry> entries;
  if (!ReadLibraryManagerList(file, entries)) return false;
  (void)ApplyLibraryChoices(host, entries);
  return true;
}

}  // namespace kyv
