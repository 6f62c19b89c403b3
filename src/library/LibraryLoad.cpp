// LibraryLoad.cpp - one user-library file loaded and its routines marked.
#include "library/LibraryLoad.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "entry/EngineEntry.h"
#include "external/ExternalLoaders.h"
#include "files/DocumentReader.h"
#include "library/LibraryLists.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// Names the library in every message its compile reports.
class LibraryReporter final : public Reporter {
 public:
  // Loads one user-library file and records whose code it is. A library document is read into a
  // local text, compiled through a reporter that puts the library's name into messages, entered in
  // the shared lists, and then its new routines and blocks are marked with the file and its help.
  // A file of external routines goes straight to its own loader instead. The marking recognises
  // new code by its empty file name and by the block count taken before the compile, so these
  // steps must keep their order.
  LibraryReporter(Reporter& inner, std::string library)
      : inner_(inner), library_(std::move(library)) {}
  bool Report(std::string_view text, bool information, bool sound) override {
    return inner_.Report(
        MessageWithArgs(kMsgLibraryFileError, library_, text), information,
        sound);
  }

 private:
  Reporter& inner_;
  std::string library_;
};

// Brings different spellings of a path to one full name, because the loaded lists compare names as
// text. When the file system cannot resolve the path, the dots are still folded by text alone.
fs::path FullPath(const fs::path& file) {
  std::error_code ec;
  const fs::path absolute =
      file.is_absolute() ? file : G().WorkingFolder / file;
  const fs::path normal = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : normal;
}

// The help file beside `full`, found ignoring case; empty when none.
std::string HelpFileOf(const fs::path& full) {
  constexpr std::array<std::string_view, 4> kKinds = {".CHM", ".HTM", ".PDF",
                                                      ".HLP"};
  // The kind's place in the array decides when several help files exist: for Pump.LIB, Pump.CHM is
  // taken before Pump.PDF.
  for (std::string_view kind : kKinds) {
    fs::path name = full.filename();
    name.replace_extension(std::string(kind));
    if (const auto found = ResolveExisting(name.string(), full.parent_path()))
      return Utf8ToCp1252(found->string());
  }
  return {};
}

// Marks what the compile just ended defined: routines that came from a
// library and name none yet (the document's own routines never come from
// one) and the blocks it added.
void MarkLibraryCode(const std::string& full, const std::string& help,
                     std::size_t blocks_before) {
  Globals& g = G();
  std::string help_name = help;
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    // An empty LibFileName is what tells a routine of this compile from those of earlier
    // libraries. Marking therefore has to follow each compile before the next one starts, or the
    // routines would be given to the wrong file.
    if (!r || !r->FromLibrary || !r->LibFileName.empty()) continue;
    r->LibFileName = full;
    r->HeadStart = -1;
    r->HeadEnd = -1;
    // Blocks below get "$" only if at least one routine was marked here; a library without help
    // that defines no routine leaves their HelpFile empty.
    if (help.empty()) help_name = std::string(kHelpInLibrary);
    r->HelpFileName = help.empty() ? std::string(kHelpInLibrary) : help;
  }
  // blocks_before is the index of the first block added: with 5 blocks before and 7 after, blocks
  // 5 and 6 are looked at. The lower bound of 1 keeps element 0 out.
  for (std::size_t b = std::max<std::size_t>(blocks_before, 1);
       b < g.BlockList.size(); ++b) {
    BlockRec& block = *g.BlockList[b];
    if (!block.isExternal || !block.inFileName.empty()) continue;
    block.JCProcessed = false;
    block.StartPos = -1;
    block.EndPos = -1;
    block.inFileName = full;
    block.HelpFile = help_name;
  }
}


}  // namespace

LibraryLoadOutcome LoadUserLibraryFile(const LibraryLoadRequest& request) {
  LibraryLoadOutcome outcome;
  const fs::path full = FullPath(request.file);
  outcome.full_name = Utf8ToCp1252(full.string());
  // This branch ends before the library lists are touched, so external routine files are entered
  // neither in LoadedLibraryList nor in LibraryFileList here.
  if (IsExternalRoutineFile(full.filename().string())) {
    if (!request.native_allowed) {
      outcome.result = LibraryLoadResult::NotAllowed;
      return outcome;
    }
    LoadExternalRoutineFile(full);
    return outcome;
  }
  LibraryLists& lists = UserLibraries();
  // Only .LIB files are held to one load; a library document with another extension is read and
  // compiled on each call.
  const bool once = UpperAscii(full.extension().string()) == ".LIB";
  if (once && ListHoldsIgnoringCase(lists.LoadedLibraryList,
                                    outcome.full_name)) {
    outcome.result = LibraryLoadResult::AlreadyLoaded;
    return outcome;
  }
  std::string text;
  {
    // The scope covers the read alone and ends with this block, before the compile starts.
    const LoadingLibraryScope loading;
    // The read takes the library's separator; the document keeps its own.
    const char separator = G().DocumentDecimalSeparator;
    DocumentOpenRequest read;
    read.FileName = outcome.full_name;
    read.LibraryText = &text;
    // Cleared first so that the number fetched after a failed read is not left over from earlier
    // work.
    ClearError();
    const bool read_ok = request.sections != nullptr &&
                         ReadDocumentFile(*request.sections, read);
    // Put back before the result is tested, so a failed read leaves the document's separator as it
    // was too.
    G().DocumentDecimalSeparator = separator;
    if (!read_ok) {
      outcome.result = LibraryLoadResult::ReadFailed;
      outcome.error = ErrorNumber();
      return outcome;
    }
  }
  // Entered before the compile, so a .LIB whose compile fails also counts as loaded and a second
  // call returns AlreadyLoaded. A failed read returns earlier and can be tried again.
  if (once) lists.LoadedLibraryList.push_back(outcome.full_name);
  outcome.help_file = HelpFileOf(full);
  // Must be taken before CompileLibrary adds blocks; MarkLibraryCode starts from it.
  const std::size_t blocks_before = G().BlockList.size();
  LibraryReporter named(
      request.reporter ? *request.reporter : ReporterInForce(),
      outcome.full_name);
  const CalcOutcome compiled = CompileLibrary(std::move(text), &named);
  // A reported error is cleared once said; the compile did not finish.
  if (compiled.error > 0 || !compiled.compiled) {
    // There is no return here: the file is still listed and whatever the compile defined is still
    // marked as library code.
    outcome.result = LibraryLoadResult::CompileFailed;
    outcome.error = compiled.error > 0 ? compiled.error : compiled.report.Number;
  }
  std::string entry = outcome.full_name;
  if (outcome.help_file.size() > 1)
    entry += kLibraryHelpSeparator + outcome.help_file;
  // The whole entry is compared, help file included, so loading a non-.LIB library again adds no
  // second line unless its help file changed.
  if (std::find(lists.LibraryFileList.begin(), lists.LibraryFileList.end(),
                entry) == lists.LibraryFileList.end())
    lists.LibraryFileList.push_back(entry);
  MarkLibraryCode(outcome.full_name, outcome.help_file, blocks_before);
  return outcome;
}

bool IsLibraryLoaded(const fs::path& file) {
  // Builds the name exactly as LoadUserLibraryFile does, so both compare the same text.
  return ListHoldsIgnoringCase(UserLibraries().LoadedLibraryList,
                               Utf8ToCp1252(FullPath(file).string()));
}

void SortFunctionList(std::int32_t first, std::int32_t last) {
  Globals& g = G();
  // Slots are 1-based, so a first of 0 becomes 1 and slot 0 is never moved; last is held to the
  // slots in use.
  first = std::max<std::int32_t>(first, 1);
  last = std::min(last, g.NFuncProcs);
  if (first >= last) return;
  auto begin = g.FuncProcTable.begin() + first;
  auto end = g.FuncProcTable.begin() + last + 1;
  std::stable_sort(begin, end,
                   [](const std::unique_ptr<FuncProcRec>& a,
                      const std::unique_ptr<FuncProcRec>& b) {
                     // Empty slots go to the end. Two empty slots compare as equal, which the sort
                     // needs for a consistent order.
                     if (!a || !b) return a != nullptr && b == nullptr;
                     return CompareUpperAscii(a->Name, b->Name) < 0;
                   });
  // A routine's parameters name its slot.
  for (std::int32_t n = first; n <= last; ++n) {
    FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (!r) continue;
    // The sort moves only the records' pointers, so a routine moved from slot 9 to slot 4 would
    // leave its parameters naming 9 without this walk.
    for (ParRec* p = r->FirstParHndl; p; p = p->next) p->inFuncNo = n;
  }
}

}  // namespace kyv
