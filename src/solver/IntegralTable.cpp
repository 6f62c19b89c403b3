// IntegralTable.cpp - rows of the Integral table during an integration.
#include "solver/IntegralTable.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/BlockTabName.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/EvalConstants.h"

namespace kyv {

// A row index counts as reached when the position is within this part of
// an interval below it: (x - start) / interval + 1e-5.
inline constexpr Real kRowSlack = 1e-5L;

static Real VarValue(const BlockRec& block, std::int32_t var_no) {
  const VariableRec* v = VariableAt(block, var_no);
  return v ? v->Value : 0.0L;
}

MultipleTableRec* BlockIntegralTable(const BlockRec& block) {
  Globals& g = G();
  auto& list = g.TableLists[kIntegralKind];
  for (std::size_t i = 0; i < list.size(); ++i) {
    MultipleTableRec& table = *list[i];
    if (!IsBlockTab(block, table.Name)) continue;
    g.CurrentTableID[kIntegralKind] = static_cast<std::int32_t>(i) + 1;
    g.CurrentTableName[kIntegralKind] = table.Name;
    g.TableNR[kIntegralKind] = table.NR;
    g.TableNC[kIntegralKind] = table.NC;
    return &table;
  }
  return nullptr;
}

std::int32_t IntegralTableSlot(const BlockRec& block) {
  for (std::int32_t s = 1; s <= block.NEqnIntegralVars; ++s)
    if (block.IntegralInfo[s].NTableVars > 0) return s;
  return 0;
}

// Gives every column `rows` rows (and the sum element), new cells empty.
static bool SizeColumns(MultipleTableRec& table, std::int32_t rows) {
  const auto n = static_cast<std::size_t>(rows) + 1;
  try {
    for (auto& link : table.Links) {
      link->Data.resize(n, kNoValue);
      link->TableConst.resize(n, false);
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  table.NR = rows;
  table.RowCount = rows + 1;
  G().TableNR[kIntegralKind] = rows;
  return true;
}

// Rows for an integration from slot.Start to slot.End at a fixed step or
// output interval; the interval becomes the exact spacing of the rows.
static std::int32_t SizeForInterval(IntegralSlot& slot) {
  const Real span = slot.End - slot.Start;
  if (slot.TableStep == 0.0L) {
    const auto steps = RoundToInt32(std::fabs(span / slot.Step));
    const std::int32_t n = steps ? *steps + 1 : kIntegralTableRowsMax;
    return std::min(n, kIntegralTableRowsMax);
  }
  const Real interval = std::fabs(slot.TableStep);
  const auto steps = RoundToInt32(std::fabs(span) / interval);
  std::int32_t n = steps ? *steps + 1 : kIntegralTableRowsMax;
  if (slot.Start < slot.End && slot.Start + interval * (n - 1) < slot.End) ++n;
  return std::max(n, 2);
}

bool PrepareIntegralTable(IntegralSlot& slot, MultipleTableRec& table,
                          const BlockRec& block, bool automatic) {
  slot.EveryStep = automatic && slot.TableStep == 0.0L;
  std::int32_t n = kIntegralTableRowsAuto;
  if (!slot.EveryStep) {
    n = SizeForInterval(slot);
    slot.TableStep = (slot.End - slot.Start) / static_cast<Real>(n - 1);
  }
  for (auto& link : table.Links) {
    link->Data.assign(1, kNoValue);
    link->TableConst.assign(1, true);
  }
  if (!SizeColumns(table, n)) return false;
  for (auto& link : table.Links) {
    link->Data[0] = VarValue(block, link->VarNo);
    link->LastIntegralValue = link->Data[0];
  }
  slot.TablePrepared = true;
  slot.TableRow = 1;
  return true;
}

static bool EnsureRow(MultipleTableRec& table, std::int32_t row) {
  if (row <= table.NR) return true;
  return SizeColumns(table, table.NR + kIntegralTableGrowRows);
}

// Writes the current values into `row`; they become the remembered ones.
static void WriteCurrentRow(MultipleTableRec& table, const BlockRec& block,
                            std::int32_t row) {
  for (auto& link : table.Links) {
    const Real value = VarValue(block, link->VarNo);
    link->Data[static_cast<std::size_t>(row - 1)] = value;
    link->LastIntegralValue = value;
  }
}

static void RecordEveryStep(IntegralSlot& slot, MultipleTableRec& table,
                            const BlockRec& block) {
  const Real direction = slot.End >= slot.Start ? 1.0L : -1.0L;
  const Real last_x = table.Links.front()->LastIntegralValue;
  if (slot.TableRow == 0 || direction * (slot.Current - last_x) > 0.0L)
    ++slot.TableRow;
  if (!EnsureRow(table, slot.TableRow)) return;
  WriteCurrentRow(table, block, slot.TableRow);
}

// The number of the row at or below `x` on the grid start + k * interval.
static std::int32_t RowAt(const IntegralSlot& slot, Real x) {
  const Real k = std::fabs(x - slot.Start) / std::fabs(slot.TableStep);
  const auto row = RoundToInt32(std::trunc(k + kRowSlack));
  return row ? *row + 1 : 1;
}

static void RememberCurrent(MultipleTableRec& table, const BlockRec& block) {
  for (auto& link : table.Links)
    link->LastIntegralValue = VarValue(block, link->VarNo);
}

static void RecordAtInterval(IntegralSlot& slot, MultipleTableRec& table,
                             const BlockRec& block) {
  if (slot.Current == slot.Start) {
    WriteCurrentRow(table, block, 1);
    slot.TableRow = std::max(slot.TableRow, 1);
    return;
  }
  const Real remembered_x = table.Links.front()->LastIntegralValue;
  std::int32_t n = RowAt(slot, slot.Current);
  const std::int32_t m = RowAt(slot, slot.Previous);
  // Rounding must not cost the end point its row.
  if (n == m && slot.Current == slot.End && remembered_x != slot.End &&
      std::fabs(slot.End - remembered_x) <= std::fabs(slot.TableStep))
    ++n;
  const Real dx = slot.Current - remembered_x;
  for (std::int32_t r = m + 1; r <= n; ++r) {
    if (!EnsureRow(table, r)) return;
    Real x = slot.Start + static_cast<Real>(r - 1) * slot.TableStep;
    if ((slot.End - x) * slot.TableStep < 0.0L) x = slot.End;
    // Linear between the remembered point and the current one.
    for (auto& link : table.Links) {
      const Real value = VarValue(block, link->VarNo);
      const Real old = link->LastIntegralValue;
      link->Data[static_cast<std::size_t>(r - 1)] =
          dx == 0.0L ? value : old + (value - old) * (x - remembered_x) / dx;
    }
    slot.TableRow = std::max(slot.TableRow, r);
  }
  RememberCurrent(table, block);
}

void RecordIntegralPoint(BlockRec& block, std::int32_t s) {
  Globals& g = G();
  if (g.JacobianDepth > 0 || IntegralTableSlot(block) != s) return;
  MultipleTableRec* table = BlockIntegralTable(block);
  IntegralSlot& slot = block.IntegralInfo[s];
  if (!table || !slot.TablePrepared || table->Links.empty()) return;
  if (slot.EveryStep) {
    RecordEveryStep(slot, *table, block);
    return;
  }
  RecordAtInterval(slot, *table, block);
}

void TrimIntegralTable(BlockRec& block, std::int32_t s) {
  if (IntegralTableSlot(block) != s) return;
  MultipleTableRec* table = BlockIntegralTable(block);
  const IntegralSlot& slot = block.IntegralInfo[s];
  if (!table || slot.TableRow <= 0 || table->NR <= slot.TableRow) return;
  (void)SizeColumns(*table, slot.TableRow);
}

// The column of `table` that records variable `var_no`, null when none.
static const TDataLink* ColumnOf(const MultipleTableRec& table,
                                 std::int32_t var_no) {
  for (const auto& link : table.Links)
    if (link->VarNo == var_no) return link.get();
  return nullptr;
}

// Linear interpolation through (x0, y0) and (x1, y1); equal abscissae
// give y0.
static Real Interpolate(Real x, Real x0, Real y0, Real x1, Real y1) {
  if (x1 == x0) return y0;
  return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

// Adds `text` to the warnings unless it is there already: the value is
// read at every evaluation.
static void WarnOnce(const std::string& text) {
  const auto& list = G().WarningList;
  if (std::find(list.begin(), list.end(), text) == list.end()) AddWarning(text);
}

// `x` limited to the range from the start to the point reached. Beyond
// the point reached, warning 610 once that point is final: the end of the
// integration, or after it.
static Real ClampToReached(const IntegralSlot& slot, const BlockRec& block,
                           std::int32_t var_no, Real x) {
  const Real direction = slot.End >= slot.Start ? 1.0L : -1.0L;
  if (direction * (x - slot.Start) < 0.0L) return slot.Start;
  if (direction * (x - slot.Current) <= 0.0L) return x;
  if (G().IntegratingDepth == 0 || slot.Current == slot.End) {
    const VariableRec* v = VariableAt(block, var_no);
    const VariableRec* t = VariableAt(block, slot.VarNo);
    WarnOnce(MessageWithArgs(kWarnIntegralValueBeyond, v ? v->Name : "",
                             t ? t->Name : "",
                             FormatValue(v ? v->DisplayF : DecForm{}, x)));
  }
  return slot.Current;
}

Real IntegralValue(Real x, Real v) {
  Globals& g = G();
  const BlockRec& block = *g.CurrentBlock;
  const MultipleTableRec* table = BlockIntegralTable(block);
  if (!table || table->Links.empty()) {
    SetError(kErrIntegralValueNoTable);
    return kFailedResult;
  }
  const auto var_no = RoundToInt32(v);
  const TDataLink* column = var_no ? ColumnOf(*table, *var_no) : nullptr;
  if (!column) {
    const VariableRec* var = var_no ? VariableAt(block, *var_no) : nullptr;
    SetError(kErrIntegralValueNotInTable, var ? var->Name : "?");
    return kFailedResult;
  }
  const std::int32_t s = IntegralTableSlot(block);
  const IntegralSlot& slot = block.IntegralInfo[s];
  const TDataLink& xs = *table->Links.front();
  if (s == 0 || slot.TableRow < 1) {
    const Real first = column->Data.empty() ? kNoValue : column->Data[0];
    return first == kNoValue ? 0.0L : first;
  }
  x = ClampToReached(slot, block, *var_no, x);
  const Real direction = slot.End >= slot.Start ? 1.0L : -1.0L;
  const auto row_x = [&](std::int32_t r) {
    return xs.Data[static_cast<std::size_t>(r - 1)];
  };
  const auto row_v = [&](std::int32_t r) {
    return column->Data[static_cast<std::size_t>(r - 1)];
  };
  std::int32_t i = 1;
  while (i < slot.TableRow && direction * (row_x(i + 1) - x) <= 0.0L) ++i;
  if (i < slot.TableRow)
    return Interpolate(x, row_x(i), row_v(i), row_x(i + 1), row_v(i + 1));
  // Past the last row: towards the values at the point reached.
  return Interpolate(x, row_x(i), row_v(i), slot.Current,
                     VarValue(block, *var_no));
}

}  // namespace kyv
