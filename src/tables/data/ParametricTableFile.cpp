// ParametricTableFile.cpp - writing and retrieving .PAR files.
#include "tables/data/ParametricTableFile.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryIO.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "tables/data/TableDataBlock.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// Stores the current Parametric table in a binary file and reads such a file back over the current
// table. Storing builds the whole image in memory (version text, document name, box, table data
// block, zero bytes) before anything is written. Retrieving takes the header fields in that same
// order, snapshots the shared globals and lets ReadTableData add a new table. It then either
// undoes the additions from the snapshot or moves the new table into the current one's slot. The
// field order in the two functions must stay in step.
static constexpr std::string_view kParVersionText = "9.369";
// This capacity and the next go to PutCounted when storing and to GetCounted when retrieving, so a
// change affects both directions.
static constexpr std::size_t kVersionCapacity = 15;
static constexpr std::size_t kDocumentNameCapacity = 255;
static constexpr std::size_t kReservedBytes = 40;

// The name part of a path as the document stores it, in upper case.
static std::string NamePart(std::string_view path) {
  // Both separators count: "work\Pump.x" gives "PUMP.X", and a name without a separator is used
  // whole.
  const std::size_t slash = path.find_last_of("\\/");
  return UpperAscii(slash == std::string_view::npos ? path
                                                    : path.substr(slash + 1));
}

// Unlike NamePart this keeps the case: "runs/Cycle.par" gives "Cycle". Another extension stays in
// the name, as in "Cycle.txt".
static std::string TableNameOf(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of("\\/");
  std::string name(slash == std::string_view::npos
                       ? file_name
                       : file_name.substr(slash + 1));
  if (UpperAscii(name).ends_with(".PAR")) name.resize(name.size() - 4);
  return name;
}

// The result is false in every case, so a caller can end with `return Refuse(...)`. The arguments
// go only to SetError, which runs before the text is fetched by number.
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
  // After the loop `bad` is the 0-based index of the first illegal character; the message counts
  // from 1. For "9.3x" it stops at 3 and position 4 is reported.
  std::size_t bad = 0;
  while (bad < text.size() &&
         ((text[bad] >= '0' && text[bad] <= '9') || text[bad] == '.' ||
          text[bad] == ',')) {
    ++bad;
  }
  // Legal characters alone are not enough, the text must also convert. Either separator passes the
  // scan because LocalizeDecimalPoint runs before the conversion.
  if (bad == text.size() && StrToExtended(LocalizeDecimalPoint(text), version)) {
    return true;
  }
  return Refuse(kErrIllegalCharInFile, std::to_string(bad + 1), text,
                file_name);
}

}  // namespace kyv

bool kyv::StoreTable(std::string_view file_name) {
  Globals& g = G();
  // Checked before any output is built, so a refusal here leaves an existing file untouched.
  if (!TableWindowView(kParametricKind) ||
      !CurrentTableOfKind(kParametricKind)) {
    return Refuse(kErrTableMustExist, "Parametric Table");
  }
  ByteWriter out;
  out.PutCounted(kParVersionText, kVersionCapacity);
  out.PutCounted(CutText(NamePart(g.DocumentFileName), kDocumentNameCapacity),
                 kDocumentNameCapacity);
  // The hook may be unset; a default box is then stored, so the header keeps its four integers.
  const TableWindowActions& window = TableWindowHooks();
  const ParBoxRec box =
      window.ParametricBox ? window.ParametricBox() : ParBoxRec{};
  // RetrieveTable reads the edges in this order: top, left, width, height.
  for (const std::int32_t edge : {box.Top, box.Left, box.Width, box.Height})
    out.PutI32(edge);
  // The block is written under kParametricTag, but RetrieveTable passes kParametricByNameTag,
  // under which columns find their variables by name.
  WriteCurrentTableData(out, kParametricTag, /*stand_alone=*/false,
                        kLktWriteVersion + kStoredVersionBias);
  // RetrieveTable itself reads nothing past the data block, so these bytes carry no data for it.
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

namespace kyv {

// What a failed retrieval puts back: the Parametric tables, the current
// one and its counts, and the main block's variable count.
struct ParametricSnapshot {
  // A count is enough to undo an addition, because a new table goes to the end of the list.
  std::size_t tables = 0;
  std::int32_t current_id = 0;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::vector<std::int32_t> column_vars;
  std::int32_t variables = 0;
  // Tells RestoreParametric whether a window made during the read has to go again.
  bool had_window = false;
};

static ParametricSnapshot TakeParametricSnapshot() {
  Globals& g = G();
  const bool had_window = TableWindowView(kParametricKind) != nullptr;
  // The values are matched to the fields by position, so this list must follow the order of
  // ParametricSnapshot.
  return {g.TableLists[kParametricKind].size(),
          had_window ? TableData().CurrentTableID[kParametricKind] : 0,
          g.TableNR[kParametricKind],
          g.TableNC[kParametricKind],
          g.ParametricColumnVars,
          g.MainBlock->NVars,
          had_window};
}

// Puts the table list right first, then the window, and the counts last, so that whatever
// disposing the window does to the counts is overwritten.
static void RestoreParametric(const ParametricSnapshot& was) {
  Globals& g = G();
  auto& list = g.TableLists[kParametricKind];
  if (list.size() > was.tables) list.resize(was.tables);
  const TableWindowActions& window = TableWindowHooks();
  if (!was.had_window) {
    if (window.DisposeTables) window.DisposeTables(kParametricKind);
  } else if (TableWindowView(kParametricKind)) {
    TableDataArea& data = TableData();
    data.CurrentTableID[kParametricKind] = was.current_id;
    // The lookup follows the restored ID, so the name copied is that of the earlier table.
    if (const MultipleTableRec* t = CurrentTableOfKind(kParametricKind))
      data.CurrentTableName[kParametricKind] = t->Name;
  }
  g.TableNR[kParametricKind] = was.rows;
  g.TableNC[kParametricKind] = was.columns;
  g.ParametricColumnVars = was.column_vars;
  BlockRec& main = *g.MainBlock;
  // Added variables sit at the end and are cut off. The name hash is rebuilt because it could
  // still lead to the removed entries.
  if (main.NVars > was.variables) {
    main.Variable.resize(static_cast<std::size_t>(was.variables));
    main.NVars = was.variables;
    RebuildVarNameHash(main);
  }
}

// The new table, last of its kind, takes the place of the table that was
// current before, which goes.
static void ReplaceCurrentTable(const ParametricSnapshot& was) {
  Globals& g = G();
  auto& list = g.TableLists[kParametricKind];
  const auto at = static_cast<std::size_t>(was.current_id);
  // IDs are 1-based and 0 stands for no window, in which case the new table stays where it was
  // added. With three tables and current ID 2, the fourth moves to index 1, takes ID 2, and the
  // list is back to three.
  if (at < 1 || at > was.tables || list.size() != was.tables + 1) return;
  list[at - 1] = std::move(list.back());
  list.pop_back();
  list[at - 1]->ID = was.current_id;
  TableData().CurrentTableID[kParametricKind] = was.current_id;
}

// A block that failed to read: a short or damaged file is an input error.
static void ReportBlockFailure() {
  // A block that ends early is reported like a short header, as a disk read error, instead of by
  // its own message.
  if (ErrorNumber() == kErrUnexpectedFileRead) {
    ClearError();
    ShowIOError(kIODiskRead);
    return;
  }
  if (HasError()) ShowMessageDlg(GetMessageText(ErrorNumber()), 0, true);
}

}  // namespace kyv

bool kyv::RetrieveTable(std::string_view file_name, ParBoxRec* box) {
  Globals& g = G();
  // HasError is tested after the block is read, so an error left from earlier would make a good
  // read look failed.
  ClearError();
  // An unresolved name is still tried as given, so that the read itself supplies the I/O code to
  // show.
  const std::filesystem::path path =
      ResolveExisting(file_name, g.WorkingFolder)
          .value_or(std::filesystem::path(NormalizeSeparators(file_name)));
  std::vector<std::uint8_t> bytes;
  if (const int io = ReadWholeFile(path, bytes, kMaxTableFileBytes); io != 0) {
    if (SetRefusedReadError(io, file_name, kMaxTableFileBytes)) {
      ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
      return false;
    }
    ShowIOError(io);
    return false;
  }
  ByteReader in(bytes);
  const std::string version_text = in.GetCounted(kVersionCapacity);
  const std::string document = in.GetCounted(kDocumentNameCapacity);
  ParBoxRec stored;
  stored.Top = in.GetI32();
  stored.Left = in.GetI32();
  stored.Width = in.GetI32();
  stored.Height = in.GetI32();
  // One check covers all the header reads, before any of the values is used.
  if (!in.ok()) {
    ShowIOError(kIODiskRead);
    return false;
  }
  Real version = 0.0L;
  if (!ParVersion(version_text, file_name, version)) return false;
  // Asked before the snapshot and the block, so declining leaves the tables as they are.
  if (UpperAscii(document) != NamePart(g.DocumentFileName) &&
      ShowMessageDlg(GetMessageText(kMsgTableFromOtherDocument), 6,
                     /*sound=*/true) != kResultYes) {
    return false;
  }
  // Must come before ReadTableData, which can add a table, main-block variables and a window.
  const ParametricSnapshot was = TakeParametricSnapshot();
  MultipleTableRec* table =
      ReadTableData(in, kParametricByNameTag, TableReadOptions{version, false});
  // An error counts even when a table came back. Everything is put back first, so the old tables
  // are in place while the message shows.
  if (!table || HasError()) {
    RestoreParametric(was);
    ReportBlockFailure();
    return false;
  }
  ReplaceCurrentTable(was);
  table->Name = TableNameOf(file_name);
  // The window data holds its own copy of the current name, which must match the renamed table.
  TableData().CurrentTableName[kParametricKind] = table->Name;
  const TableWindowActions& window = TableWindowHooks();
  if (window.PlaceParametric) window.PlaceParametric(stored);
  if (box) *box = stored;
  MarkChanged(StatusReason::TablesEdited);
  return true;
}

std::string kyv::ProposedParFileName(std::string_view tab_caption) {
  std::string name(tab_caption);
  std::replace(name.begin(), name.end(), ':', ' ');
  return name.append(".par");
}
