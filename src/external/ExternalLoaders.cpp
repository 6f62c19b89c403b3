// ExternalLoaders.cpp - the loaders of external-routine files and the
// built-in procedure entries.
#include "external/ExternalLoaders.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/math/CurveFitKernel.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ProgramTablesArea.h"
#include "core/settings/SearchFolders.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// Message box kind of the load messages: an error box with its sound.
constexpr int kLoadMessageKind = 0;
// What stands for the load error's number in message 368 when the file
// is a Windows image.
constexpr std::string_view kWindowsImageText = "(a Windows image)";

enum class RoutineKind { Function, CProcedure, FortranProcedure };

// Where a routine comes from.
struct RoutineSource {
  fs::path folder;          // folder of the library file
  std::string file_name;    // its name without folder, as on disk
  std::string dll_name;     // multi-routine library: its upper-case name
  const SharedLibrary* module = nullptr;  // multi-routine library
  std::string routine_name;  // multi-routine library: the listed name
};

std::string UpperExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string()
                                       : UpperAscii(name.substr(dot));
}

// The routine name a file or listed name gives: the part before the first
// ".", upper case.
std::string DuplicateKey(std::string_view name) {
  return UpperAscii(name.substr(0, name.find('.')));
}

template <typename Rec>
bool IsLoaded(const std::vector<Rec>& list, const std::string& key) {
  return std::any_of(list.begin(), list.end(),
                     [&](const Rec& r) { return r.UCName == key; });
}

void ShowLoadMessage(int number, std::string_view arg1,
                     std::string_view arg2 = {}) {
  ShowMessageDlg(MessageWithArgs(number, arg1, arg2), kLoadMessageKind,
                 /*sound=*/true);
}

std::string ExternalLoadersLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The first of `base` + each extension that exists (the extension tried
// as written and in lower case); empty when none.
std::string FirstExisting(const std::string& base,
                          std::initializer_list<std::string_view> extensions) {
  for (std::string_view ext : extensions) {
    for (const std::string& e :
         {std::string(ext), ExternalLoadersLowerAscii(ext)}) {
      const std::string name = base + e;
      std::error_code ec;
      if (fs::is_regular_file(fs::path(Cp1252ToUtf8(name)), ec)) return name;
    }
  }
  return {};
}

std::string HelpFileOf(const RoutineSource& src, const std::string& name,
                       RoutineKind kind) {
  const std::string folder = Utf8ToCp1252((src.folder / "").string());
  std::string help;
  if (src.module == nullptr) {
    help = kind == RoutineKind::Function
               ? FirstExisting(folder + name, {".CHM", ".HTM", ".PDF", ".HLP"})
               : FirstExisting(folder + name, {".CHM", ".HTM", ".PDF"});
  } else {
    const std::string base =
        folder + src.file_name.substr(0, src.file_name.rfind('.'));
    help = FirstExisting(base, {".CHM", ".HLP", ".PDF", ".HTM"});
  }
  return help.size() > kExternalHelpCapacity ? std::string() : help;
}

// Opens the library of a single-routine file; message 368 when it cannot
// be loaded.
std::unique_ptr<SharedLibrary> OpenRoutineFile(const fs::path& file,
                                               const std::string& shown) {
  if (SharedLibrary::IsWindowsImage(file)) {
    ShowLoadMessage(kErrUnexpectedRead, kWindowsImageText, shown);
    return nullptr;
  }
  auto library = std::make_unique<SharedLibrary>();
  if (library->Open(file)) return library;
  ShowLoadMessage(kErrUnexpectedRead, library->Error(), shown);
  return nullptr;
}

void FillCommon(ExternalRoutineBase& rec, const RoutineSource& src,
                std::string name, RoutineKind kind) {
  rec.Name = name.substr(0, kExternalNameCapacity);
  rec.UCName = UpperAscii(rec.Name);
  rec.DLLFolder = Utf8ToCp1252(src.folder.string());
  rec.DLLFile = Utf8ToCp1252((src.folder / Cp1252ToUtf8(src.file_name)).string());
  rec.HelpFile = HelpFileOf(src, rec.Name, kind);
}

// The record's library: opened here for a single file (the record owns
// it), the multi-routine library otherwise. False after the message.
bool AttachModule(ExternalRoutineBase& rec, const RoutineSource& src) {
  if (src.module != nullptr) {
    rec.Module = src.module;
    return true;
  }
  const fs::path file = src.folder / Cp1252ToUtf8(src.file_name);
  rec.OwnedModule = OpenRoutineFile(file, UpperAscii(src.file_name));
  rec.Module = rec.OwnedModule.get();
  return rec.Module != nullptr;
}

void NoteLibrary(const RoutineSource& src) {
  if (src.module == nullptr) return;
  auto& list = ProgramTables().External.DLLList;
  if (std::find(list.begin(), list.end(), src.dll_name) == list.end())
    list.push_back(src.dll_name);
}

// Makes one function record; the record listed, or nullptr.
ExternalFunctionRec* LoadFunction(const RoutineSource& src) {
  ExternalRoutineLists& lists = ProgramTables().External;
  const std::string& given =
      src.module != nullptr ? src.routine_name : src.file_name;
  const std::string key = DuplicateKey(given);
  if (IsLoaded(lists.Functions, key)) return nullptr;
  const std::int32_t number = ++lists.NExternalFunctions;
  ExternalFunctionRec rec;
  const std::string name = src.module != nullptr ? given : key;
  if (!AttachModule(rec, src)) return nullptr;
  NoteLibrary(src);
  rec.Entry = rec.Module->Entry<KyvFunction>(name);
  if (rec.Entry == nullptr) {
    ShowLoadMessage(kErrFunctionExportMissing, name);
    return nullptr;
  }
  AddSearchDir(Utf8ToCp1252(src.folder.string()));
  FillCommon(rec, src, name, RoutineKind::Function);
  rec.RoutineNumber = number;
  lists.Functions.push_back(std::move(rec));
  return &lists.Functions.back();
}

// Makes one procedure record; the record listed, or nullptr.
ExternalProcedureRec* LoadProcedure(const RoutineSource& src,
                                    RoutineKind kind) {
  ExternalRoutineLists& lists = ProgramTables().External;
  const std::string& given =
      src.module != nullptr ? src.routine_name : src.file_name;
  const std::string key = DuplicateKey(given);
  if (IsLoaded(lists.Procedures, key)) return nullptr;
  const std::int32_t number = ++lists.NExternalProcedures;
  ExternalProcedureRec rec;
  const std::string name = src.module != nullptr ? given : key;
  if (!AttachModule(rec, src)) return nullptr;
  NoteLibrary(src);
  rec.IsFortran = kind == RoutineKind::FortranProcedure;
  if (rec.IsFortran) {
    rec.FortranEntry = rec.Module->Entry<KyvArrayProcedure>(name);
  } else {
    rec.Entry = rec.Module->Entry<KyvProcedure>(name);
  }
  if (rec.Entry == nullptr && rec.FortranEntry == nullptr) {
    ShowLoadMessage(kErrProcedureExportMissing, name);
    return nullptr;
  }
  AddSearchDir(Utf8ToCp1252(src.folder.string()));
  FillCommon(rec, src, name, kind);
  rec.RoutineNumber = number;
  lists.Procedures.push_back(std::move(rec));
  return &lists.Procedures.back();
}

// The routine names of a name list: pieces between ",", leading blanks
// and control characters removed, empty pieces dropped.
std::vector<std::string> SplitNameList(std::string_view text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string_view piece = text.substr(start, comma - start);
    while (!piece.empty() && static_cast<unsigned char>(piece.front()) <= ' ')
      piece.remove_prefix(1);
    if (!piece.empty()) names.emplace_back(piece);
    start = comma + 1;
  }
  return names;
}

// The text a name-list export writes; empty when it raises.
std::string ReadNameList(KyvNameList list) {
  std::array<char, KYV_NAME_LIST_SIZE> buffer{};
  try {
    list(buffer.data(), static_cast<int>(buffer.size()));
  } catch (...) {
    return {};
  }
  buffer.back() = '\0';
  return std::string(buffer.data());
}

// Loads every routine a .DLL lists. The first record listed takes over
// the library; when none is listed, the library is unloaded again.
void LoadExternalLibrary(const fs::path& folder, const std::string& name) {
  const fs::path file = folder / Cp1252ToUtf8(name);
  if (SharedLibrary::IsWindowsImage(file)) {
    ShowLoadMessage(kErrUnexpectedRead, kWindowsImageText, UpperAscii(name));
    return;
  }
  auto library = std::make_unique<SharedLibrary>();
  if (!library->Open(file)) return;
  RoutineSource src{folder, name, UpperAscii(name), library.get(), {}};
  constexpr std::array<std::pair<const char*, RoutineKind>, 3> kLists = {{
      {"DLFNames", RoutineKind::Function},
      {"DLPNames", RoutineKind::CProcedure},
      {"FDLNames", RoutineKind::FortranProcedure},
  }};
  for (const auto& [export_name, kind] : kLists) {
    const auto list = src.module->Entry<KyvNameList>(export_name);
    if (list == nullptr) continue;
    for (const std::string& routine : SplitNameList(ReadNameList(list))) {
      src.routine_name = routine;
      ExternalRoutineBase* rec = nullptr;
      if (kind == RoutineKind::Function) {
        rec = LoadFunction(src);
      } else {
        rec = LoadProcedure(src, kind);
      }
      if (rec != nullptr && library) rec->OwnedModule = std::move(library);
    }
  }
}

// CURVEFIT1D's array-form entry: the fit by type name.
void CurveFit1DEntry(char* text, int /*text_length*/, int* /*mode*/,
                     int* n_inputs, const double* inputs, int* n_outputs,
                     double* outputs) {
  FitCurveToPoints(
      text, std::span<const double>(inputs, static_cast<std::size_t>(*n_inputs)),
      std::span<double>(outputs, static_cast<std::size_t>(*n_outputs)));
}

void AddBuiltinProcedure(std::string_view name,
                         KyvArrayProcedure entry = nullptr) {
  ExternalRoutineLists& lists = ProgramTables().External;
  ExternalProcedureRec rec;
  rec.Name = std::string(name);
  rec.UCName = rec.Name;
  rec.DLLFile = rec.Name;
  rec.IsFortran = true;
  rec.FortranEntry = entry;
  rec.RoutineNumber = ++lists.NExternalProcedures;
  lists.Procedures.push_back(std::move(rec));
}

}  // namespace

bool IsExternalRoutineFile(std::string_view file_name) {
  const std::string ext = UpperExtension(file_name);
  return ext == ".DLF" || ext == ".DLP" || ext == ".FDL" || ext == ".DLL";
}

void LoadExternalRoutineFile(const fs::path& file) {
  std::error_code ec;
  const fs::path full = fs::absolute(file, ec);
  const fs::path& path = ec ? file : full;
  const std::string name = Utf8ToCp1252(path.filename().string());
  const std::string ext = UpperExtension(name);
  const RoutineSource src{path.parent_path(), name, {}, nullptr, {}};
  if (ext == ".DLF") {
    (void)LoadFunction(src);
  } else if (ext == ".DLP") {
    (void)LoadProcedure(src, RoutineKind::CProcedure);
  } else if (ext == ".FDL") {
    (void)LoadProcedure(src, RoutineKind::FortranProcedure);
  } else if (ext == ".DLL") {
    LoadExternalLibrary(path.parent_path(), name);
  }
}

void AddCurveFit1DEntry() {
  if (IsLoaded(ProgramTables().External.Procedures,
               std::string(kCurveFit1DName)))
    return;
  AddBuiltinProcedure(kCurveFit1DName, &CurveFit1DEntry);
}

void AddExternalPropertyLibraryEntry() {
  AddBuiltinProcedure(kPropertyLibraryEntryName);
}

}  // namespace kyv
