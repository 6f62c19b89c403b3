// NewLookup.cpp - the New Lookup Table dialog's model and the TRACE table.
#include "tables/NewLookup.h"

#include <algorithm>
#include <cmath>

#include "core/document/DocumentStatus.h"
#include "core/document/IterationTrace.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/TextRoutines.h"
#include "tables/ColumnProperties.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/LookupTableFile.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

// Entry 0 of a history carries the block of its last value in its
// fraction, scaled by this.
constexpr Real kBlockNumberScale = 10000.0L;

TableFormRec* LookupForm() { return TableForms()[kLookupKind].get(); }

// The values a history holds: the integer part of entry 0 less one.
std::int32_t RecordedValues(const std::vector<Real>& history) {
  // An infinite or NaN count is turned away here because converting it to an integer below would
  // be undefined.
  if (history.empty() || !std::isfinite(history[0])) return 0;
  // Entry 0 packs two numbers: 4.0012 means 4 - 1 = 3 values, last recorded in block 12.
  const Real count = std::trunc(history[0]) - 1.0L;
  const auto held = static_cast<Real>(history.size() - 1);
  // Capping at the entries after entry 0 keeps a reader that indexes r + 1 inside the vector, even
  // when the stored count is larger.
  return count < 1.0L ? 0 : static_cast<std::int32_t>(std::min(count, held));
}

}  // namespace

bool LookupNameTaken(std::string_view name) {
  std::int32_t position = 0;
  const TableFormRec* form = LookupForm();
  return form != nullptr && ExistingName(*form, name, position);
}

MultipleTableRec* SetUpLookupTable(std::int32_t rows, std::int32_t columns,
                                   const std::string& name) {
  Globals& g = G();
  TableFormRec* form = LookupForm();
  if (form) MultipleTableRefresh(*form);
  // Neither creation call below takes a size, so the globals must hold it before either one runs.
  g.TableNR[kLookupKind] = rows;
  g.TableNC[kLookupKind] = columns;
  const bool made = form ? MultipleTableSetup(*form) != nullptr
                         : CreateTableWindow(kLookupKind) != nullptr;
  // Looked up again because the form may have been null until CreateTableWindow made it.
  form = LookupForm();
  MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!made || !table) return nullptr;
  form->TableName() = name;
  table->Name = name;
  MultipleTableRefresh(*form);
  MarkChanged(StatusReason::TablesEdited);
  NoteTableWindow(kLookupKind, TableWindowEvent::Changed);
  return table;
}

std::string ProposedLookupTitle() {
  const auto count =
      static_cast<std::int32_t>(G().TableLists[kLookupKind].size());
  std::string title = "Lookup " + std::to_string(count + 1);
  // With three tables "Lookup 1", "Lookup 4" and "Main", the first title "Lookup 4" is taken, n =
  // 1 is taken too, and n = 2 gives "Lookup 2". The count + 1 candidates outnumber the tables, so
  // one of them is free.
  for (std::int32_t n = 1; LookupNameTaken(title) && n <= count; ++n) {
    title = "Lookup " + std::to_string(n);
  }
  return title;
}

void NewLookupDlgModel::Activate() {
  Title = "Lookup 1";
  if (TableFormRec* form = LookupForm()) {
    MakeUndo(*form);
    Title = ProposedLookupTitle();
  }
}

bool NewLookupDlgModel::Accept() {
  const std::string title(TrimSpaces(Title));
  if (title.empty() || LookupNameTaken(title)) {
    SetError(kErrTableNameTaken, "Lookup Table");
    ShowMessageDlg(GetMessageText(kErrTableNameTaken), 0, /*sound=*/true);
    ClearError();
    return false;
  }
  Title = title;
  // Sizes outside the limits are clamped without a message: 0 rows become 1, 20000 become 9000. A
  // null table also gives false, but without the name message.
  return SetUpLookupTable(std::clamp(Rows, 1, kMaxNewLookupRows),
                          std::clamp(Columns, 1, kMaxNewLookupColumns),
                          title) != nullptr;
}

void NewLookupDlgModel::Cancel() {
  if (TableFormRec* form = LookupForm()) DisposeUndo(*form);
}

bool MakeTraceTable() {
  Globals& g = G();
  // Histories are used from index 1, hence the size less one; an empty list gives -1 and ends at
  // the next test.
  const auto traced = std::min<std::int32_t>(
      g.TraceCount, static_cast<std::int32_t>(g.TraceHistories.size()) - 1);
  if (traced <= 0 || !g.MainBlock) return false;
  // SetUpLookupTable does not check names, so the earlier table has to go first or two tabs would
  // be called TRACE.
  if (const std::int32_t id = LookupTableId(kTraceTableName); id > 0) {
    DeleteLookupTab(id);
    // The window went with its only table; the new one makes it again.
    if (!LookupForm()) {
      NoteTableWindow(kLookupKind, TableWindowEvent::Disposed);
    }
    MarkChanged(StatusReason::TablesEdited);
  }
  std::int32_t rows = 0;
  for (std::int32_t k = 1; k <= traced; ++k) {
    // The longest history sets the row count; shorter ones fill only the top of their columns.
    rows = std::max(rows, RecordedValues(g.TraceHistories[static_cast<std::size_t>(k)]));
  }
  if (rows <= 0) return false;
  MultipleTableRec* table =
      SetUpLookupTable(rows, traced + 1, kTraceTableName);
  // Column 0 is the iteration number and history k goes to Links[k], so indices up to traced must
  // exist.
  if (!table || table->Links.size() < static_cast<std::size_t>(traced + 1)) {
    return false;
  }
  TDataLink& iteration = *table->Links[0];
  iteration.Title = "Iteration";
  for (std::int32_t r = 0; r < rows; ++r) {
    iteration.Data[static_cast<std::size_t>(r)] = static_cast<Real>(r + 1);
  }
  for (std::int32_t k = 1; k <= traced; ++k) {
    const std::vector<Real>& history =
        g.TraceHistories[static_cast<std::size_t>(k)];
    TDataLink& link = *table->Links[static_cast<std::size_t>(k)];
    // A traced index beyond the list of variable numbers falls back to number 0; when no variable
    // is found, the name part of the title stays empty.
    const VariableRec* var = VariableAt(
        *g.MainBlock, k < static_cast<std::int32_t>(g.TracedVarNos.size())
                          ? g.TracedVarNos[static_cast<std::size_t>(k)]
                          : 0);
    link.Title = var ? var->Name : std::string();
    // Rounding is needed because a fraction such as 0.0012 is not exact in binary and could scale
    // to just under 12. An empty history yields -1, and a non-finite entry 0 yields NaN; both fail
    // the test below, so no block line is added.
    const Real block = history.empty()
                           ? -1.0L
                           : std::round((history[0] - std::trunc(history[0])) *
                                        kBlockNumberScale);
    if (block >= 0.0L) {
      link.Title += "\rBlk " + std::to_string(static_cast<std::int64_t>(block));
    }
    const std::int32_t values = RecordedValues(history);
    // The values are copied out before RestartTraceHistories runs, since the reference points into
    // the histories themselves.
    for (std::int32_t r = 0; r < values; ++r) {
      link.Data[static_cast<std::size_t>(r)] =
          history[static_cast<std::size_t>(r + 1)];
    }
  }
  // The next calculation records afresh, as after a compile.
  RestartTraceHistories();
  MarkChanged(StatusReason::TablesEdited);
  return true;
}

}  // namespace kyv
