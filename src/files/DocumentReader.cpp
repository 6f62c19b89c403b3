// DocumentReader.cpp - reading a document file into the shared area. The
// file is read whole and parsed from memory; nothing of the current
// document changes until its header has been accepted.
#include "files/DocumentReader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string_view>
#include <vector>

#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/SearchFolders.h"
#include "core/text/FileExtensions.h"
#include "files/CommentRecords.h"
#include "files/DocumentHeader.h"
#include "files/EquationText.h"
#include "files/ExchangeFile.h"
#include "files/SeparatorConversion.h"
#include "files/XptFile.h"
#include "platform/CompilerQuirks.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "platform/ZipArchive.h"

namespace kyv {

namespace {

constexpr std::size_t kShortNameCapacity = 30;

// What the read has learnt before it touches the document.
struct PendingDocument {
  DocumentHeaderRec header;
  bool binary = false;
  bool library = false;  // a library file: sub-blocks behind its text
  bool distributable = false;
  bool plain = false;         // a plain-text document
  std::string_view file_bytes;  // of a plain-text document
  std::string stored;         // the equation text as stored
  char prefix_separator = 0;  // of a leading "{$DS" c "}", else 0
  TextFileForm form;          // of a plain-text document's file
  std::string text;           // the text for the Equations window
  std::vector<HighlightRun> runs;
  std::string file_name;
  const DistributableWindowSettings* windows = nullptr;
};

bool Refuse(int number, std::string_view arg1 = {}, int kind = 0) {
  SetError(number, arg1);
  ShowMessageDlg(GetMessageText(number), kind, /*sound=*/true);
  return false;
}

bool RefuseUnreadable() { return Refuse(kErrUnexpectedFileRead); }

// The running program's version number, from its version text without a
// "(X)".
Real ProgramVersionNumber() {
  std::string text = SettingsState().VersionText;
  if (const std::size_t at = text.find("(X)"); at != std::string::npos) {
    text.erase(at, 3);
  }
  Real v = 0.0L;
  if (!VersionNumber(text, v)) return SettingsState().ProgramVersion;
  return v;
}

// A document of a newer version is read only when the user agrees.
bool AcceptVersion(const PendingDocument& p) {
  if (p.distributable || LoadsLibrary()) return true;
  if (p.header.V <= ProgramVersionNumber()) return true;
  const std::string text =
      MessageWithArgs(kMsgNewerDocumentVersion, p.header.VersionText,
                      SettingsState().VersionText);
  return ShowMessageDlg(text, 2, /*sound=*/true) == kResultOk;
}

// Header, version and the stored text of a binary document; `in` is left
// behind the text.
bool TakeBinaryText(ByteReader& in, PendingDocument& p) {
  if (in.remaining() < kDocumentHeaderBytes) return RefuseUnreadable();
  const std::span<const std::uint8_t> all = in.Rest();
  const int e = ParseDocumentHeader(all, p.header);
  if (e == kErrWritten64Bit) return Refuse(e, p.file_name);
  if (e != 0) return RefuseUnreadable();
  in.Skip(kDocumentHeaderBytes);
  if (!AcceptVersion(p)) return false;
  const std::int32_t n = in.GetI32();
  if (!in.ok()) return RefuseUnreadable();
  if (n < 0 || static_cast<std::size_t>(n) > in.remaining()) {
    return RefuseUnreadable();
  }
  const std::span<const std::uint8_t> text = in.Rest().first(n);
  p.stored.assign(text.begin(), text.end());
  in.Skip(static_cast<std::size_t>(n));
  if (p.distributable) {
    for (char& c : p.stored)
      c = static_cast<char>(255 - static_cast<unsigned char>(c));
  }
  return true;
}

// Whether `bytes` start with a library header: a string[30] whose text
// begins with "$SB".
bool IsLibraryFile(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kLibraryHeaderBytes && bytes[0] >= 3 &&
         bytes[1] == '$' && bytes[2] == 'S' && bytes[3] == 'B';
}

// The header of a library file: "$SB", a digit, then after the first "-"
// an optional "," and the format letter and version, ended by a carriage
// return. The letter does not set the complex mode.
bool TakeLibraryHeader(ByteReader& in, PendingDocument& p) {
  const std::size_t length = std::min<std::size_t>(in.GetU8(), 30);
  std::string text(length, '\0');
  for (char& c : text) c = static_cast<char>(in.GetU8());
  in.Skip(kLibraryHeaderCapacity - length);
  if (text.size() > 3 && text[3] == '3') {
    return Refuse(kErrWritten64Bit, p.file_name);
  }
  const std::size_t dash = text.find('-');
  std::string_view rest =
      dash == std::string::npos ? std::string_view() : std::string_view(text);
  if (dash != std::string::npos) rest.remove_prefix(dash + 1);
  if (rest.starts_with(',')) {
    p.header.DecimalComma = true;
    rest.remove_prefix(1);
  }
  if (!rest.empty()) rest.remove_suffix(1);
  if (rest.starts_with('X')) rest.remove_prefix(1);
  if (rest.starts_with('C') || rest.starts_with('c')) rest.remove_prefix(1);
  p.header.VersionText = std::string(rest);
  if (!VersionNumber(rest, p.header.V)) return RefuseUnreadable();
  p.header.NewHeader = true;
  const std::int32_t n = in.GetI32();
  if (!in.ok()) return RefuseUnreadable();
  if (n < 0 || static_cast<std::size_t>(n) > in.remaining()) {
    return RefuseUnreadable();
  }
  const std::span<const std::uint8_t> stored = in.Rest().first(n);
  p.stored.assign(stored.begin(), stored.end());
  in.Skip(static_cast<std::size_t>(n));
  return true;
}

// An empty file, or one cut inside the library header it begins with (its
// length byte, then as much of "$SB" as there is room for). A file of any
// other content is read as plain text.
bool IsDamagedLibrary(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return true;
  if (bytes.size() >= kLibraryHeaderBytes) return false;
  if (bytes[0] < 3 || bytes[0] > kLibraryHeaderCapacity) return false;
  const std::string_view tag = "$SB";
  const std::size_t shown = std::min(bytes.size() - 1, tag.size());
  return std::equal(tag.begin(), tag.begin() + shown, bytes.begin() + 1);
}

// The most a file opened as a document may hold: a plain text holds
// equations only, and is limited as an equation file is.
std::uintmax_t MaxDocumentBytes(std::string_view ext) {
  const bool document = ext.starts_with(".KYV") || ext == ".KYZ" ||
                        ext == ".LIB" || ext == ".XPT";
  return document ? kMaxDocumentFileBytes : kMaxEquationFileBytes;
}

// Unpacks the document of the archive `archive`; false after the error box:
// a damaged archive is a damaged document.
bool UnzipDocument(std::span<const std::uint8_t> archive,
                   const std::string& file_name,
                   std::vector<std::uint8_t>& document) {
  switch (UnzipFirstEntry(archive, kMaxDocumentFileBytes, document)) {
    case UnzipResult::Unpacked:
      return true;
    case UnzipResult::Damaged:
      return RefuseUnreadable();
    case UnzipResult::TooLarge:
      (void)SetRefusedReadError(kIOFileTooLarge, file_name,
                                kMaxDocumentFileBytes);
      ShowMessageDlg(GetMessageText(kErrFileTooLarge), 0, /*sound=*/true);
      return false;
    case UnzipResult::Failed:
      return Refuse(kErrZipNotEnabled);
  }
  return false;
}

void ClearEquationsText() {
  EquationsTextRec& editor = WindowLinks().EquationsText;
  editor.Text.clear();
  editor.Highlights.clear();
  editor.LineStarts.clear();
  editor.isReadOnly = false;
  editor.Password.clear();
  editor.Modified = false;
}

// A merge takes only the decimal convention of the merged text, a library
// file no more.
void ApplyHeader(const DocumentHeaderRec& header, bool merge, bool library) {
  if (!header.NewHeader) return;
  DocumentArea& d = DocumentState();
  if (header.DecimalComma) d.DocumentDecimalSeparator = ',';
  if (merge || library) return;
  SettingsArea& s = SettingsState();
  s.FormatInfo.doComplex = header.Complex;
  if (d.MainBlock) d.MainBlock->doComplex = header.Complex;
  if (header.Usingj) s.FormatInfo.Usingj = true;
  if (s.FormatInfo.Usingj) s.ImagUnitChar = 'j';
  WindowLinksArea& w = WindowLinks();
  if (w.PrinterInstalled) w.PrinterLandscape = header.Landscape;
}

// Highlights that reach past the end of a shortened text are cut there.
void ClipRuns(std::vector<HighlightRun>& runs, std::int32_t length) {
  std::erase_if(runs, [&](const HighlightRun& r) { return r.Start >= length; });
  for (HighlightRun& r : runs) r.Stop = std::min(r.Stop, length);
}

// The characters of `text` the Equations window would hold: the limit
// counts them, not the stored bytes, whose CR LF, rich text and records
// take more room than the characters they give.
std::size_t EditorCharacters(const std::string& text, bool with_records) {
  if (!with_records ||
      text.size() <= static_cast<std::size_t>(kEditorCharacterLimit))
    return text.size();
  std::string held = text;
  (void)TakeCommentRecords(held);
  return held.size();
}

// The text and highlights of the stored text, before the document is
// touched: a text that cannot be read leaves the current one alone.
bool PrepareText(PendingDocument& p, bool merge) {
  p.prefix_separator = TakeSeparatorPrefix(p.stored);
  if (p.plain)
    p.form = TakeTextFileForm(p.file_bytes, p.prefix_separator != 0, p.stored);
  if (!merge && p.header.NewHeader) DropTrailingEmptyLines(p.stored);
  if (!StoredTextToModel(p.stored, p.text, p.runs)) return RefuseUnreadable();
  p.stored.clear();
  return FitsEditor(EditorCharacters(p.text, p.binary || merge));
}

void ConvertToUserSeparators(std::string& text) {
  const char document = DocumentState().DocumentDecimalSeparator;
  if (document == SettingsState().DecimalSeparator) return;
  ConvertDocumentSeparators(text, document);
}

// Inserts the merged text at the caller's position; the records of the
// merged file are dropped unapplied.
bool MergeText(std::string text, std::vector<HighlightRun> runs,
               std::int32_t position) {
  (void)TakeCommentRecords(text);
  ClipRuns(runs, static_cast<std::int32_t>(text.size()));
  EquationsTextRec& editor = WindowLinks().EquationsText;
  if (!FitsEditor(editor.Text.size() + text.size() + 1)) return false;
  ConvertToUserSeparators(text);
  const auto at = static_cast<std::int32_t>(std::clamp<std::size_t>(
      static_cast<std::size_t>(std::max(position, 0)), 0, editor.Text.size()));
  const auto length = static_cast<std::int32_t>(text.size());
  editor.Text.insert(static_cast<std::size_t>(at), text);
  std::vector<HighlightRun> merged;
  for (HighlightRun r : editor.Highlights) {
    if (r.Start >= at) {
      r.Start += length;
      r.Stop += length;
    } else if (r.Stop > at) {
      // A passage the insertion splits keeps its part before the caret.
      merged.push_back(HighlightRun{at + length, r.Stop + length, r.Colour});
      r.Stop = at;
    }
    merged.push_back(r);
  }
  for (HighlightRun r : runs) {
    merged.push_back(HighlightRun{r.Start + at, r.Stop + at, r.Colour});
  }
  std::ranges::sort(merged, {}, &HighlightRun::Start);
  editor.Highlights = std::move(merged);
  editor.Modified = true;
  MarkChanged(StatusReason::EquationsEdited);
  return true;
}

// Clears the reading flag however the read ends.
class ReadingGuard {
 public:
  ReadingGuard() { DocumentState().ReadingDocument = true; }
  ~ReadingGuard() { DocumentState().ReadingDocument = false; }
  ReadingGuard(const ReadingGuard&) = delete;
  ReadingGuard& operator=(const ReadingGuard&) = delete;
};

void ReopenWindows(DocumentReadContext& context, const PendingDocument& p) {
  WindowLinks().DocumentWindows.Reopen =
      ReopenDocumentWindows(context, p.binary, p.windows);
}

// From here on the read replaces (or merges into) the current document.
bool LoadDocument(const DocumentSectionTable& table,
                  const DocumentOpenRequest& request, PendingDocument& p,
                  ByteReader& in) {
  ReadingGuard reading;
  DocumentArea& d = DocumentState();
  ClearError();
  d.DocumentDecimalSeparator = '.';
  if (!request.Merge && !LoadsLibrary()) {
    ResetDocument();
    ClearEquationsText();
  }
  ApplyHeader(p.header, request.Merge, p.library);
  if (p.prefix_separator == ',') d.DocumentDecimalSeparator = ',';
  std::string text = std::move(p.text);
  std::vector<HighlightRun> runs = std::move(p.runs);
  if (request.Merge) {
    return MergeText(std::move(text), std::move(runs), request.MergePosition);
  }
  if (p.binary) ApplyCommentRecords(TakeCommentRecords(text));
  ClipRuns(runs, static_cast<std::int32_t>(text.size()));
  ConvertToUserSeparators(text);
  if (LoadsLibrary() && request.LibraryText != nullptr) {
    *request.LibraryText = std::move(text);
  } else {
    EquationsTextRec& editor = WindowLinks().EquationsText;
    editor.Text = std::move(text);
    editor.Highlights = std::move(runs);
    editor.Modified = false;
  }
  if (!p.distributable && !LoadsLibrary()) {
    d.DocumentFileName = p.file_name;
    d.DocumentShortName = DocumentShortNameOf(p.file_name);
    d.DocumentTextForm.reset();
    if (p.plain) d.DocumentTextForm = p.form;
  }
  DocumentReadContext context(in);
  if (!p.binary && !p.library) {
    ReopenWindows(context, p);
    return true;
  }
  // A library read leaves the document it is loaded into as it was.
  if (!LoadsLibrary()) d.DocumentVersion = p.header.V;
  context.V = p.header.V;
  context.NewHeader = p.header.NewHeader;
  context.Library = p.library;
  context.Recovery = request.Recovery;
  context.DefaultTableLayout = request.DefaultTableLayout;
  if (!ReadDocumentSections(table, context)) {
    context.Notes.Show();
    if (!context.ErrorShown)
      ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
    ReopenWindows(context, p);
    return false;
  }
  context.Notes.Show();
  if (!LoadsLibrary()) MarkSaved(StatusReason::DocumentRead);
  ReopenWindows(context, p);
  return true;
}

bool ReadBytes(const DocumentSectionTable& table,
               const DocumentOpenRequest& request, PendingDocument& p,
               std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  if (p.binary) {
    if (!TakeBinaryText(in, p)) return false;
  } else if (IsLibraryFile(bytes)) {
    p.library = true;
    if (!TakeLibraryHeader(in, p)) return false;
  } else {
    p.header.NewHeader = true;
    p.plain = true;
    p.file_bytes = std::string_view(
        reinterpret_cast<const char*>(bytes.data()), bytes.size());
    p.stored = PlainTextToCp1252(p.file_bytes);
  }
  try {
    if (!PrepareText(p, request.Merge)) return false;
    return LoadDocument(table, request, p, in);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
}

}  // namespace

std::string DocumentShortNameOf(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of("\\/");
  std::string name(slash == std::string_view::npos
                       ? file_name
                       : file_name.substr(slash + 1));
  name = CutText(name, kShortNameCapacity);
  const std::string upper = UpperAscii(name);
  for (const std::string_view ext : {".KYV_", ".KYV"}) {
    if (upper.ends_with(ext)) {
      // erase, not resize: GCC 12 sees resize grow the string by a
      // wrapped length and warns of a memset beyond any object.
      KYV_GCC12_STRING_WARNINGS_OFF
      name.erase(name.size() - ext.size());
      KYV_GCC12_STRING_WARNINGS_ON
      break;
    }
  }
  return name;
}

bool ReadDocumentFile(const DocumentSectionTable& table,
                      const DocumentOpenRequest& request) {
  const std::string ext = UpperAscii(GetFileExtension(request.FileName));
  // External-routine files are loaded, not read as documents.
  if (ext == ".DLF" || ext == ".DLP" || ext == ".FDL") return false;
  const std::filesystem::path path =
      ResolveExisting(request.FileName, SettingsState().WorkingFolder)
          .value_or(
              std::filesystem::path(NormalizeSeparators(request.FileName)));
  std::vector<std::uint8_t> bytes;
  const std::uintmax_t max_bytes = MaxDocumentBytes(ext);
  if (const int io = ReadWholeFile(path, bytes, max_bytes); io != 0) {
    if (SetRefusedReadError(io, request.FileName, max_bytes)) {
      ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
      return false;
    }
    Refuse(kErrNamedNotFound, request.FileName);
    ShowIOError(io);
    return false;
  }
  AddSearchDir(path.parent_path().string());
  if (ext == ".KYV_" || ext == ".XPT") {
    if (request.Merge) return false;
    ReadingGuard reading;
    DocumentState().DocumentTextForm.reset();
    try {
      return ext == ".XPT" ? ReadXptFile(bytes) : ReadExchangeFile(bytes);
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
      return false;
    }
  }
  if (ext == ".KYZ") {
    // Unpacked in memory: no file appears beside the archive.
    std::vector<std::uint8_t> document;
    if (!UnzipDocument(bytes, request.FileName, document)) return false;
    bytes = std::move(document);
  }
  if (ext == ".LIB" && IsDamagedLibrary(bytes)) return RefuseUnreadable();
  PendingDocument p;
  p.file_name = request.FileName;
  p.binary = ext.starts_with(".KYV") || ext == ".KYZ";
  return ReadBytes(table, request, p, bytes);
}

bool ReadDistributableDocument(const DocumentSectionTable& table,
                               const DistributableSource& source) {
  std::int64_t offset = 0;
  const auto count = static_cast<std::int32_t>(source.DocumentOffsets.size());
  for (std::int32_t n = std::min(source.DocumentNo, count); n >= 1; --n) {
    offset = source.DocumentOffsets[static_cast<std::size_t>(n - 1)];
    if (offset != 0) break;
  }
  if (offset <= 0 ||
      static_cast<std::uint64_t>(offset) >= source.Bytes.size()) {
    return RefuseUnreadable();
  }
  PendingDocument p;
  p.binary = true;
  p.distributable = true;
  p.windows = &source.Windows;
  DocumentOpenRequest request;
  return ReadBytes(table, request, p,
                   source.Bytes.subspan(static_cast<std::size_t>(offset)));
}

}  // namespace kyv
