// ExternalRemoval.cpp - removal of external-routine records with their
// libraries.
#include "external/ExternalRemoval.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ExternalRecs.h"
#include "core/model/ProgramTablesArea.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// Every record of both lists, for the passes that look at all of them.
std::vector<ExternalRoutineBase*> AllRecords(ExternalRoutineLists& lists) {
  std::vector<ExternalRoutineBase*> all;
  for (ExternalFunctionRec& f : lists.Functions) all.push_back(&f);
  for (ExternalProcedureRec& p : lists.Procedures) all.push_back(&p);
  return all;
}

// The upper-case file name of a library, as DLLList keeps it.
std::string ListedName(const ExternalRoutineBase& rec) {
  const std::filesystem::path file(Cp1252ToUtf8(rec.DLLFile));
  return UpperAscii(Utf8ToCp1252(file.filename().string()));
}

}  // namespace

std::size_t RemoveExternalRecords(
    const std::function<bool(const ExternalRoutineBase&)>& leaves) {
  ExternalRoutineLists& lists = ProgramTables().External;
  const std::vector<ExternalRoutineBase*> all = AllRecords(lists);
  std::vector<bool> going(all.size());
  for (std::size_t i = 0; i < all.size(); ++i)
    going[i] = all[i]->Module != nullptr && leaves(*all[i]);
  // Libraries pass to a record that stays before any record goes.
  std::vector<std::unique_ptr<SharedLibrary>> unloaded;
  std::vector<std::string> gone_names;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!going[i] || !all[i]->OwnsModule()) continue;
    ExternalRoutineBase* heir = nullptr;
    for (std::size_t j = 0; j < all.size() && heir == nullptr; ++j)
      if (!going[j] && all[j]->Module == all[i]->Module) heir = all[j];
    if (heir != nullptr) {
      heir->OwnedModule = std::move(all[i]->OwnedModule);
    } else {
      gone_names.push_back(ListedName(*all[i]));
      unloaded.push_back(std::move(all[i]->OwnedModule));
    }
  }
  std::size_t removed = 0;
  // Decided before either list moves, as `all` points into both.
  std::vector<bool> function_going(lists.Functions.size());
  for (std::size_t i = 0; i < function_going.size(); ++i)
    function_going[i] = going[i];
  std::vector<bool> procedure_going(going.begin() +
                                        static_cast<std::ptrdiff_t>(
                                            lists.Functions.size()),
                                    going.end());
  const auto erase_marked = [&removed](auto& list,
                                       const std::vector<bool>& marked) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (marked[i]) {
        ++removed;
        continue;
      }
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
    }
    list.resize(kept);
  };
  erase_marked(lists.Functions, function_going);
  erase_marked(lists.Procedures, procedure_going);
  for (const std::string& name : gone_names) {
    auto& dlls = lists.DLLList;
    dlls.erase(std::remove(dlls.begin(), dlls.end(), name), dlls.end());
  }
  // The libraries close only now that no record points into them.
  unloaded.clear();
  return removed;
}

std::size_t RemoveExternalRoutineFile(const std::filesystem::path& file) {
  const std::string wanted = UpperAscii(Utf8ToCp1252(file.string()));
  return RemoveExternalRecords([&wanted](const ExternalRoutineBase& rec) {
    return UpperAscii(rec.DLLFile) == wanted;
  });
}

}  // namespace kyv
