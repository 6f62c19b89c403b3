// DocumentWriter.cpp - the binary document built in memory.
#include "files/DocumentWriter.h"

#include <cerrno>
#include <string_view>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/FileExtensions.h"
#include "files/CommentRecords.h"
#include "files/DocumentHeader.h"
#include "files/EquationText.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "platform/ZipArchive.h"

namespace kyv {

// Collects the header fields from the live settings, main block and printer state, for both the
// binary and the library header. Without a main block the document counts as not complex, and
// landscape is recorded only while a printer is installed.
static DocumentHeaderRec CurrentHeader(bool compatible) {
  const SettingsArea& s = SettingsState();
  const DocumentArea& d = DocumentState();
  const WindowLinksArea& w = WindowLinks();
  DocumentHeaderRec header;
  header.Complex = d.MainBlock && d.MainBlock->doComplex;
  header.Usingj = s.FormatInfo.Usingj;
  header.VersionText =
      compatible ? std::string(kCompatibleVersionText) : s.VersionText;
  header.DecimalComma = s.DecimalSeparator != '.';
  header.Landscape = w.PrinterInstalled && w.PrinterLandscape;
  return header;
}

static void WriteHeader(DocumentWriteContext& context) {
  const DocumentHeaderRec header = CurrentHeader(context.Compatible);
  // The size before the block is kept so that CheckWrite can compare the bytes really added with
  // the fixed header length.
  const std::size_t before = context.Out.size();
  for (const std::uint8_t b : BuildDocumentHeader(header)) {
    context.Out.PutU8(b);
  }
  if (!CheckWrite(context, kDocumentHeaderBytes, context.Out.size() - before)) {
    return;
  }
  // DocumentVersion follows the version text just written, so a compatible save sets it from the
  // compatible text. Text that VersionNumber rejects leaves it unchanged, as does a failed write,
  // which has already returned.
  Real v = 0.0L;
  if (VersionNumber(header.VersionText, v)) DocumentState().DocumentVersion = v;
}

// The text's length and bytes, each write checked.
static void WriteTextBuffer(DocumentWriteContext& context,
                            const std::string& buffer) {
  // Taken anew for each block, since each check must measure its own bytes only: 4 for the length,
  // then the buffer's size. A 10-byte buffer adds 14 bytes in all.
  std::size_t before = context.Out.size();
  context.Out.PutI32(static_cast<std::int32_t>(buffer.size()));
  if (!CheckWrite(context, 4, context.Out.size() - before)) return;
  before = context.Out.size();
  for (const char c : buffer) context.Out.PutU8(static_cast<std::uint8_t>(c));
  (void)CheckWrite(context, buffer.size(), context.Out.size() - before);
}

// The text with its records appended; the Equations text itself never
// holds them, so nothing needs taking out after the save.
static void WriteText(DocumentWriteContext& context) {
  const EquationsTextRec& editor = WindowLinks().EquationsText;
  // The records join a copy of the text before BuildTextBuffer runs, so they get the same line
  // ends or rich text form as the equations. Being appended, they shift no character that the
  // highlights cover.
  const std::string text = editor.Text + BuildCommentRecords();
  WriteTextBuffer(context, BuildTextBuffer(text, editor.Highlights));
}

// "$SB2-" ("$SB1-" compatible), the decimal separator when not ".", the
// format letter and version text, a carriage return; at most 30
// characters.
static void WriteLibraryHeader(DocumentWriteContext& context) {
  const DocumentHeaderRec header = CurrentHeader(context.Compatible);
  // The parts must be added in this order. With a comma separator, a complex document using j and
  // version text 9.1, a normal save gives "$SB2-,c9.1" and the return. Usingj has no effect unless
  // the document is complex.
  std::string text = context.Compatible ? "$SB1-" : "$SB2-";
  const char separator = SettingsState().DecimalSeparator;
  if (separator != '.') text.push_back(separator);
  text.push_back(header.Complex ? (header.Usingj ? 'c' : 'C') : 'X');
  text.append(CutText(header.VersionText, kHeaderTextCapacity));
  text.push_back('\r');
  context.Out.PutCounted(CutText(text, kLibraryHeaderCapacity),
                         kLibraryHeaderCapacity);
  Real v = 0.0L;
  if (VersionNumber(header.VersionText, v)) DocumentState().DocumentVersion = v;
}

// The text plain, without highlights or records.
static void WriteLibraryText(DocumentWriteContext& context) {
  // The empty run list makes BuildTextBuffer take its plain branch, whatever highlights the editor
  // holds.
  WriteTextBuffer(context,
                  BuildTextBuffer(WindowLinks().EquationsText.Text, {}));
}

std::vector<std::uint8_t> BuildLibraryBytes(const DocumentSectionTable& table,
                                            bool compatible, bool& ok) {
  DocumentWriteContext context;
  context.Compatible = compatible;
  context.Library = true;
  context.Binary = false;
  WriteLibraryHeader(context);
  WriteLibraryText(context);
  // The two sections are fetched one by one because WriteDocumentSections would write every
  // registered section. One that is unregistered or has no writer is passed over, and after a
  // failure nothing further from the table is written.
  for (const std::int32_t n : {kSubBlocksSection, kRoutineParametersSection}) {
    const DocumentSection* section = table.Find(n);
    if (context.Failed || !section || !section->Write) continue;
    section->Write(context);
  }
  ok = !context.Failed;
  return context.Out.Take();
}

std::vector<std::uint8_t> BuildDocumentBytes(const DocumentSectionTable& table,
                                             bool compatible, bool& ok) {
  DocumentWriteContext context;
  context.Compatible = compatible;
  WriteHeader(context);
  // Each step runs only while the earlier ones succeeded, which keeps the bytes ending at the last
  // good block. The result of the section walk can be ignored because Failed carries it.
  if (!context.Failed) WriteText(context);
  if (!context.Failed) WriteDocumentSections(table, context);
  ok = !context.Failed;
  return context.Out.Take();
}

std::string ZippedEntryName(std::string_view archive_name) {
  // The folder goes first, so that a dot in a folder name is not taken for the extension. Only the
  // last dot counts: "C:\work\pump.v2.kyz" gives "pump.v2.KYV", and a name without a dot simply
  // gains the extension.
  const std::size_t slash = archive_name.find_last_of("\\/");
  std::string name(slash == std::string_view::npos
                       ? archive_name
                       : archive_name.substr(slash + 1));
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  name.append(".KYV");
  return Cp1252ToUtf8(name);
}

bool WriteDocumentFile(const DocumentSectionTable& table,
                       const DocumentSaveRequest& request) {
  bool ok = false;
  // Upper case makes the choice of format independent of how the user typed the extension.
  const std::string ext = UpperAscii(GetFileExtension(request.FileName));
  std::vector<std::uint8_t> bytes =
      ext == ".LIB" ? BuildLibraryBytes(table, request.Compatible, ok)
                    : BuildDocumentBytes(table, request.Compatible, ok);
  if (!ok) return false;
  if (ext == ".KYZ") {
    // The archive needs its own buffer because the document bytes are its input; it replaces them
    // only once zipping has succeeded.
    std::vector<std::uint8_t> archive;
    if (!ZipOneEntry(ZippedEntryName(request.FileName), bytes, archive)) {
      ShowIOError(kIOCannotWrite);
      return false;
    }
    bytes = std::move(archive);
  }
  const std::filesystem::path target =
      ResolveForWriting(request.FileName, SettingsState().WorkingFolder);
  // Cleared so that a value left by an earlier call is not reported as the cause of this failure.
  // If it is still 0 afterwards, the general write error is shown.
  errno = 0;
  if (!WriteFileAtomically(
          target, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size()))) {
    ShowIOError(errno != 0 ? IoErrorFromErrno(errno) : kIOCannotWrite);
    return false;
  }
  // Reached only when the file is stored, so a failed save does not mark the document as saved.
  MarkSaved(StatusReason::DocumentWritten);
  return true;
}

}  // namespace kyv
