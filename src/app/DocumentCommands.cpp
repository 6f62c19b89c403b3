// DocumentCommands.cpp - the document commands' cores.
#include "app/DocumentCommands.h"

#include "app/DistributableRun.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultsFile.h"
#include "core/text/FileExtensions.h"
#include "entry/EngineEntry.h"
#include "files/BlockSections.h"
#include "files/DiagramObjectsSection.h"
#include "files/DiagramSection.h"
#include "files/DocumentReader.h"
#include "files/DocumentSections.h"
#include "files/DocumentWriter.h"
#include "files/EquationText.h"
#include "files/ExchangeFile.h"
#include "files/KindLosses.h"
#include "files/PlotsSection.h"
#include "files/SettingsSections.h"
#include "files/TableSections.h"
#include "files/XptFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

// Documents of versions before this one have no size prefixes.
static constexpr Real kFirstPrefixedVersion = 9.370L;
// Names this short are not kept in the recent-file list.
static constexpr std::size_t kShortestRecentName = 3;

// The one place where the subsystems' document sections are registered.
static DocumentSectionTable BuildProgramSectionTable() {
  DocumentSectionTable table;
  RegisterSettingsSections(table);
  RegisterBlockSections(table);
  RegisterTableSections(table);
  RegisterPlotsSection(table);
  RegisterDiagramSection(table);
  RegisterDiagramObjectsSection(table);
  return table;
}

const DocumentSectionTable& ProgramSectionTable() {
  static const DocumentSectionTable table = BuildProgramSectionTable();
  return table;
}

DocumentKind DocumentKindOf(std::string_view file_name) {
  const std::string ext = UpperAscii(GetFileExtension(file_name));
  if (ext == ".KYV" || ext == ".LIB" || ext == ".KYZ")
    return DocumentKind::Binary;
  if (ext == ".KYV_") return DocumentKind::Exchange;
  if (ext == ".XPT") return DocumentKind::Export;
  return DocumentKind::PlainText;
}

// The extension of each Save As type, in the order of
// kSaveDocumentFilters.
static constexpr std::string_view kSaveTypeExtensions[] = {
    ".KYV", ".KYV", ".KYZ", ".LIB", ".TXT", ".KYV_", ".XPT"};
static constexpr int kTextFilter = 5;

int SaveFilterOf(std::string_view file_name, bool compatible_chosen) {
  const std::string ext = UpperAscii(GetFileExtension(file_name));
  if (ext.empty() || ext == ".KYV") return compatible_chosen ? 2 : 1;
  for (int i = 3; i <= static_cast<int>(std::size(kSaveTypeExtensions)); ++i) {
    if (ext == kSaveTypeExtensions[static_cast<std::size_t>(i - 1)]) return i;
  }
  return kTextFilter;
}

std::string WithFilterExtension(const std::string& file_name, int filter) {
  if (!GetFileExtension(file_name).empty()) return file_name;
  const bool known =
      filter >= 1 && filter <= static_cast<int>(std::size(kSaveTypeExtensions));
  return file_name +
         std::string(kSaveTypeExtensions[static_cast<std::size_t>(
             known ? filter - 1 : 0)]);
}

std::string AutoSaveFileNameOf(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of("\\/");
  const std::size_t cut = slash == std::string_view::npos ? 0 : slash + 1;
  // Appended piece by piece: GCC 12 misreads the chained "+" as an overlap.
  std::string name;
  name.reserve(file_name.size() + 1);
  name.append(file_name.substr(0, cut));
  name.push_back('~');
  name.append(file_name.substr(cut));
  return name;
}

static fs::path WritePath(std::string_view file_name) {
  return ResolveForWriting(file_name, G().WorkingFolder);
}

static void DeleteFileNamed(std::string_view file_name) {
  std::error_code ec;
  fs::remove(WritePath(file_name), ec);
}

void DeleteAutoSaveFile() {
  Globals& g = G();
  if (!g.AutoSaveFileName.empty()) DeleteFileNamed(g.AutoSaveFileName);
  g.AutoSaveFileName.clear();
}

// Bytes a text document file holds at most, read to learn its form.
static constexpr std::uintmax_t kMaxTextFormBytes =
    4 * static_cast<std::uintmax_t>(kEditorCharacterLimit);

// The form the document learnt from its text file when it was read (or
// last saved as one), else that of the existing text file it goes to,
// else a new file's.
static TextFileForm FormToWrite(const std::string& file_name) {
  const Globals& g = G();
  if (g.DocumentTextForm) return *g.DocumentTextForm;
  if (DocumentKindOf(file_name) != DocumentKind::PlainText) return {};
  const std::optional<fs::path> found =
      ResolveExisting(file_name, g.WorkingFolder);
  std::string bytes;
  if (found && ReadWholeFile(*found, bytes, kMaxTextFormBytes) == 0)
    return TextFileFormOf(bytes);
  return {};
}

static bool WritePlainTextFile(const std::string& file_name,
                               const TextFileForm& form) {
  const Globals& g = G();
  errno = 0;
  if (WriteFileAtomically(
          WritePath(file_name),
          PlainTextFileBytes(g.EquationsText.Text, g.DecimalSeparator, form)))
    return true;
  ShowIOError(errno != 0 ? IoErrorFromErrno(errno) : kIOCannotWrite);
  return false;
}

static bool WriteKind(const std::string& file_name, bool compatible,
                      const TextFileForm& form) {
  switch (DocumentKindOf(file_name)) {
    case DocumentKind::Binary:
      return WriteDocumentFile(ProgramSectionTable(), {file_name, compatible});
    case DocumentKind::PlainText:
      return WritePlainTextFile(file_name, form);
    case DocumentKind::Exchange:
      return WriteExchangeFile(file_name);
    case DocumentKind::Export:
      return WriteXptFile(file_name);
  }
  return false;
}

bool SaveDocument(const std::string& file_name, bool compatible,
                  bool auto_save, bool warn_of_losses) {
  Globals& g = G();
  const bool changed_before = DocumentChanged();
  const Real version_before = g.DocumentVersion;
  // A text longer than the Equations window holds would never open again
  // (kyv-cli solves longer equation files): refused before anything is
  // written, so the file there stays as it was.
  if (!FitsEditor(g.EquationsText.Text.size())) return false;
  const TextFileForm form = FormToWrite(file_name);
  if (!WriteKind(file_name, compatible, form)) {
    SetDocumentChanged(changed_before, StatusReason::StatusRestored);
    if (auto_save) g.DocumentVersion = version_before;
    return false;
  }
  if (auto_save) {
    SetDocumentChanged(changed_before, StatusReason::StatusRestored);
    g.DocumentVersion = version_before;
    return true;
  }
  MarkSaved(StatusReason::DocumentWritten);
  // The document now lives in the file written: a text file's form goes
  // with it, a binary file has none.
  if (DocumentKindOf(file_name) == DocumentKind::PlainText) {
    g.DocumentTextForm = form;
  } else if (DocumentKindOf(file_name) == DocumentKind::Binary) {
    g.DocumentTextForm.reset();
  }
  if (warn_of_losses) WarnOfPartsNotSaved(file_name);
  if (DocumentKindOf(file_name) != DocumentKind::Binary)
    g.DocumentVersion = compatible ? kCompatibleDocumentVersion
                                   : g.ProgramVersion;
  DeleteFileNamed(AutoSaveFileNameOf(file_name));
  return true;
}

bool CanClear(const std::function<void()>& save) {
  Globals& g = G();
  if (CommandDriven()) return true;
  if (!DocumentChanged()) return true;
  MessageBoxRequest box;
  box.caption = GetMessageText(kMsgFileChanged);
  box.text = g.DocumentFileName.empty()
                 ? GetMessageText(kMsgUntitledChanged)
                 : "File " + g.DocumentFileName + " has changed.  Save?";
  box.type = DialogType::Confirmation;
  box.buttons = kButtonYes | kButtonNo | kButtonCancel;
  switch (g.services->ShowMessageBox(box)) {
    case kResultYes:
      save();
      return !DocumentChanged();
    case kResultNo:
      return true;
    default:
      return false;
  }
}

void AddRecentFile(const std::string& file_name) {
  Globals& g = G();
  std::vector<std::string>& list = g.RecentFiles;
  std::erase(list, file_name);
  if (file_name.size() > kShortestRecentName) list.push_back(file_name);
  const auto keep =
      static_cast<std::size_t>(std::max(g.FormatInfo.NFileList, 0));
  if (list.size() > keep)
    list.erase(list.begin(),
               list.begin() + static_cast<std::ptrdiff_t>(list.size() - keep));
}

std::string MainWindowCaption(std::string_view file_name) {
  const Globals& g = G();
  if (DistributableProgram())
    return DistributableCaption(RunningProgramFile(), CurrentEntryMenuText());
  // A document not saved yet has no name to show.
  std::string caption = std::string(kProgramTitle) +
                        (file_name.empty() ? ": Untitled" : ": ");
  caption += file_name;
  if (g.MainBlock != nullptr && g.MainBlock->doComplex)
    caption += " - " + GetMessageText(kMsgComplexModeCaption);
  return caption;
}

static void DocumentCommandsRecord(const std::string& statement) {
  if (G().MacroMemoAdd) G().MacroMemoAdd(statement);
}

void StartFileCommand() { InvalidateResults(StatusReason::DocumentReset); }

bool ResumeStoredSolution() {
  if (!CompiledCurrent()) return false;
  MarkResultsCurrent(StatusReason::DocumentRead);
  return true;
}

void NewDocument() {
  Globals& g = G();
  ResetDocument();
  DeleteAutoSaveFile();
  g.DocumentFileName.clear();
  g.DocumentShortName.clear();
  g.DocumentTextForm.reset();
  EquationsTextRec& text = g.EquationsText;
  text.Text.clear();
  text.Highlights.clear();
  text.LineStarts.clear();
  text.Modified = false;
  MarkSaved(StatusReason::DocumentReset);
  DocumentCommandsRecord("NEW");
}

bool ReadaFile(const std::string& file_name) {
  Globals& g = G();
  if (DistributableProgram()) {
    // Only the program's own documents, by their place in the list.
    const auto& list = g.RecentFiles;
    const auto at = std::find(list.begin(), list.end(), file_name);
    return OpenDistributableEntry(
        at == list.end() ? g.DistributableIndex
                         : static_cast<std::int32_t>(at - list.begin()) + 1);
  }
  DeleteAutoSaveFile();
  DocumentCommandsRecord(GetMessageText(kMsgOpenPrefix) + file_name);
  // A file that cannot be read leaves the document, its name and its
  // saved state as they were: saving then never writes the old document
  // over the file that failed.
  if (!ReadDocumentFile(ProgramSectionTable(), {file_name})) return false;
  g.DocumentFileName = file_name;
  MarkSaved(StatusReason::DocumentRead);
  AddRecentFile(file_name);
  return true;
}

bool SaveCheckedDocument(const std::string& file_name, bool compatible,
                         bool warn_of_losses) {
  Globals& g = G();
  (void)CompileForSaving();
  g.CalcBusy = false;
  // The compile reports its error and may clear it: equations left
  // uncompiled by anything but a user stop failed to compile.
  const bool stopped = ErrorNumber(g) == kErrUserStop;
  if (stopped) ClearError(g);
  const bool failed = HasError(g) || (!CompiledCurrent() && !stopped);
  if (failed &&
      ShowMessageDlg(GetMessageText(kMsgSaveAfterCheckError), 3,
                     /*sound=*/true) != kResultYes) {
    return false;
  }
  ClearError(g);
  return SaveDocument(file_name, compatible, /*auto_save=*/false,
                      warn_of_losses);
}

bool AgreeToPartialSave(const std::string& file_name, std::string& agreed) {
  Globals& g = G();
  if (CommandDriven() || agreed == file_name) return true;
  const std::string loss = PartsNotSavedMessage(file_name);
  if (loss.empty()) return true;
  MessageBoxRequest box;
  box.text = loss + "  " + GetMessageText(kMsgSavePartAnyway);
  box.type = DialogType::Warning;
  box.buttons = kButtonYes | kButtonNo;
  if (g.services->ShowMessageBox(box) != kResultYes) return false;
  agreed = file_name;
  return true;
}

// An exchange text or a text export is written beside the document, which
// goes on under its own kind.
static bool ExportsOnly(std::string_view file_name) {
  const DocumentKind kind = DocumentKindOf(file_name);
  return kind == DocumentKind::Exchange || kind == DocumentKind::Export;
}

bool SaveAsDocument(const std::string& file_name, bool compatible,
                    bool warn_of_losses) {
  Globals& g = G();
  const bool partial = !PartsNotSavedMessage(file_name).empty();
  if (!SaveCheckedDocument(file_name, compatible, warn_of_losses))
    return false;
  if (!ExportsOnly(file_name)) return true;
  const std::size_t dot = file_name.find_last_of('.');
  g.DocumentFileName = file_name.substr(0, dot) + ".KYV";
  g.DocumentShortName = DocumentShortNameOf(g.DocumentFileName);
  if (partial) MarkChanged(StatusReason::PartlyWritten);
  return true;
}

bool MergeDocument(const std::string& file_name, std::int32_t position) {
  InvalidateResults(StatusReason::DocumentMerged);
  DocumentCommandsRecord(GetMessageText(kMsgMergePrefix) + file_name + "  /" +
                         std::to_string(position));
  DocumentOpenRequest request;
  request.FileName = file_name;
  request.Merge = true;
  request.MergePosition = position;
  const bool merged = ReadDocumentFile(ProgramSectionTable(), request);
  MarkChanged(StatusReason::DocumentMerged);
  return merged;
}

AutoSaveStep AutoSaveTick(bool editor_modified, bool dialog_active) {
  Globals& g = G();
  if (CommandDriven() || g.MacroMemoAdd || DistributableProgram() ||
      dialog_active || !editor_modified) {
    return AutoSaveStep::Nothing;
  }
  if (g.DocumentFileName.empty()) return AutoSaveStep::AskForName;
  return SaveBackupCopy() ? AutoSaveStep::Saved : AutoSaveStep::Failed;
}

bool SaveBackupCopy() {
  Globals& g = G();
  g.AutoSaveFileName = AutoSaveFileNameOf(g.DocumentFileName);
  const bool old_format = g.DocumentVersion < kFirstPrefixedVersion;
  return SaveDocument(g.AutoSaveFileName, old_format, /*auto_save=*/true);
}

}  // namespace kyv
