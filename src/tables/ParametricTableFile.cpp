// ParametricTableFile.cpp - writing and retrieving .PAR files.
#include "tables/ParametricTableFile.h"

#include <filesystem>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryIO.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "tables/TableDataBlock.h"

namespace kyv {

// Writes the current Parametric table to a .PAR file and reads such a file back as a table. Both
// directions share one header order: version text, document name, four 32-bit integers, then the
// table data, so a change on one side needs the same change on the other. StoreTable builds the
// whole file in memory before it writes, and RetrieveTable checks the header before ReadTableData
// makes a table. Failures are mostly shown in a message and end in false.
static constexpr std::string_view kParVersionText = "9.369";
static constexpr std::size_t kVersionCapacity = 15;
static constexpr std::size_t kDocumentNameCapacity = 255;
static constexpr std::size_t kReservedBytes = 40;

// The name part of a path as the document stores it, in upper case.
static std::string NamePart(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return UpperAscii(slash == std::string_view::npos ? path
                                                    : path.substr(slash + 1));
}

// The letter case is kept and only the ending is compared in upper case: "runs\Test.par" gives
// "Test".
static std::string TableNameOf(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of("\\/");
  std::string name(slash == std::string_view::npos
                       ? file_name
                       : file_name.substr(slash + 1));
  if (UpperAscii(name).ends_with(".PAR")) name.resize(name.size() - 4);
  return name;
}

// Always returns false, so a caller can report and leave in one statement.
static bool Refuse(int number, std::string_view arg1 = {},
                   std::string_view arg2 = {}, std::string_view arg3 = {}) {
  SetError(number, arg1, arg2, arg3);
  ShowMessageDlg(GetMessageText(number), 0, /*sound=*/true);
  return false;
}

// The version of a .PAR header; false after message 370 for a text that
// is no number.
static bool ParVersion(const std::string& text, std::string_view file_name,
                       Real& version) {
  // Stops at the first character that is no digit, point or comma. "9.3x" stops at index 3 and is
  // reported as position 4; a text of permitted characters that still does not convert is reported
  // one past its end.
  std::size_t bad = 0;
  while (bad < text.size() &&
         ((text[bad] >= '0' && text[bad] <= '9') || text[bad] == '.' ||
          text[bad] == ',')) {
    ++bad;
  }
  if (bad == text.size() && StrToExtended(LocalizeDecimalPoint(text), version)) {
    return true;
  }
  return Refuse(kErrIllegalCharInFile, std::to_string(bad + 1), text,
                file_name);
}

}  // namespace kyv

bool kyv::StoreTable(std::string_view file_name) {
  Globals& g = G();
  const TableFormRec* form = g.TableForms[kParametricKind].get();
  if (!form || !CurrentTableOf(*form)) {
    return Refuse(kErrTableMustExist, "Parametric Table");
  }
  ByteWriter out;
  out.PutCounted(kParVersionText, kVersionCapacity);
  out.PutCounted(CutText(NamePart(g.DocumentFileName), kDocumentNameCapacity),
                 kDocumentNameCapacity);
  for (int i = 0; i < 4; ++i) out.PutI32(0);  // no window bounds headless
  WriteCurrentTableData(out, kParametricTag, /*stand_alone=*/false,
                        kLktWriteVersion + kStoredVersionBias);
  // Closes the file; RetrieveTable does not read these bytes.
  out.PutZeros(kReservedBytes);
  const std::filesystem::path target =
      ResolveForWriting(file_name, g.WorkingFolder);
  const std::vector<std::uint8_t>& bytes = out.bytes();
  if (!WriteFileAtomically(
          target, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size()))) {
    return Refuse(kErrCannotWrite, file_name);
  }
  return true;
}

bool kyv::RetrieveTable(std::string_view file_name) {
  Globals& g = G();
  // An error left from earlier would otherwise be taken for one of this read at the HasError test
  // below.
  ClearError();
  // A file that is not found keeps its given name, so the read below fails and supplies the I/O
  // error to show.
  const std::filesystem::path path =
      ResolveExisting(file_name, g.WorkingFolder)
          .value_or(std::filesystem::path(NormalizeSeparators(file_name)));
  std::vector<std::uint8_t> bytes;
  if (const int io = ReadWholeFile(path, bytes); io != 0) {
    ShowIOError(io);
    return false;
  }
  ByteReader in(bytes);
  const std::string version_text = in.GetCounted(kVersionCapacity);
  const std::string document = in.GetCounted(kDocumentNameCapacity);
  // The values are dropped but must be read to bring the reader to the table data.
  for (int i = 0; i < 4; ++i) (void)in.GetI32();  // the window sizes itself
  if (!in.ok()) return Refuse(kErrUnexpectedFileRead);
  Real version = 0.0L;
  if (!ParVersion(version_text, file_name, version)) return false;
  // The question comes only when the names differ, letter case aside, and any answer but Yes
  // leaves before a table is made.
  if (UpperAscii(document) != NamePart(g.DocumentFileName) &&
      ShowMessageDlg(GetMessageText(kMsgTableFromOtherDocument), 6,
                     /*sound=*/true) != kResultYes) {
    return false;
  }
  // Set before the read and not put back afterwards, even when the read fails.
  g.CurrentBlock = g.MainBlock;
  MultipleTableRec* table =
      ReadTableData(in, kParametricByNameTag, TableReadOptions{version, false});
  if (!table) {
    if (HasError()) ShowMessageDlg(GetMessageText(ErrorNumber()), 0, true);
    return false;
  }
  // The table takes its name from the file, and the record and the form must both carry it.
  table->Name = TableNameOf(file_name);
  if (TableFormRec* form = g.TableForms[kParametricKind].get()) {
    form->TableName = table->Name;
  }
  g.DocumentSaved = false;
  return true;
}
