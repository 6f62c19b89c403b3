// StringListSection.cpp - the string-list section.
#include "files/StringListSection.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "files/SectionText.h"
#include "platform/CheckedInt.h"
#include "platform/FileRead.h"
#include "tables/TableForm.h"

namespace kyv {

// Whether `column`'s cells hold string numbers; false with the unexpected
// sound for a Parametric column that names no main variable, which ends
// the renumbering.
static bool HoldsStrings(std::int32_t kind, TDataLink& column, bool& stop) {
  if (kind == kLookupKind) {
    // A Lookup column displayed in string style is marked as a string column from here on, even if
    // the flag was not set before.
    if (column.LForm.Style == DecStyle::StrVar) column.isStrVar = true;
    return column.isStrVar;
  }
  const BlockRec& main = *DocumentState().MainBlock;
  if (column.VarNo < 1 || column.VarNo > main.NVars) {
    PlaySoundNo(SettingsState().FormatInfo.Sounds[kSoundUnexpected - 1]);
    stop = true;
    return false;
  }
  // VarNo counts from 1, and the variable it names decides whether the column holds strings.
  return main.Variable[column.VarNo - 1]->isStringVar;
}

// Cells hold line numbers of the stored list (1 = first line).
static void RemapColumn(std::int32_t rows, TDataLink& column,
                        const std::vector<std::string>& lines) {
  const auto count = static_cast<std::int64_t>(lines.size());
  for (std::int32_t r = 1; r <= rows; ++r) {
    // The table's row count may exceed the cells a column has, so the walk ends with the shorter
    // of the two.
    if (static_cast<std::size_t>(r) > column.Data.size()) return;
    Real& cell = column.Data[static_cast<std::size_t>(r - 1)];
    // Written as a negation so that NaN is skipped too, along with zero and negative cells.
    if (!(cell > 0.0L)) continue;
    const auto line = RoundToInt(cell, 1, count);
    if (!line) continue;
    // With the lines "air" and "water", a cell of 2 becomes the string number returned for
    // "water". A second pass would take that number for a line number, so the cells must be
    // renumbered once only.
    cell = StoreStringValue(lines[static_cast<std::size_t>(*line - 1)]);
  }
}

static void RemapStringCells(std::int32_t kind,
                             const std::vector<std::string>& lines) {
  const TableFormRec* form = TableForms()[static_cast<std::size_t>(kind)].get();
  if (!form || lines.empty()) return;
  MultipleTableRec* table = CurrentTableOf(*form);
  if (!table) return;
  const std::int32_t rows = TableData().TableNR[static_cast<std::size_t>(kind)];
  bool stop = false;
  for (const auto& column : table->Links) {
    const bool strings = HoldsStrings(kind, *column, stop);
    // Columns renumbered before the bad one keep their new numbers; the rest of this table is left
    // alone.
    if (stop) return;
    if (strings) RemapColumn(rows, *column, lines);
  }
}

void ReadStringListSection(DocumentReadContext& context) {
  const std::int32_t length = context.In.GetI32();
  if (!context.In.ok()) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  if (length <= 0) return;
  std::string text;
  if (!ReadZeroTerminated(context.In, length, text)) return;
  const std::vector<std::string> lines = SplitTextLines(text);
  // Every line enters the string table in file order, including those no cell refers to.
  for (const std::string& line : lines) (void)StoreStringValue(line);
  // Only the current table of each kind is renumbered, so the tables must already be loaded when
  // this section is read.
  RemapStringCells(kParametricKind, lines);
  RemapStringCells(kLookupKind, lines);
}

void WriteStringListSection(DocumentWriteContext& context) {
  const std::size_t before = context.Out.size();
  // The empty list is a length of 1 followed by a lone zero terminator, five bytes in all.
  context.Out.PutI32(1);
  context.Out.PutU8(0);
  (void)CheckWrite(context, 5, context.Out.size() - before);
}

}  // namespace kyv
