// ArraysTable.cpp - building the Arrays tabs from the blocks' array
// variables.
#include "tables/ArraysTable.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/BlockRec.h"
#include "core/model/CompileHooks.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/text/FileExtensions.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"

namespace kyv {
namespace {

constexpr std::int32_t kNewColumn = 9999;  // sorts after kept columns
constexpr std::int32_t kMinKeptWidth = 20;   // [px]
constexpr std::int32_t kMaxKeptWidth = 240;  // [px]

// One future column of a tab while it is built, with the elements (block
// variables or routine locals) it shows.
template <class Rec>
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
  std::vector<Rec*> Elements;
};

// An element that may belong to a tab: its upper-case name, its record
// and its number among the block's variables or the routine's locals.
template <class Rec>
struct ElementRef {
  std::string Upper;
  Rec* Record = nullptr;
  std::int32_t Number = 0;
};

template <class Rec>
void SortByName(std::vector<ElementRef<Rec>>& elements) {
  std::stable_sort(elements.begin(), elements.end(),
                   [](const ElementRef<Rec>& a, const ElementRef<Rec>& b) {
                     return a.Upper < b.Upper;
                   });
}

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

bool ArraysTableIsStringName(std::string_view name) {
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
  const TableFormRec* form = TableForms()[kArraysKind].get();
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

// What the column collection reads of an element: a block's variable or
// a routine's local.
bool ShowsAltUnits(const VariableRec& v) { return v.ShowAltUnits[0]; }
bool ShowsAltUnits(const ParRec&) { return false; }
// Variables of an earlier compile that no equation uses stay out, and so do
// locals the last call left without a value.
bool HasValue(const VariableRec& v) { return v.InUse != 0; }
bool HasValue(const ParRec& p) {
  return p.Value != kNotSet && p.Value != kNoValue;
}

// The array columns of `elements` (upper-case name and record, in
// alphabetical order), each name read after `prefix_size` characters,
// with the settings its old tab `old` had; `smallest` and `largest` span
// the first indices found. `reparse` reads every index afresh instead of
// reusing the one kept in ArrayNo.
template <class Rec>
std::vector<ArrayColumnEntry<Rec>> CollectColumns(
    const std::vector<ElementRef<Rec>>& elements,
    std::size_t prefix_size, bool reparse, const MultipleTableRec* old,
    std::int32_t& smallest, std::int32_t& largest) {
  smallest = 32766;
  largest = -32766;
  std::unordered_map<std::string, const TDataLink*> old_columns;
  if (old) {
    for (const auto& link : old->Links)
      old_columns.emplace(ColumnKey(link->Title), link.get());
  }
  std::vector<ArrayColumnEntry<Rec>> entries;
  std::unordered_map<std::string, std::size_t> by_name;
  for (const ElementRef<Rec>& element : elements) {
    Rec* v = element.Record;
    v->ColNo = 0;
    std::size_t from = 0;
    std::size_t to = 0;
    if (!IndexRange(v->Name, from, to) || v->Show == 0 || !HasValue(*v))
      continue;
    if (v->ArrayNo == kNotArrayElement || reparse) {
      std::int32_t index = 0;
      if (!StrToIntRounded(std::string_view(v->Name).substr(from, to - from),
                           index))
        continue;
      v->ArrayNo = index;
    }
    smallest = std::min(smallest, v->ArrayNo);
    largest = std::max(largest, v->ArrayNo);
    const std::string name =
        ReplaceIndex(std::string_view(v->Name).substr(prefix_size), "i");
    const std::string key = UpperAscii(name);
    if (auto it = by_name.find(key); it != by_name.end()) {
      entries[it->second].Elements.push_back(v);
      continue;
    }
    ArrayColumnEntry<Rec> entry;
    entry.Name = name;
    entry.Units = v->Units;
    entry.VarNo = element.Number;
    entry.Width = DefaultWidth();
    entry.AltUnits = v->AltUnits;
    entry.ShowAltUnits = ShowsAltUnits(*v);
    entry.Format = v->DisplayF;
    if (auto old_it = old_columns.find(ColumnKey(name));
        old_it != old_columns.end()) {
      const TDataLink& link = *old_it->second;
      entry.Position = link.Column;
      entry.Format = link.LForm;
      if (!ArraysTableIsStringName(name) &&
          entry.Format.Style == DecStyle::StrVar)
        entry.Format.Style = DecStyle::Auto;
      entry.BackColorIndex = link.BackColorIndex;
      entry.Width = link.ColWidth;
      entry.AltUnits = link.AltUnits;
      entry.ShowAltUnits = link.ShowAltUnits;
    }
    if (ArraysTableIsStringName(name)) entry.Format.Style = DecStyle::StrVar;
    entry.Elements.push_back(v);
    by_name.emplace(key, entries.size());
    entries.push_back(std::move(entry));
  }
  // Kept columns in their old order, then new ones by name.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ArrayColumnEntry<Rec>& a,
                      const ArrayColumnEntry<Rec>& b) {
                     if (a.Position != b.Position)
                       return a.Position < b.Position;
                     return a.Name < b.Name;
                   });
  return entries;
}

// The variables of `block` that belong to the tab of the names beginning
// with `prefix` (the main-program copies of an appended module's call),
// or, without a prefix, those that are the block's own.
std::vector<ElementRef<VariableRec>> BlockElements(BlockRec& block,
                                                   const std::string& prefix) {
  std::vector<ElementRef<VariableRec>> elements;
  const std::string upper_prefix = UpperAscii(prefix);
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    VariableRec* v = VariableAt(block, n);
    if (!v) continue;
    std::string upper = UpperAscii(v->Name);
    // Copies of appended modules' variables carry "@" and are theirs.
    if (prefix.empty() ? upper.starts_with('@')
                       : !upper.starts_with(upper_prefix))
      continue;
    elements.push_back({std::move(upper), v, n});
  }
  SortByName(elements);
  return elements;
}

// The locals of a routine as its Solution tab lists them: a procedure's
// chain starts with a record that is not one of them.
ParRec* FirstLocal(const FuncProcRec& r) {
  ParRec* p = r.FirstParHndl;
  if (p && r.ColonPos >= 0) p = p->next;
  return p;
}

std::vector<ElementRef<ParRec>> RoutineElements(const FuncProcRec& r) {
  std::vector<ElementRef<ParRec>> elements;
  for (ParRec* p = FirstLocal(r); p; p = p->next)
    elements.push_back({UpperAscii(p->Name), p, p->ParVarNo});
  SortByName(elements);
  return elements;
}

// The tab `name` made anew from `entries`; null when it could not be.
template <class Rec>
MultipleTableRec* BuildTab(const std::string& name,
                           std::vector<ArrayColumnEntry<Rec>>& entries,
                           std::int32_t smallest, std::int32_t largest) {
  Globals& g = G();
  TableFormRec* form = TableForms()[kArraysKind].get();
  if (form) {
    std::int32_t position = 0;
    while (ExistingName(*form, name, position))
      DeleteSingleTable(*form, position);
  }
  g.TableNR[kArraysKind] = largest - smallest + 1;
  g.TableNC[kArraysKind] = static_cast<std::int32_t>(entries.size());
  if (form) {
    form->TableName() = name;
    if (!MultipleTableSetup(*form)) return nullptr;
  } else {
    form = CreateTableWindow(kArraysKind);
    if (!form) return nullptr;
  }
  MultipleTableRec* table = CurrentTableOf(*form);
  if (!table) return nullptr;
  const std::int32_t default_width = form->DefaultColWidth;
  for (std::size_t i = 0; i < entries.size() && i < table->Links.size();
       ++i) {
    ArrayColumnEntry<Rec>& entry = entries[i];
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
    for (Rec* v : entry.Elements) v->ColNo = column;
  }
  form->TableName() = name;
  form->ArraysFirstIndex = smallest;
  MultipleTableRefresh(*form);
  return table;
}

// Rebuilds tab `name` from `elements`: deleted when they hold no array,
// else made anew. Null when the tab is gone.
template <class Rec>
MultipleTableRec* UpdateTab(const std::string& name,
                            const std::vector<ElementRef<Rec>>& elements,
                            std::size_t prefix_size, bool reparse) {
  std::int32_t smallest = 0;
  std::int32_t largest = 0;
  std::vector<ArrayColumnEntry<Rec>> entries =
      CollectColumns(elements, prefix_size, reparse,
                     TableNamed(kArraysKind, name), smallest, largest);
  if (entries.empty()) {
    const TableFormRec* form = TableForms()[kArraysKind].get();
    std::int32_t n = 0;
    if (form && ExistingName(*form, name, n)) DeleteArraysTable(n);
    return nullptr;
  }
  return BuildTab(name, entries, smallest, largest);
}

void UpdateBlockTab(BlockRec& block, std::int32_t call_no) {
  const std::string prefix = CopyPrefix(block, call_no);
  MultipleTableRec* table =
      UpdateTab(TabNameOf(block, call_no), BlockElements(VariablesOf(block),
                                                         prefix),
                prefix.size(), !prefix.empty());
  if (!table) return;
  if (block.AppendtoMain) {
    const auto k = static_cast<std::size_t>(call_no - 1);
    if (k < block.CallStatementList.size())
      table->Description = block.CallStatementList[k];
  }
  FillArraysTable(block, call_no);
}

// The routines whose local arrays go into the Arrays table: those marked
// by $ARRAYS ON that ran since the compile.
bool RoutineUsesTable(const FuncProcRec* r) {
  return r && r->UseArrayTable && r->Called;
}

// The columns of a tab by the name part of their titles ("X[", "T[,5]"
// in upper case), as elements are matched to them.
std::unordered_map<std::string, std::int32_t> ColumnsByName(
    const MultipleTableRec& table) {
  std::unordered_map<std::string, std::int32_t> columns;
  for (std::size_t i = 0; i < table.Links.size(); ++i)
    columns.emplace(
        UpperAscii(ReplaceIndex(ColumnTitleName(table.Links[i].get()), "")),
        static_cast<std::int32_t>(i + 1));
  return columns;
}

// Whether the document's file keeps the Arrays table: a binary document or
// archive does (an untitled one is saved as such); a text document keeps
// only its equations, which a calculation does not change.
bool FileKeepsArrays() {
  const std::string ext =
      UpperAscii(GetFileExtension(G().DocumentFileName));
  return ext.empty() || ext == ".KYV" || ext == ".KYZ";
}

}  // namespace
}  // namespace kyv

void kyv::UpdateArraysTable(bool show_window) {
  Globals& g = G();
  std::string current_tab;
  if (const TableFormRec* form = TableForms()[kArraysKind].get())
    current_tab = form->TableName();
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
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (!RoutineUsesTable(r)) continue;
    if (UpdateTab(r->Name, RoutineElements(*r), 0, true))
      FillArraysTableFromRoutine(*r);
  }
  if (!g.TableLists[kArraysKind].empty() && FileKeepsArrays())
    MarkChanged(StatusReason::TablesEdited);
  TableFormRec* form = TableForms()[kArraysKind].get();
  std::int32_t position = 0;
  if (form && !current_tab.empty() &&
      ExistingName(*form, current_tab, position) &&
      position != form->MultipleTableID())
    SwitchTableTab(*form, position - 1);
  if (form && show_window && g.FormatInfo.UseArrayWindow &&
      ShowArraysWindow())
    ShowArraysWindow()();
}

namespace kyv {

// The desktop's hook, held by the shared area (dropped at a program reset).
struct ArraysWindowHook {
  std::function<void()> show;
};

}  // namespace kyv

std::function<void()>& kyv::ShowArraysWindow() {
  return OwnedState<ArraysWindowHook>().show;
}

void kyv::FillArraysTable(const BlockRec& block, std::int32_t call_no) {
  Globals& g = G();
  TableFormRec* form = TableForms()[kArraysKind].get();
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

void kyv::FillArraysTableFromRoutine(const FuncProcRec& routine) {
  Globals& g = G();
  TableFormRec* form = TableForms()[kArraysKind].get();
  if (!form) return;
  std::int32_t id = 0;
  if (!ExistingName(*form, routine.Name, id)) return;
  const MultipleTableRec& table =
      *g.TableLists[kArraysKind][static_cast<std::size_t>(id - 1)];
  const auto columns = ColumnsByName(table);
  for (ParRec* p = FirstLocal(routine); p; p = p->next) {
    if (p->ColNo < 1 || p->ArrayNo == kNotArrayElement) continue;
    const auto it = columns.find(UpperAscii(ReplaceIndex(p->Name, "")));
    p->ColNo = it == columns.end() ? 0 : it->second;
    const std::int32_t row = p->ArrayNo - table.MinArrayNumber + 1;
    if (p->ColNo < 1 || row < 1 || row > table.NR) continue;
    SetmyCell(*form, id, p->Value, kArraysKind, row, p->ColNo, 0);
  }
}

std::int32_t kyv::ArrayColumnOfElement(std::string_view name,
                                       std::int32_t& count) {
  count = 0;
  const TableFormRec* form = TableForms()[kArraysKind].get();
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
  TableFormRec* form = TableForms()[kArraysKind].get();
  if (!form) return;
  const auto count = static_cast<std::int32_t>(g.TableLists[kArraysKind].size());
  if (n < 1 || n > count) return;
  DeleteSingleTable(*form, n);
  if (g.TableLists[kArraysKind].empty()) {
    DropTableWindow(kArraysKind);
    return;
  }
  SwitchTableTab(*form, 0);
}

void kyv::RegisterArraysTableHook() {
  G().CompileHooks.UpdateArraysTable = [](bool show) {
    UpdateArraysTable(show);
  };
}
