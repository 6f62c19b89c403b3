// DocumentWriter.cpp - the binary document built in memory.
#include "files/DocumentWriter.h"

#include <cerrno>
#include <string_view>

#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "files/CommentRecords.h"
#include "files/DocumentHeader.h"
#include "files/EquationText.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/PathResolver.h"

namespace kyv {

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
  const std::size_t before = context.Out.size();
  for (const std::uint8_t b : BuildDocumentHeader(header)) {
    context.Out.PutU8(b);
  }
  if (!CheckWrite(context, kDocumentHeaderBytes, context.Out.size() - before)) {
    return;
  }
  Real v = 0.0L;
  if (VersionNumber(header.VersionText, v)) DocumentState().DocumentVersion = v;
}

// The text with its records appended; the Equations text itself never
// holds them, so nothing needs taking out after the save.
static void WriteText(DocumentWriteContext& context) {
  const EquationsTextRec& editor = WindowLinks().EquationsText;
  const std::string text = editor.Text + BuildCommentRecords();
  const std::string buffer = BuildTextBuffer(text, editor.Highlights);
  std::size_t before = context.Out.size();
  context.Out.PutI32(static_cast<std::int32_t>(buffer.size()));
  if (!CheckWrite(context, 4, context.Out.size() - before)) return;
  before = context.Out.size();
  for (const char c : buffer) context.Out.PutU8(static_cast<std::uint8_t>(c));
  (void)CheckWrite(context, buffer.size(), context.Out.size() - before);
}

std::vector<std::uint8_t> BuildDocumentBytes(const DocumentSectionTable& table,
                                             bool compatible, bool& ok) {
  DocumentWriteContext context;
  context.Compatible = compatible;
  WriteHeader(context);
  if (!context.Failed) WriteText(context);
  if (!context.Failed) WriteDocumentSections(table, context);
  ok = !context.Failed;
  return context.Out.Take();
}

bool WriteDocumentFile(const DocumentSectionTable& table,
                       const DocumentSaveRequest& request) {
  bool ok = false;
  const std::vector<std::uint8_t> bytes =
      BuildDocumentBytes(table, request.Compatible, ok);
  if (!ok) return false;
  const std::filesystem::path target =
      ResolveForWriting(request.FileName, SettingsState().WorkingFolder);
  errno = 0;
  if (!WriteFileAtomically(
          target, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size()))) {
    ShowIOError(errno != 0 ? IoErrorFromErrno(errno) : kIOCannotWrite);
    return false;
  }
  DocumentState().DocumentSaved = true;
  return true;
}

}  // namespace kyv
