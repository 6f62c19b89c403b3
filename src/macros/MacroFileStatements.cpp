// MacroFileStatements.cpp - OPEN, LOAD #, GETDIRECTORY, SETDIRECTORY,
// GETFIRSTFILE$ and GETNEXTFILE$.
#include "macros/MacroFileStatements.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "compiler/CompileDriver.h"
#include "compiler/VariableNames.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroRun.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// What OPEN carries of a variable into the document it opens: what the
// macro set, not the record whose counts belong to the old document.
struct KeptVariable {
  // The name is the key, since a variable's number means something only in the table of the
  // document it came from.
  std::string name;
  Real value = 0.0L;
  Real guess = 0.0L;
  Real lower = 0.0L;
  Real upper = 0.0L;
  std::string units;
  DecForm format;
  bool is_string = false;
  bool assigned = false;  // the macro's mark: overwrites the new document's
};

KeptVariable Keep(const VariableRec& v) {
  return {v.Name,     v.Value,       v.Guess,
          v.Lower,    v.Upper,       v.Units,
          v.DisplayF, v.isStringVar, v.InUse == kExternalInputInUse};
}

// The variables the macro named since the last OPEN, and every variable it
// set; the list of names starts afresh.
std::vector<KeptVariable> KeepMacroVariables() {
  Globals& g = G();
  std::vector<KeptVariable> kept;
  const BlockRec& main = *g.MainBlock;
  // Numbers that lead to no record are skipped. These variables come first, whether or not the
  // macro assigned them.
  for (const std::int32_t n : g.MacroVarList) {
    if (const VariableRec* v = VariableAt(main, n)) kept.push_back(Keep(*v));
  }
  g.MacroVarList.clear();
  // Variable numbers start at 1. This pass adds those that carry the macro's mark but are missing
  // from the list.
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    const VariableRec* v = VariableAt(main, n);
    if (v == nullptr || v->InUse != kExternalInputInUse) continue;
    // Compared by name in either letter case, so a variable both named and set is kept once.
    const auto same = [v](const KeptVariable& k) {
      return EqualsNoCase(k.name, v->Name);
    };
    if (std::none_of(kept.begin(), kept.end(), same)) kept.push_back(Keep(*v));
  }
  return kept;
}

// Runs after the new document is in place and looks up its main block afresh. A variable the
// document already has keeps its own value unless the macro assigned it; an absent one is added.
void RestoreMacroVariables(const std::vector<KeptVariable>& kept) {
  BlockRec& main = *G().MainBlock;
  for (const KeptVariable& k : kept) {
    const bool present = GetVarNo(main, k.name) > 0;
    // Looking up a name the document lacks may leave an error, which must not pass for a failure
    // of OPEN.
    ClearError();
    if (present && !k.assigned) continue;
    const std::int32_t n = FindOrAddVariable(main, k.name, -1);
    VariableRec* v = VariableAt(main, n);
    if (v == nullptr) {
      // A variable that cannot be added is dropped without an error, and the others are still
      // restored.
      ClearError();
      continue;
    }
    RemoveVarRefNo(main, n);
    v->Value = k.value;
    v->HoldValue = k.value;
    v->Guess = k.guess;
    v->Lower = k.lower;
    v->Upper = k.upper;
    v->Units = k.units;
    v->DisplayF = k.format;
    v->isStringVar = k.is_string;
    // Set even on a variable the macro had only named, so the next OPEN finds it by this mark and
    // carries it on as assigned.
    v->InUse = kExternalInputInUse;
  }
}

// Paths are held in UTF-8, macro text and messages in Windows-1252; FindFile converts the other
// way.
std::string ShownPath(const fs::path& path) {
  return Utf8ToCp1252(path.string());
}

// The existing file `name` names from the working folder (any letter case),
// else along the search folders.
std::optional<fs::path> FindFile(const std::string& name) {
  // The calls that take an error code do not throw; a test that fails counts as no regular file. A
  // folder of that name is passed over as well, and the search folders are tried next.
  std::error_code ec;
  if (auto found = ResolveExisting(Cp1252ToUtf8(name), MacroWorkingFolder());
      found && fs::is_regular_file(*found, ec))
    return fs::absolute(*found, ec);
  fs::path located;
  if (LocateFile(name, located) && fs::is_regular_file(located, ec))
    return located;
  return std::nullopt;
}

// Stores `text` in the string variable `name` of the main program as a
// macro's assignment does; false with the error set.
bool AssignString(const std::string& name, const std::string& text) {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  const std::int32_t n = FindOrAddVariable(main, name, -1);
  VariableRec* v = VariableAt(main, n);
  if (v != nullptr && !HasError()) {
    // A string variable's numeric value holds the number StoreStringValue returns for the text,
    // and HoldValue has to agree with it.
    v->Value = static_cast<Real>(StoreStringValue(text));
    v->HoldValue = v->Value;
    v->isStringVar = true;
    RemoveVarRefNo(main, n);
    v->InUse = kExternalInputInUse;
    // Listed once, so that the next OPEN finds the variable among those the macro named.
    std::vector<std::int32_t>& names = g.MacroVarList;
    if (std::find(names.begin(), names.end(), n) == names.end())
      names.push_back(n);
  }
  return v != nullptr && !HasError();
}

// The real folders already walked, by device and inode.
using FolderIds = std::set<std::pair<dev_t, ino_t>>;

// stat follows links, so a folder reached by two paths has one device and inode pair and is walked
// once; that also ends loops of links. A folder that cannot be read about is treated as seen and
// skipped.
bool FirstVisit(const fs::path& folder, FolderIds& seen) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return false;
  return seen.insert({st.st_dev, st.st_ino}).second;
}

void Collect(const fs::path& folder, const std::string& pattern, bool recurse,
             FolderIds& seen, std::vector<std::string>& found) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  // An error while reading ends the loop, and the entries read so far are still used.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec))
    entries.push_back(*it);
  // The system lists entries in no set order; sorting makes the sequence GETFIRSTFILE$ and
  // GETNEXTFILE$ return repeatable.
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return a.path().filename() < b.path().filename();
            });
  // Subfolders wait until this folder's files are listed: with "b.txt" and a folder "a" holding
  // "c.txt", the result is "b.txt", then "a/c.txt".
  std::vector<fs::path> folders;
  for (const fs::directory_entry& e : entries) {
    const std::string name = Utf8ToCp1252(e.path().filename().string());
    if (e.is_directory(ec)) {
      // Directories are never matched against the pattern, whether or not they are walked.
      if (recurse && !name.starts_with('.')) folders.push_back(e.path());
      continue;
    }
    if (e.is_regular_file(ec) && MatchesFilePattern(name, pattern))
      found.push_back(ShownPath(e.path()));
  }
  for (const fs::path& sub : folders)
    if (FirstVisit(sub, seen)) Collect(sub, pattern, recurse, seen, found);
}

}  // namespace

MacroFoundFiles& FoundFiles() {
  // One list for the whole process, which both file statements share.
  static MacroFoundFiles found;
  return found;
}

bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
  // Iterative "*" matching: back up to the last star on a mismatch.
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    // A "?" takes exactly one character of the name, whatever it is.
    if (p < pattern.size() &&
        (pattern[p] == '?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      // The star first stands for nothing; `mark` is where the text after it starts to be matched.
      mark = n;
    } else if (star != std::string_view::npos) {
      // The star takes one character more and the rest of the pattern is tried again. For "abab"
      // and "*ab", the pattern runs out at position 2; retries from 1 and then 2 follow, and the
      // second reaches both ends.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern characters left over, other than stars, need characters the name no longer has: "ab?"
  // does not match "ab".
  return p == pattern.size();
}

std::vector<std::string> CollectMatchingFiles(const std::string& folder,
                                              const std::string& pattern,
                                              bool recurse) {
  std::vector<std::string> found;
  if (folder.empty()) return found;
  FolderIds seen;
  const fs::path start(Cp1252ToUtf8(folder));
  // The start folder is entered in `seen` first, so a link back to it does not list its files
  // twice. A missing folder gives an empty result.
  if (FirstVisit(start, seen)) Collect(start, pattern, recurse, seen, found);
  return found;
}

void MacroOpen(std::string& statement, MacroStatementContext& context) {
  // Taken before the document is opened, while the main block still holds the old variables.
  std::vector<KeptVariable> kept = KeepMacroVariables();
  context.Handled = true;
  // Skips the four letters of OPEN and the character after them.
  const std::string name = ResolveStringArg(TextAfter(statement, 5));
  const std::optional<fs::path> file = FindFile(name);
  if (!file) {
    SetError(kErrFileNotFound, name);
    return;
  }
  LogMacroText("Opening " + name, context);
  const bool opened = RunHost().OpenDocument(ShownPath(*file));
  // Read before the variables are restored, because RestoreMacroVariables clears errors; it is set
  // again below.
  const std::int32_t error = ErrorNumber();
  RestoreMacroVariables(kept);
  G().CurrentBlock = G().MainBlock;
  if (error != 0) {
    SetErrorNumber(ErrorState(), error);
  } else if (!opened) {
    // Covers a host that reports failure without setting an error number.
    SetMacroError("The document " + name + " could not be opened.");
  }
}

void MacroLoad(std::string& statement, MacroStatementContext& context) {
  context.Handled = true;
  const std::string number =
      std::string(TrimSpaces(TextAfter(statement, statement.find('#') + 1)));
  std::int32_t n = 0;
  // The number is only checked here; the message repeats it as written.
  if (!ReadWholeNumber(number, n)) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
    SetNotWholeNumber(number);
    return;
  }
  // Only a distributable program has files to load by number.
  ShowMessageDlg(statement + " will load distributable file " + number +
                     " when running a distributable program.",
                 4, false);
}

void MacroGetDirectory(std::string& statement, MacroStatementContext& context) {
  context.Handled = true;
  LogMacroText(statement, context);
  const std::size_t equal = statement.find('=');
  // The target stands left of the "=": "D$ = GETDIRECTORY" gives "D$". Without an "=" the name is
  // empty and fails the "$" test below.
  const std::string name =
      equal == std::string::npos
          ? std::string()
          : std::string(
                TrimSpaces(std::string_view(statement).substr(0, equal)));
  if (name.find('$') == std::string::npos) {
    SetMacroError("Syntax error in the GetDirectory macro command");
    return;
  }
  const std::string folder = ShownPath(MacroWorkingFolder());
  if (!AssignString(name, folder)) return;
  AddSearchDir(folder);
  LogMacroText("Directory set to " + folder, context);
}

void MacroSetDirectory(std::string& statement, MacroStatementContext& context) {
  context.Handled = true;
  LogMacroText(statement, context);
  // 12 is the length of SETDIRECTORY, so the argument starts at its bracket.
  const std::string argument(TrimSpaces(TextAfter(statement, 12)));
  // The size test comes first: front and back need a character, and a lone bracket must not serve
  // as both ends.
  if (argument.size() < 2 || argument.front() != '(' ||
      argument.back() != ')') {
    SetMacroError("Syntax error in the SetDirectory macro command");
    return;
  }
  std::string folder(
      TrimSpaces(std::string_view(argument).substr(1, argument.size() - 2)));
  Globals& g = G();
  // A string variable is a word whose first "$" is its last character, as "D$". Other text is
  // stripped of its quotes or used as it stands.
  if (!folder.empty() && folder.find('$') == folder.size() - 1) {
    folder = ResolveStringArg(folder);
  } else if (folder.starts_with('\'')) {
    folder = DeleteQuotes(folder);
    if (HasError()) return;
  }
  std::optional<fs::path> found;
  // Empty brackets, or a variable holding no text, lead back to the program's folder.
  if (folder.empty()) {
    found = g.ProgramFolder;
  } else {
    found = ResolveExisting(Cp1252ToUtf8(folder), MacroWorkingFolder());
  }
  std::error_code ec;
  if (found && fs::is_directory(*found, ec)) {
    // A relative name starts from the macro's working folder, and the result is stored absolute,
    // with "." and ".." parts worked out.
    g.WorkingFolder = fs::absolute(*found, ec).lexically_normal();
    const std::string shown = ShownPath(g.WorkingFolder);
    LogMacroText("Directory set to " + shown, context);
    AddSearchDir(shown);
    return;
  }
  PlaySoundNo(g.FormatInfo.Sounds[kSoundUnexpected - 1]);
  if (context.LogIt)
    SetMacroError("Attempt to set the directory to " + folder + " failed");
}

void MacroGetFirstFile(std::string& statement, MacroStatementContext& context) {
  static constexpr std::string_view kCall = "GETFIRSTFILE$(";
  // The capitals serve to find the call; its position is then used in the statement itself, which
  // keeps the pattern's letter case.
  const std::string upper = UpperAscii(statement);
  const std::size_t at = upper.find(kCall);
  if (at == std::string::npos) return;
  const std::size_t open = at + kCall.size();
  const std::size_t close = statement.find(')', open);
  std::string pattern;
  bool recurse = false;
  std::vector<std::string> files;
  if (close != std::string::npos) {
    pattern = DeleteQuotes(statement.substr(open, close - open));
    // Unmatched quotes: error 343, and the last list stays.
    if (HasError()) {
      context.Handled = true;
      return;
    }
    // With a comma as separator, "*.k, RECURSE" is cut before the word to "*.k, " and then at the
    // comma to "*.k".
    const std::size_t word = UpperAscii(pattern).find("RECURSE");
    if (word != std::string::npos) {
      recurse = true;
      pattern = pattern.substr(0, word);
      pattern = pattern.substr(0, pattern.find(G().ArgSeparator));
    }
    pattern = std::string(TrimSpaces(pattern));
    if (!pattern.empty())
      files = CollectMatchingFiles(ShownPath(MacroWorkingFolder()), pattern,
                                   recurse);
  } else {
    // Without the closing bracket no folder is searched; the empty list leads to the error below,
    // which names this rest.
    pattern = statement.substr(open);
  }
  // The old list is replaced even when nothing matched, so GETNEXTFILE$ cannot go on with files of
  // an earlier search.
  MacroFoundFiles& list = FoundFiles();
  list.listed = true;
  list.files = std::move(files);
  list.index = 0;
  if (list.files.empty()) {
    context.Handled = true;
    SetError(kErrNamedNotFound,
             "A file having a file name extension of " + pattern);
    return;
  }
  list.index = 1;
  // The call becomes a quoted path for the assignment handler: "F$=GETFIRSTFILE$('*.k')" turns
  // into "F$='/w/a.k'". Text after the bracket is dropped.
  statement = statement.substr(0, at) + "'" + list.files.front() + "'";
}

void MacroGetNextFile(std::string& statement, MacroStatementContext& context) {
  static constexpr std::string_view kCall = "GETNEXTFILE$";
  const std::size_t at = UpperAscii(statement).find(kCall);
  if (at == std::string::npos) return;
  MacroFoundFiles& list = FoundFiles();
  if (!list.listed) {
    context.Handled = true;
    SetError(kErrNextFileFirst);
    return;
  }
  // The index may run past the end, so it is compared before the list is read: with two files, the
  // third call makes it 3 and reads no entry.
  ++list.index;
  const std::string next =
      list.index <= list.files.size() ? list.files[list.index - 1] : "";
  statement = statement.substr(0, at) + " '" + next + "'";
}

}  // namespace kyv
