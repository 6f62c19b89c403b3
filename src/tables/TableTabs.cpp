// TableTabs.cpp - table windows, their tables on tabs and the current one.
#include "tables/TableTabs.h"

#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/FixedText.h"
#include "tables/TableCells.h"
#include "tables/TableColumns.h"
#include "tables/TableKinds.h"

namespace kyv {

static bool ShowsSumRow(const TableFormRec& form) {
  return form.TN == kParametricKind && G().FormatInfo.ShowSum;
}

static std::vector<std::unique_ptr<MultipleTableRec>>& ListOf(
    std::int32_t kind) {
  return G().TableLists[static_cast<std::size_t>(kind)];
}

// Builds column `i` of a new table; false with the error set.
static bool SetupColumn(const TableFormRec& form, std::int32_t i,
                        TDataLink& link) {
  Globals& g = G();
  link.Column = i;
  link.ColWidth = kDefaultColumnWidth;
  switch (form.TN) {
    case kParametricKind: {
      const auto at = static_cast<std::size_t>(i - 1);
      link.VarNo = at < g.ParametricColumnVars.size()
                       ? g.ParametricColumnVars[at]
                       : 0;
      const VariableRec* var =
          g.MainBlock ? VariableAt(*g.MainBlock, link.VarNo) : nullptr;
      if (!var) {
        PlaySoundNo(g.FormatInfo.Sounds[kSoundUnexpected - 1]);
        SetError(kErrInternalCompile);
        return false;
      }
      link.Title = var->Name;
      link.LForm = var->DisplayF;
      link.isStrVar = var->isStringVar;
      return true;
    }
    case kLookupKind:
      link.VarNo = i;
      link.Title = "Column" + std::to_string(i);
      link.LForm = DecForm{DecStyle::Auto, 3};
      return true;
    case kArraysKind:
      link.isStrVar = link.LForm.Style == DecStyle::StrVar;
      return true;
    default:
      link.isStrVar = false;
      return true;
  }
}

// Lists `table` as the kind's last table and makes it current.
static MultipleTableRec* SetMultipleTableList(
    TableFormRec& form, std::unique_ptr<MultipleTableRec> table) {
  Globals& g = G();
  const auto kind = static_cast<std::size_t>(form.TN);
  table->NR = g.TableNR[kind];
  table->NC = g.TableNC[kind];
  table->NExtra = form.NExtraRows;
  table->RowCount = table->NR + 1 + form.NExtraRows;
  table->ColCount = table->NC + 1;
  table->Name = form.TableName;
  if (form.TN == kIntegralKind && g.CurrentBlock) {
    table->Name = g.CurrentBlock->Name;
  }
  table->AutoResizeMTR = form.AutoResize;
  table->LastR = table->NR;
  auto& list = ListOf(form.TN);
  table->ID = static_cast<std::int32_t>(list.size() + 1);
  list.push_back(std::move(table));
  form.MultipleTableID = list.back()->ID;
  form.TableName = list.back()->Name;
  return list.back().get();
}

}  // namespace kyv

std::string kyv::DefaultTableName(std::int32_t kind) {
  switch (kind) {
    case kParametricKind:
      return "Table 1";
    case kLookupKind:
      return "Lookup 1";
    default:
      return "Main";
  }
}

std::int32_t kyv::GridRowCount(const TableFormRec& form) {
  const std::int32_t rows = G().TableNR[static_cast<std::size_t>(form.TN)];
  return (rows < 0 ? 0 : rows) + 1 + form.NExtraRows;
}

kyv::TableFormRec* kyv::CreateTableWindow(std::int32_t kind) {
  if (TableKindTag(kind) == 0) return nullptr;
  auto form = std::make_unique<TableFormRec>();
  form->TN = kind;
  TableFormRec* raw = form.get();
  G().TableForms[static_cast<std::size_t>(kind)] = std::move(form);
  (void)MultipleTableSetup(*raw);
  return raw;
}

kyv::MultipleTableRec* kyv::MultipleTableSetup(TableFormRec& form) {
  Globals& g = G();
  form.NExtraRows = ShowsSumRow(form) ? 1 : 0;
  ClearError();
  const std::int32_t rows = g.TableNR[static_cast<std::size_t>(form.TN)];
  const std::int32_t columns = g.TableNC[static_cast<std::size_t>(form.TN)];
  try {
    auto table = std::make_unique<MultipleTableRec>();
    for (std::int32_t i = 1; i <= columns; ++i) {
      std::unique_ptr<TDataLink> link =
          NewDataLink(rows, TableKindTag(form.TN));
      if (!link) {
        SetError(kErrNoMemoryForOperation);
        return nullptr;
      }
      if (!SetupColumn(form, i, *link)) return nullptr;
      table->Links.push_back(std::move(link));
    }
    MultipleTableRec* listed = SetMultipleTableList(form, std::move(table));
    ManageRowInfo(form);
    return listed;
  } catch (const std::bad_alloc&) {
    SetError(kErrNoMemoryForOperation);
    return nullptr;
  }
}

void kyv::MultipleTableRefresh(TableFormRec& form) {
  Globals& g = G();
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  const auto kind = static_cast<std::size_t>(form.TN);
  table->NR = g.TableNR[kind];
  table->NC = g.TableNC[kind];
  table->NExtra = form.NExtraRows;
  table->RowCount = GridRowCount(form);
  table->ColCount = table->NC + 1;
  table->AutoResizeMTR = form.AutoResize;
  table->Name = form.TableName;
  if (form.TN == kParametricKind) {
    table->FirstR = g.TableRunFirst;
    table->LastR = g.TableRunLast;
    table->FirstRunVarNo = static_cast<std::int16_t>(form.FirstVarNo);
    table->LastRunVarNo = static_cast<std::int16_t>(form.LastVarNo);
    table->ShowMTRUncertainty = form.ShowUncertainty;
  }
  table->MinArrayNumber = static_cast<std::int16_t>(
      form.TN == kArraysKind ? form.ArraysFirstIndex : 0);
  table->MaxArrayNumber = 0;
}

void kyv::TabControl1Change(TableFormRec& form, std::int32_t tab_index) {
  Globals& g = G();
  MultipleTableRefresh(form);
  auto& list = ListOf(form.TN);
  if (tab_index < 0 || tab_index >= static_cast<std::int32_t>(list.size())) {
    return;
  }
  MultipleTableRec& table = *list[static_cast<std::size_t>(tab_index)];
  const auto kind = static_cast<std::size_t>(form.TN);
  form.MultipleTableID = table.ID;
  g.TableNR[kind] = table.NR;
  g.TableNC[kind] = table.NC;
  form.NExtraRows = ShowsSumRow(form) ? 1 : 0;
  form.AutoResize = table.AutoResizeMTR;
  form.TableName = table.Name;
  if (form.TN == kParametricKind) {
    form.ShowUncertainty = table.ShowMTRUncertainty;
    g.TableRunFirst = table.FirstR;
    g.TableRunLast = table.LastR;
    form.FirstVarNo = table.FirstRunVarNo;
    form.LastVarNo = table.LastRunVarNo;
    g.ParametricColumnVars.clear();
    for (const auto& link : table.Links) {
      g.ParametricColumnVars.push_back(link->VarNo);
      if (form.NExtraRows > 0) FillSumAvg(form, link->Column);
    }
    return;
  }
  if (form.TN == kArraysKind) form.ArraysFirstIndex = table.MinArrayNumber;
  ManageRowInfo(form);
}

void kyv::ManageRowInfo(TableFormRec& form) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  const auto rows = static_cast<std::size_t>(GridRowCount(form));
  if (table->RowInfo.empty()) {
    table->RowInfo.assign(rows, TRowInfoItem{});
    return;
  }
  if (table->RowInfo.size() == rows) return;
  table->RowInfo.resize(rows, TRowInfoItem{});
  MultipleTableRefresh(form);
}

std::int32_t kyv::ArrayTablePosition(std::string_view name,
                                     const BlockRec* block) {
  if (!G().TableForms[kArraysKind]) return 0;
  const std::string key = UpperAscii(name);
  const bool appended = block && block->AppendtoMain;
  const auto& list = ListOf(kArraysKind);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string caption = UpperAscii(list[i]->Name);
    if (caption == key) return static_cast<std::int32_t>(i + 1);
    if (!appended) continue;
    const std::size_t slash = caption.rfind('\\');
    if (slash != std::string::npos && caption.substr(0, slash) == key) {
      return static_cast<std::int32_t>(i + 1);
    }
  }
  return 0;
}

void kyv::DisposeAll(std::int32_t kind) {
  Globals& g = G();
  const auto k = static_cast<std::size_t>(kind);
  if (k == 0 || k >= kTableKindSlots) return;
  g.TableLists[k].clear();
  g.TableForms[k].reset();
  g.TableNR[k] = kNoTableRows;
  g.TableNC[k] = 0;
}

void kyv::RegisterTableResetHook() {
  RegisterDocumentHook(DocumentHook::Tables, [] {
    for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind)
      DisposeAll(kind);
  });
}

namespace kyv {

static void CollectParametricVars(std::vector<std::int32_t>& refs) {
  Globals& g = G();
  refs.insert(refs.end(), g.ParametricColumnVars.begin(),
              g.ParametricColumnVars.end());
  for (const auto& table : g.TableLists[kParametricKind])
    for (const auto& link : table->Links) refs.push_back(link->VarNo);
}

static std::int32_t RenumberedVar(std::span<const std::int32_t> renumber,
                                  std::int32_t old_no) {
  if (old_no < 1 || old_no >= static_cast<std::int32_t>(renumber.size()))
    return 0;
  return renumber[static_cast<std::size_t>(old_no)];
}

static void RenumberParametricVars(std::span<const std::int32_t> renumber) {
  Globals& g = G();
  for (std::int32_t& n : g.ParametricColumnVars) n = RenumberedVar(renumber, n);
  for (const auto& table : g.TableLists[kParametricKind]) {
    for (const auto& link : table->Links) {
      link->VarNo = RenumberedVar(renumber, link->VarNo);
      link->VarNoCopy = 0;
    }
  }
  // The Arrays table is made anew from the next solution.
  if (!g.TableLists[kArraysKind].empty()) DisposeAll(kArraysKind);
}

}  // namespace kyv

void kyv::RegisterTableVariableRefs() {
  RegisterVariableRefHook({CollectParametricVars, RenumberParametricVars});
}
