// IncludeFiles.cpp - the $INCLUDE statement of the Equations text and of
// Diagram inputs.
#include "compiler/IncludeFiles.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "compiler/Compilation.h"
#include "compiler/CompileErrorReport.h"
#include "compiler/CompilerSupport.h"
#include "compiler/MainPass.h"
#include "core/document/DocumentFileAccess.h"
#include "core/document/VarInfoFile.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/LibraryFolders.h"
#include "core/settings/PreferencesFile.h"
#include "core/settings/SearchFolders.h"
#include "core/text/FileExtensions.h"
#include "core/text/TextRoutines.h"
#include "external/ExternalLoaders.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kIncludeWord = "$INCLUDE";
// "$USERLIB" at the start of a file name stands for this folder of the
// program folder.
constexpr std::string_view kUserLibWord = "$USERLIB";
constexpr std::string_view kUserLibFolder = "\\USERLIB";
// A first line "{$DS" c "}" says that the file writes numbers with the
// decimal separator c.
constexpr std::string_view kSeparatorMark = "{$DS";
constexpr std::size_t kSeparatorMarkLength = 6;
// Extensions are told apart on their first characters only.
constexpr std::size_t kExtensionCompared = 8;
// The file-open dialog offered for a missing file; filter n + 1 is chosen
// for a name with extension kFilterExtensions[n - 1], filter 1 otherwise.
constexpr std::string_view kIncludeFilters =
    "Text files (.TXT)|*.TXT|KYV Library files (.LIB)|*.LIB|FORTRAN DLLs "
    "(.FDL)|*.FDL|C/Pascal functions (.DLF)|*.DLF|C/Pascal procs "
    "(.DLP)|*.DLP|Variable Info files (*.VAR)|*.VAR|KYV Preference Files "
    "(*.PRF)|*.PRF|Units List Files (*.UNT)|*.UNT|KYV DLL Library files "
    "(*.DLL)|*.DLL|KYV Macro files (*.EMF)|*.EMF|";
constexpr std::array<std::string_view, 9> kFilterExtensions = {
    ".LIB", ".FDL", ".DLF", ".DLP", ".VAR", ".PRF", ".UNT", ".DLL", ".EMF"};
// The message box kind of the question about a missing file: Yes and No.
constexpr int kYesNoWarning = 6;

enum class IncludeKind {
  Text,
  Document,
  VarInfo,
  Preferences,
  UnitsList,
  Library,
  ExternalRoutines,
  Macro,
};

std::string UpperExtension(std::string_view name) {
  return UpperAscii(GetFileExtension(name)).substr(0, kExtensionCompared);
}

IncludeKind KindOf(std::string_view name) {
  const std::string ext = UpperExtension(name);
  if (ext == ".KYV") return IncludeKind::Document;
  if (ext == ".VAR") return IncludeKind::VarInfo;
  if (ext == ".PRF") return IncludeKind::Preferences;
  if (ext == ".UNT") return IncludeKind::UnitsList;
  if (ext == ".LIB") return IncludeKind::Library;
  if (ext == ".DLF" || ext == ".DLP" || ext == ".FDL" || ext == ".DLL")
    return IncludeKind::ExternalRoutines;
  if (ext == ".EMF") return IncludeKind::Macro;
  return IncludeKind::Text;
}

int FilterIndexOf(std::string_view name) {
  const std::string ext = UpperExtension(name);
  for (std::size_t i = 0; i < kFilterExtensions.size(); ++i)
    if (ext == kFilterExtensions[i]) return static_cast<int>(i) + 2;
  return 1;
}

// Kinds that are not read yet get a clear error before any search.
bool RefusedKind(IncludeKind kind) {
  std::string_view what;
  switch (kind) {
    case IncludeKind::Library:
      if (G().CompileHooks.IncludeLibrary) return false;
      what = "$INCLUDE (library file)";
      break;
    case IncludeKind::Macro:
    case IncludeKind::Text:
    case IncludeKind::Document:
    case IncludeKind::VarInfo:
    case IncludeKind::Preferences:
    case IncludeKind::UnitsList:
    case IncludeKind::ExternalRoutines:
      return false;
  }
  SetError(kErrNotSupportedYet, what);
  return true;
}

// "$USERLIB" + rest: the user-library folder that holds rest, the user's
// own USERLIB before the program's and then the preferences' folder; the
// program's when none does.
std::string ExpandUserLib(const std::string& text) {
  const std::string rest = text.substr(kUserLibWord.size());
  std::vector<fs::path> folders = UserLibraryFolders();
  if (folders.size() > 1 && !G().ProgramFolder.empty())
    std::swap(folders[0], folders[1]);
  const std::size_t name = rest.find_first_not_of("\\/");
  for (const fs::path& folder : folders)
    if (name != std::string::npos &&
        ResolveExisting(Cp1252ToUtf8(rest.substr(name)), folder))
      return Utf8ToCp1252(folder.string()) + rest;
  return Utf8ToCp1252(G().ProgramFolder.string()) +
         std::string(kUserLibFolder) + rest;
}

// The file name of a $INCLUDE statement: behind the word and one more
// character, without single quotes, a brace comment or a trailing
// double-quoted comment; "$USERLIB" expanded.
std::string IncludeFileText(std::string_view stmt) {
  std::string_view rest = TrimLeft(stmt);
  rest = rest.size() > kIncludeWord.size()
             ? rest.substr(kIncludeWord.size() + 1)
             : std::string_view();
  std::string text = DeleteQuotes(rest);
  if (HasError()) return {};
  text = std::string(TrimSpaces(text.substr(0, text.find('{'))));
  if (StartsWithUpper(text, kUserLibWord)) text = ExpandUserLib(text);
  if (text.size() > 1 && text.back() == '"') {
    const std::size_t open = text.rfind('"', text.size() - 2);
    if (open != std::string::npos && open != 0)
      text = std::string(TrimSpaces(text.substr(0, open)));
  }
  return text;
}

// The folder of the file that holds the statement in hand: the innermost
// included file, else the document's folder (none for an untitled one).
std::optional<fs::path> HoldingFolder() {
  const Globals& g = G();
  const Compilation& comp = CompilationState();
  const std::vector<std::string>& chain = comp.MainPass.include_chain;
  if (!chain.empty()) return fs::path(chain.back()).parent_path();
  if (g.DocumentFileName.empty()) return std::nullopt;
  return fs::path(g.DocumentFileName).parent_path();
}

// The file `text` names: a relative name is taken first from the holding
// folder, then searched as every file the equations name.
bool FindIncludeFile(const std::string& text, fs::path& found) {
  const std::string name = Cp1252ToUtf8(text);
  if (name.empty()) return false;
  if (const auto folder = HoldingFolder()) {
    std::error_code ec;
    const auto file = ResolveExisting(name, *folder);
    if (file && !fs::is_directory(*file, ec)) {
      found = *file;
      return true;
    }
  }
  return LocateFile(name, found);
}

// The document now names the chosen file: the file text of the statement
// in hand is replaced in the Equations text, and the positions behind it
// move with it.
void RenameInEquations(const std::string& old_text,
                       const std::string& new_text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (comp.InIncludeFile || comp.StmtStart < 0 || old_text.empty()) return;
  const std::size_t at =
      comp.EqnText.find(old_text, static_cast<std::size_t>(comp.StmtStart));
  if (at == std::string::npos || at >= static_cast<std::size_t>(comp.StmtEnd))
    return;
  comp.EqnText.replace(at, old_text.size(), new_text);
  const auto start = static_cast<std::int32_t>(at);
  g.EditorEdits.push_back(
      {start, static_cast<std::int32_t>(old_text.size()), new_text});
  const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(new_text.size()) -
                               static_cast<std::ptrdiff_t>(old_text.size());
  MainPassRec& pass = comp.MainPass;
  pass.read =
      static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pass.read) + delta);
  comp.StmtEnd += static_cast<std::int32_t>(delta);
  for (std::int32_t& end : g.EquationsText.LineStarts)
    if (end > start) end += static_cast<std::int32_t>(delta);
}

// Asks whether to look for a missing file and lets the user pick one;
// false when none was picked.
bool ChooseMissingFile(std::string& text, fs::path& chosen) {
  Globals& g = G();
  const std::string question = MessageWithArgs(kMsgIncludeNotFound, text);
  if (ShowMessageDlg(question, kYesNoWarning, true) != kResultYes) return false;
  FileOpenRequest request;
  request.file_name = text;
  request.filters = std::string(kIncludeFilters);
  request.filter_index = FilterIndexOf(text);
  chosen = g.services->ChooseFileToOpen(request);
  if (chosen.empty()) return false;
  AddSearchDir(chosen.parent_path().string());
  const std::string chosen_text = Utf8ToCp1252(chosen.string());
  RenameInEquations(text, chosen_text);
  text = chosen_text;
  return true;
}

// The resolved path that tells files apart, links and ".." followed.
std::string FileKey(const fs::path& file) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(file, ec);
  return (ec ? file : canonical).string();
}

// Whether reading `key` again would never end: it is being read, or it is
// the document itself.
bool IsBeingRead(const std::string& key) {
  const Globals& g = G();
  const Compilation& comp = CompilationState();
  for (const std::string& open : comp.MainPass.include_chain)
    if (open == key) return true;
  return !g.DocumentFileName.empty() &&
         FileKey(fs::path(g.DocumentFileName)) == key;
}

// The lines of a text file; false after the input/output error is shown,
// or with the error of a file refused unread (named `name`) set.
bool ReadLines(const fs::path& file, std::string_view name,
               std::vector<std::string>& lines) {
  std::string bytes;
  if (const int io_error = ReadWholeFile(file, bytes, kMaxEquationFileBytes);
      io_error != 0) {
    if (!SetRefusedReadError(io_error, name, kMaxEquationFileBytes)) {
      ShowIOError(io_error);
    }
    return false;
  }
  lines = SplitTextLines(PlainTextToCp1252(bytes));
  return true;
}

// Keeps InIncludeFile set while an included file is read, and the file on
// the chain of open includes.
class IncludeFileGuard {
 public:
  explicit IncludeFileGuard(std::string key)
      : kept_(CompilationState().InIncludeFile) {
    CompilationState().MainPass.include_chain.push_back(std::move(key));
    CompilationState().InIncludeFile = true;
  }
  ~IncludeFileGuard() {
    CompilationState().InIncludeFile = kept_;
    CompilationState().MainPass.include_chain.pop_back();
  }
  IncludeFileGuard(const IncludeFileGuard&) = delete;
  IncludeFileGuard& operator=(const IncludeFileGuard&) = delete;

 private:
  bool kept_;
};

// Compiles the lines of an included text file in place of the statement.
void ReadTextInclude(const fs::path& file, const std::string& text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  std::string key = FileKey(file);
  if (IsBeingRead(key)) {
    SetError(kErrIncludeCycle, text);
    return;
  }
  std::vector<std::string> lines;
  if (!ReadLines(file, text, lines)) {
    if (!HasError(g)) g.UserStop = true;
    return;
  }
  char written_decimal = g.DecimalSeparator;
  if (!lines.empty() && StartsWithUpper(lines.front(), kSeparatorMark) &&
      lines.front().size() > kSeparatorMark.size()) {
    written_decimal = lines.front()[kSeparatorMark.size()];
    lines.front().erase(0, kSeparatorMarkLength);
  }
  IncludeFileGuard guard(std::move(key));
  MainPassRec& pass = comp.MainPass;
  std::size_t next = 0;
  while (!HasErrorOrWarning(g) && !g.UserStop) {
    std::string source;
    std::size_t from = 0;
    const bool from_pending = pass.has_pending;
    if (from_pending) {
      source = std::move(pass.pending);
      from = pass.pending_from;
      pass.has_pending = false;
    } else if (next < lines.size()) {
      source = std::move(lines[next++]);
      source.resize(std::min(source.size(), source.find('\0')));
      ConvertListSeparators(source, written_decimal);
    } else {
      break;
    }
    if (TrimLeft(std::string_view(source).substr(from)).empty()) continue;
    DispatchIncludedLine(std::move(source), from_pending, from);
  }
}

// The default-units list is read from the file from now on.
void ReadUnitsListInclude(const fs::path& file) {
  Globals& g = G();
  SaveDefaultUnits();
  g.DefaultUnitsChanged = false;
  g.DefaultUnitsFile = file.string();
  if (!ReadDefaultUnitsFile(file))
    PlaySoundNo(g.FormatInfo.Sounds[kSoundError - 1]);
}

// A library is compiled on its own, which the pass in hand cannot be
// interrupted for: one not loaded yet ends the pass quietly, and the
// compile loads it and starts again (CompileSequence). One that was tried
// and could not be loaded has said why and ends the pass, as an included
// text that cannot be read does.
void IncludeLibrary(const fs::path& file) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (g.CompileHooks.LibraryLoaded && g.CompileHooks.LibraryLoaded(file))
    return;
  for (const fs::path& tried : comp.LibrariesTried) {
    if (tried != file) continue;
    if (!HasError(g)) g.UserStop = true;
    return;
  }
  comp.PendingLibraries.push_back(file);
  g.UserStop = true;
}

void ReadIncludedFile(IncludeKind kind, const fs::path& file,
                      const std::string& text) {
  switch (kind) {
    case IncludeKind::Document:
      SetError(kErrIncludedDocument);
      return;
    case IncludeKind::VarInfo:
      ReadVarInfoFile(file, /*IncludeUnused=*/true);
      return;
    case IncludeKind::Preferences:
      if (LoadPreferences(file.string()))
        G().PreferencesFileName = file.string();
      return;
    case IncludeKind::UnitsList:
      ReadUnitsListInclude(file);
      return;
    case IncludeKind::ExternalRoutines:
      // A native library runs its code with the user's rights.
      if (NativeCodeAllowed(kMsgNativeLibraryQuestion,
                            kErrNativeLibraryRefused, text))
        LoadExternalRoutineFile(file);
      return;
    case IncludeKind::Library:
      IncludeLibrary(file);
      return;
    case IncludeKind::Macro:
      // Opened in the Macro window, never run from here.
      G().CompileHooks.OpenMacroFile(file);
      return;
    case IncludeKind::Text:
      ReadTextInclude(file, text);
      return;
  }
}

// Reports the pending error of a Diagram $INCLUDE and ends the pass.
void ReportDiagramIncludeError() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  g.ErrorText = GetMessageText(kMsgDiagramIncludeError);
  g.CurrentEqn = nullptr;  // no equation of the input exists to be named
  ReportPendingError(-1, -1, 0);
  comp.MainPass.error_reported = true;
  g.UserStop = true;
}

void ReportDiagramInclude(int number, const std::string& arg) {
  SetError(number, arg);
  ReportDiagramIncludeError();
}

}  // namespace

bool IsIncludeStatement(std::string_view stmt) {
  return StartsWithUpper(TrimLeft(stmt), kIncludeWord);
}

void IncludeStatement(const std::string& stmt) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (!comp.InIncludeFile && !LoadsLibrary() && comp.StmtStart >= 0) {
    g.EditorEffects.push_back({EditorEffectKind::Colour, comp.StmtStart,
                               comp.StmtEnd - 1, kColourDirective});
  }
  std::string text = IncludeFileText(stmt);
  if (HasError(g) || RefusedKind(KindOf(text))) return;
  if (KindOf(text) == IncludeKind::Macro && !g.CompileHooks.OpenMacroFile) {
    AddWarning(MessageWithArgs(kWarnMacroIncludeSkipped, text));
    return;
  }
  fs::path file;
  if (!FindIncludeFile(text, file) && !ChooseMissingFile(text, file)) {
    g.UserStop = true;
    return;
  }
  if (!DocumentMayRead(file, text)) return;
  AddSearchDir(file.parent_path().string());
  comp.IncludeList.emplace_back("$Include " + text, comp.LineNo);
  ReadIncludedFile(KindOf(text), file, text);
}

void DiagramIncludeStatement(const std::string& stmt) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  comp.StmtStart = -1;
  comp.StmtEnd = -1;
  const std::string_view after =
      stmt.size() > kIncludeWord.size() + 1
          ? std::string_view(stmt).substr(kIncludeWord.size() + 1)
          : std::string_view();
  const std::string name(TrimLeft(after));
  fs::path file;
  if (!LocateFile(Cp1252ToUtf8(name), file)) {
    ReportDiagramInclude(kErrFileNotFound,
                         name + GetMessageText(kMsgDiagramIncludeName));
    return;
  }
  if (UpperExtension(name) != ".TXT") {
    ReportDiagramInclude(kErrDiagramIncludeNotText, name);
    return;
  }
  std::vector<std::string> lines;
  if (!ReadLines(file, name, lines)) {
    if (HasError(g)) {
      ReportDiagramIncludeError();
      return;
    }
    g.UserStop = true;
    return;
  }
  for (std::string& line : lines) {
    if (HasErrorOrWarning(g) || g.UserStop) break;
    ClassifyStatement(std::move(line), {}, /*from_pending=*/false);
  }
}

}  // namespace kyv
