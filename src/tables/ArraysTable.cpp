// ArraysTable.cpp - building the Arrays tabs from the blocks' array
// variables.
#include "tables/ArraysTable.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/BlockRec.h"
#include "core/model/CompileHooks.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "tables/TableCells.h"
#include "tables/TableColumns.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"

namespace kyv {
namespace {

constexpr std::int32_t kNewColumn = 9999;  // sorts after kept columns
constexpr std::int32_t kMinKeptWidth = 20;   // [px]
constexpr std::int32_t kMaxKeptWidth = 240;  // [px]

// One future column of a tab while it is built.
struct ArrayColumnEntry {
  std::string Name;  // "X[i]", "T[i,5]"
  std::string Units;
  std::int32_t VarNo = 0;
  std::int32_t Position = kNewColumn;
  std::int32_t Width = 0;
  std::int32_t BackColorIndex = 0;
  DecForm Format;
  std::string AltUnits;
  bool ShowAltUnits = false;
  std::vector<VariableRec*> Elements;
};

bool IsIndexEnd(char c) {
  return c == ']' || c == ',' || c == G().ListSeparator;
}

// The index text's range of an element name: after "[" up to the first
// "]" or list separator; false for a name without "[".
bool IndexRange(std::string_view name, std::size_t& from, std::size_t& to) {
  const std::size_t open = name.find('[');
  if (open == std::string_view::npos) return false;
  from = open + 1;
  to = from;
  while (to < name.size() && !IsIndexEnd(name[to])) ++to;
  return true;
}

// The name with its first index text replaced by `with`.
std::string ReplaceIndex(std::string_view name, std::string_view with) {
  std::size_t from = 0;
  std::size_t to = 0;
  if (!IndexRange(name, from, to)) return std::string(name);
  std::string out(name.substr(0, from));
  out += with;
  out += name.substr(to);
  return out;
}

bool IsStringName(std::string_view name) {
  return name.find("$[") != std::string_view::npos ||
         (!name.empty() && name.back() == '$');
}

// A column's name as the lookup compares it: the title up to and
// including its first "]", upper case.
std::string ColumnKey(const std::string& title) {
  const std::size_t close = title.find(']');
  return UpperAscii(close == std::string::npos ? title
                                               : title.substr(0, close + 1));
}

const MultipleTableRec* TabNamed(std::string_view name) {
  TableFormRec* form = G().TableForms[kArraysKind].get();
  if (!form) return nullptr;
  std::int32_t position = 0;
  if (!ExistingName(*form, name, position)) return nullptr;
  return G().TableLists[kArraysKind][static_cast<std::size_t>(position - 1)]
      .get();
}

// The tab of a block: the main program's is "Main", that of call k of a
// module appended to the main program "name\k".
std::string TabNameOf(const BlockRec& block, std::int32_t call_no) {
  if (&block == G().MainBlock)
    return std::string(MessageTemplate(kErrMainBlockName));
  if (block.AppendtoMain) return block.Name + "\\" + std::to_string(call_no);
  return block.Name;
}

// The block whose variables hold `block`'s arrays.
BlockRec& VariablesOf(BlockRec& block) {
  return block.AppendtoMain ? *G().MainBlock : block;
}

std::int32_t DefaultWidth() {
  const TableFormRec* form = G().TableForms[kArraysKind].get();
  return form ? form->DefaultColWidth : kDefaultColumnWidth;
}

// The prefix "@tag\k." of the main-program copies of call `call_no` of
// a module appended to the main program; empty for any other block.
std::string CopyPrefix(const BlockRec& block, std::int32_t call_no) {
  if (!block.AppendtoMain) return {};
  std::string prefix(1, '@');
  prefix += std::to_string(block.Tag);
  prefix += '\\';
  prefix += std::to_string(call_no);
  prefix += '.';
  return prefix;
}

// The array columns of the variables of `block` (those named with
// `prefix` only, when there is one) with the settings its old tab `old`
// had; `smallest` and `largest` span the first indices found.
std::vector<ArrayColumnEntry> CollectColumns(BlockRec& block,
                                             const std::string& prefix,
                                             const MultipleTableRec* old,
                                             std::int32_t& smallest,
                                             std::int32_t& largest) {
  smallest = 32766;
  largest = -32766;
  std::unordered_map<std::string, const TDataLink*> old_columns;
  if (old) {
    for (const auto& link : old->Links)
      old_columns.emplace(ColumnKey(link->Title), link.get());
  }
  std::vector<std::pair<std::string, std::int32_t>> order;
  for (std::int32_t n = 1; n <= block.NVars; ++n)
    if (const VariableRec* v = VariableAt(block, n))
      order.emplace_back(UpperAscii(v->Name), n);
  std::stable_sort(order.begin(), order.end());
  std::vector<ArrayColumnEntry> entries;
  std::unordered_map<std::string, std::size_t> by_name;
  for (const auto& [upper, var_no] : order) {
    VariableRec* v = VariableAt(block, var_no);
    // Copies of appended modules' variables carry "@" and are theirs.
    if (prefix.empty() ? upper.starts_with('@')
                       : !upper.starts_with(UpperAscii(prefix)))
      continue;
    v->ColNo = 0;
    std::size_t from = 0;
    std::size_t to = 0;
    // Variables of an earlier compile that no equation uses stay out.
    if (!IndexRange(v->Name, from, to) || v->Show == 0 || v->InUse == 0)
      continue;
    if (v->ArrayNo == kNotArrayElement || !prefix.empty()) {
      std::int32_t index = 0;
      if (!StrToIntRounded(std::string_view(v->Name).substr(from, to - from),
                           index))
        continue;
      v->ArrayNo = index;
    }
    smallest = std::min(smallest, v->ArrayNo);
    largest = std::max(largest, v->ArrayNo);
    const std::string name =
        ReplaceIndex(std::string_view(v->Name).substr(prefix.size()), "i");
    const std::string key = UpperAscii(name);
    if (auto it = by_name.find(key); it != by_name.end()) {
      entries[it->second].Elements.push_back(v);
      continue;
    }
    ArrayColumnEntry entry;
    entry.Name = name;
    entry.Units = v->Units;
    entry.VarNo = var_no;
    entry.Width = DefaultWidth();
    entry.AltUnits = v->AltUnits;
    entry.ShowAltUnits = v->ShowAltUnits[0];
    entry.Format = v->DisplayF;
    if (auto old_it = old_columns.find(ColumnKey(name));
        old_it != old_columns.end()) {
      const TDataLink& link = *old_it->second;
      entry.Position = link.Column;
      entry.Format = link.LForm;
      if (!IsStringName(name) && entry.Format.Style == DecStyle::StrVar)
        entry.Format.Style = DecStyle::Auto;
      entry.BackColorIndex = link.BackColorIndex;
      entry.Width = link.ColWidth;
      entry.AltUnits = link.AltUnits;
      entry.ShowAltUnits = link.ShowAltUnits;
    }
    if (IsStringName(name)) entry.Format.Style = DecStyle::StrVar;
    entry.Elements.push_back(v);
    by_name.emplace(key, entries.size());
    entries.push_back(std::move(entry));
  }
  // Kept columns in their old order, then new ones by name.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ArrayColumnEntry& a, const ArrayColumnEntry& b) {
                     if (a.Position != b.Position)
                       return a.Position < b.Position;
                     return a.Name < b.Name;
                   });
  return entries;
}

// The tab `name` of block `block` made anew from `entries`.
void BuildTab(const BlockRec& block, std::int32_t call_no,
              const std::string& name,
              std::vector<ArrayColumnEntry>& entries, std::int32_t smallest,
              std::int32_t largest) {
  Globals& g = G();
  TableFormRec* form = g.TableForms[kArraysKind].get();
  if (form) {
    std::int32_t position = 0;
    while (ExistingName(*form, name, position))
      DeleteSingleTable(*form, position);
  }
  g.TableNR[kArraysKind] = largest - smallest + 1;
  g.TableNC[kArraysKind] = static_cast<std::int32_t>(entries.size());
  if (form) {
    form->TableName = name;
    if (!MultipleTableSetup(*form)) return;
  } else {
    form = CreateTableWindow(kArraysKind);
    if (!form) return;
  }
  MultipleTableRec* table = CurrentTableOf(*form);
  if (!table) return;
  const std::int32_t default_width = form->DefaultColWidth;
  for (std::size_t i = 0; i < entries.size() && i < table->Links.size();
       ++i) {
    ArrayColumnEntry& entry = entries[i];
    TDataLink& link = *table->Links[i];
    const auto column = static_cast<std::int32_t>(i + 1);
    link.Title = entry.Name;
    if (!entry.Units.empty()) link.Title += "\r[" + entry.Units + "]";
    link.VarNo = column;
    link.VarNoCopy = entry.VarNo;
    link.isStrVar = entry.Format.Style == DecStyle::StrVar;
    link.BackColorIndex = entry.BackColorIndex;
    link.LForm = entry.Format;
    link.AltUnits = entry.AltUnits;
    link.ShowAltUnits = entry.ShowAltUnits;
    link.Column = column;
    link.ColWidth =
        entry.Width < kMinKeptWidth || entry.Width > kMaxKeptWidth
            ? default_width
            : entry.Width;
    for (VariableRec* v : entry.Elements) v->ColNo = column;
  }
  if (block.AppendtoMain) {
    const auto k = static_cast<std::size_t>(call_no - 1);
    if (k < block.CallStatementList.size())
      table->Description = block.CallStatementList[k];
  }
  form->TableName = name;
  form->ArraysFirstIndex = smallest;
  MultipleTableRefresh(*form);
  FillArraysTable(block, call_no);
}

void UpdateBlockTab(BlockRec& block, std::int32_t call_no) {
  const std::string name = TabNameOf(block, call_no);
  const MultipleTableRec* old = TabNamed(name);
  std::int32_t smallest = 0;
  std::int32_t largest = 0;
  std::vector<ArrayColumnEntry> entries =
      CollectColumns(VariablesOf(block), CopyPrefix(block, call_no), old,
                     smallest, largest);
  if (entries.empty()) {
    const TableFormRec* form = G().TableForms[kArraysKind].get();
    std::int32_t n = 0;
    if (form && ExistingName(*form, name, n)) DeleteArraysTable(n);
    return;
  }
  BuildTab(block, call_no, name, entries, smallest, largest);
}

}  // namespace
}  // namespace kyv

void kyv::UpdateArraysTable(bool /*show_window*/) {
  Globals& g = G();
  BlockRec* current_block = g.CurrentBlock;
  std::string current_tab;
  if (const TableFormRec* form = g.TableForms[kArraysKind].get())
    current_tab = form->TableName;
  for (const auto& block : g.BlockList) {
    if (!block || !block->inUse || block->isExternal ||
        !block->UseArrayTable)
      continue;
    if (block.get() == g.MainBlock && !g.FormatInfo.UseArrayWindow) continue;
    const auto calls =
        block->AppendtoMain
            ? static_cast<std::int32_t>(block->CallStatementList.size())
            : 1;
    for (std::int32_t k = 1; k <= calls; ++k) UpdateBlockTab(*block, k);
  }
  g.DocumentSaved = false;
  g.CurrentBlock = current_block;
  TableFormRec* form = g.TableForms[kArraysKind].get();
  std::int32_t position = 0;
  if (form && !current_tab.empty() &&
      ExistingName(*form, current_tab, position) &&
      position != form->MultipleTableID)
    TabControl1Change(*form, position - 1);
}

void kyv::FillArraysTable(const BlockRec& block, std::int32_t call_no) {
  Globals& g = G();
  TableFormRec* form = g.TableForms[kArraysKind].get();
  if (!form) return;
  std::int32_t id = 0;
  if (!ExistingName(*form, TabNameOf(block, call_no), id)) return;
  const MultipleTableRec& table =
      *g.TableLists[kArraysKind][static_cast<std::size_t>(id - 1)];
  const BlockRec& vars = block.AppendtoMain ? *g.MainBlock : block;
  const std::string prefix = UpperAscii(CopyPrefix(block, call_no));
  for (std::int32_t n = 1; n <= vars.NVars; ++n) {
    const VariableRec* v = VariableAt(vars, n);
    if (!v || v->ColNo < 1 || v->ColNo > table.NC) continue;
    const std::string upper = UpperAscii(v->Name);
    if (prefix.empty() ? upper.starts_with('@') : !upper.starts_with(prefix))
      continue;
    const std::int32_t row = v->ArrayNo - table.MinArrayNumber + 1;
    if (row < 1 || row > table.NR) continue;
    SetmyCell(*form, id, v->Value, kArraysKind, row, v->ColNo, 0);
  }
}

std::int32_t kyv::ArrayColumnOfElement(std::string_view name,
                                       std::int32_t& count) {
  count = 0;
  const TableFormRec* form = G().TableForms[kArraysKind].get();
  const MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!table) return 0;
  std::string key = UpperAscii(ReplaceIndex(name.substr(0, 30), ""));
  if (!key.empty() && key[0] == '@') {
    const std::size_t dot = key.find('.');
    key = dot == std::string::npos ? key.substr(1) : key.substr(dot + 1);
  }
  for (std::size_t i = 0; i < table->Links.size(); ++i) {
    const TDataLink& link = *table->Links[i];
    if (UpperAscii(ReplaceIndex(ColumnTitleName(&link), "")) != key) continue;
    count = static_cast<std::int32_t>(link.Data.size());
    return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

void kyv::DeleteArraysTable(std::int32_t n) {
  Globals& g = G();
  TableFormRec* form = g.TableForms[kArraysKind].get();
  if (!form) return;
  const auto count = static_cast<std::int32_t>(g.TableLists[kArraysKind].size());
  if (n < 1 || n > count) return;
  DeleteSingleTable(*form, n);
  if (g.TableLists[kArraysKind].empty()) {
    DropTableWindow(kArraysKind);
    return;
  }
  TabControl1Change(*form, 0);
}

void kyv::RegisterArraysTableHook() {
  G().CompileHooks.UpdateArraysTable = [](bool show) {
    UpdateArraysTable(show);
  };
}
