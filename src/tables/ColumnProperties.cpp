// ColumnProperties.cpp - the column Properties command and the column
// moves it uses.
#include "tables/ColumnProperties.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "tables/TableEditing.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableUndo.h"
#include "tables/TableWindow.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"

namespace kyv {

// Applies the answer of the column format dialog to a column, and moves columns within a table.
// doFormat fills the dialog's fields from the column, runs the dialog through a hook, and writes
// the result to the data link, the variables behind the column and the grid width. A changed
// position goes on to Reorder, which renumbers the links and then the variables that refer to
// columns by number. Both first copy the grid's widths into the links, so that a width follows its
// column. Cell texts are read before the dialog runs, because a switch between strings and numbers
// needs them in the old format.
ColumnPropertiesHooks& TableColumnHooks() {
  return OwnedState<ColumnPropertiesHooks>();
}

// Takes off one enclosing pair, and only when both ends match: "[kJ/kg]" gives "kJ/kg", while "[m"
// or a lone "[" comes back unchanged.
static std::string StripBrackets(std::string units) {
  if (units.size() >= 2 && units.front() == '[' && units.back() == ']')
    units = units.substr(1, units.size() - 2);
  return units;
}

static bool IsArrayVariable(const VariableRec& v, std::int32_t col) {
  return v.ArrayNo != kNotArrayElement && (col < 0 || v.ColNo == col);
}

// The lists hold pointers to the block's or routine's own records, so callers write formats and
// column numbers straight through them. A tab name that matches neither a block nor a routine
// gives two empty lists.
ArraysColumnVars ArraysTabVars(const TableFormRec& form,
                                      std::int32_t col) {
  ArraysColumnVars out;
  const Globals& g = G();
  const BlockRec* block = g.MainBlock;
  std::int32_t call = 0;
  if (form.MultipleTableID() > 1) {
    std::string name = UpperAscii(form.TableName());
    const std::size_t slash = name.rfind('\\');
    // A tab "PUMP\2" looks up "PUMP" and keeps only variables with ModCallNo 2. Without a
    // backslash `call` stays 0 and the call number is not tested.
    if (slash != std::string::npos) {
      call = std::atoi(name.c_str() + slash + 1);
      name.resize(slash);
    }
    // Main is dropped here, so that a name matching no block falls through to the routines instead
    // of returning Main's variables.
    block = nullptr;
    for (const auto& b : g.BlockList)
      if (b && b->UCName == name) block = b.get();
    if (!block) {
      for (std::int32_t i = 1; i <= g.NFuncProcs; ++i) {
        FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(i)].get();
        if (!r || r->UCName != name) continue;
        for (ParRec* p : r->ParArray)
          if (p && p->ArrayNo != kNotArrayElement &&
              (col < 0 || p->ColNo == col))
            out.Locals.push_back(p);
      }
      return out;
    }
  }
  if (!block) return out;
  for (std::int32_t n = 1; n <= block->NVars; ++n) {
    VariableRec* v = VariableAt(*block, n);
    if (!v || !IsArrayVariable(*v, col)) continue;
    if (call > 0 && v->ModCallNo != call) continue;
    out.Variables.push_back(v);
  }
  return out;
}

// An entry of kOwnColumnWidth means the window sets no width for this column; a link width of 0 or
// less counts as unset as well.
std::int32_t GridColumnWidth(const TableFormRec& form, std::int32_t col) {
  const auto at = static_cast<std::size_t>(col);
  if (col >= 1 && at < form.GridColWidths.size() &&
      form.GridColWidths[at] != kOwnColumnWidth)
    return form.GridColWidths[at];
  const TDataLink* link = theDataLink(form, col);
  if (link && link->ColWidth > 0) return link->ColWidth;
  return form.DefaultColWidth;
}

// Writes both places that GridColumnWidth reads, so its fallback to the link gives the same
// number. Entries added by the resize hold kOwnColumnWidth, which leaves the columns in between on
// their own widths. `col` must not be negative, as it becomes a vector size.
static void SetGridColumnWidth(TableFormRec& form, std::int32_t col,
                               std::int32_t width) {
  const auto at = static_cast<std::size_t>(col);
  if (form.GridColWidths.size() <= at)
    form.GridColWidths.resize(at + 1, kOwnColumnWidth);
  form.GridColWidths[at] = width;
  if (TDataLink* link = theDataLink(form, col)) link->ColWidth = width;
}

// Takes the link out, closes the gap and inserts it before the first link whose number has reached
// new_col. With columns A B C D, moving 1 to 3 leaves B C D as 1 2 3; D is the first at 3 or more,
// so the order becomes B C A D.
void Reorder(TableFormRec& form, std::int32_t column, std::int32_t new_col) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table || column == new_col) return;
  auto& links = table->Links;
  const auto from = std::find_if(links.begin(), links.end(), [&](auto& l) {
    return l->Column == column;
  });
  if (from == links.end()) return;
  // The Arrays tab's variables by their column's old number, renumbered
  // once below, so no number is ever left in between.
  std::vector<ArraysColumnVars> arrays_vars;
  // Widths and old numbers are saved before anything moves, since GridColumnWidth looks a width up
  // by the current number. The entries of arrays_vars are later read by old number, which relies
  // on the links standing in column order from 1.
  for (const auto& l : links) {
    l->ColWidth = GridColumnWidth(form, l->Column);
    l->Mark = l->Column;
    if (form.TN == kArraysKind)
      arrays_vars.push_back(ArraysTabVars(form, l->Column));
  }
  // The link must leave its slot before the erase, which would otherwise destroy the column.
  std::unique_ptr<TDataLink> moved = std::move(*from);
  links.erase(from);
  for (std::size_t i = 0; i < links.size(); ++i)
    links[i]->Column = static_cast<std::int32_t>(i + 1);
  const auto to = std::find_if(links.begin(), links.end(), [&](auto& l) {
    return l->Column >= new_col;
  });
  links.insert(to, std::move(moved));
  RenumberColumns(form, *table);
  // new_number[old number] of every column.
  std::vector<std::int32_t> new_number(links.size() + 1, 0);
  // Mark still holds the old number. In the example above, old columns 1 to 4 map to 3, 1, 2 and
  // 4; entry 0 is unused.
  for (const auto& l : links)
    new_number[static_cast<std::size_t>(l->Mark)] = l->Column;
  for (std::size_t old = 1; old <= arrays_vars.size(); ++old) {
    for (VariableRec* v : arrays_vars[old - 1].Variables)
      v->ColNo = new_number[old];
    for (ParRec* p : arrays_vars[old - 1].Locals) p->ColNo = new_number[old];
  }
  NoteColumnsMoved(form, new_number);
  form.GridColWidths.resize(links.size() + 1, kOwnColumnWidth);
  for (const auto& l : links)
    form.GridColWidths[static_cast<std::size_t>(l->Column)] = l->ColWidth;
  MarkChanged(StatusReason::TablesEdited);
  DropTableReaders(form.TN);
  MultipleTableRefresh(form);
}

// Rows 1..NR of a column whose cells change between strings and numbers:
// string texts are read as numbers (not a number: empty); numbers become
// their texts in the old format. Empty cells stay empty.
static void ConvertColumnCells(TDataLink& link,
                               const std::vector<std::string>& texts,
                               bool to_strings) {
  // Stops at the shorter of the two lists, so rows without a text or without stored data are left
  // alone.
  for (std::size_t r = 0; r < texts.size() && r < link.Data.size(); ++r) {
    const std::string& text = texts[r];
    if (text.empty()) {
      link.Data[r] = kNoValue;
    } else if (to_strings) {
      link.Data[r] = static_cast<Real>(StoreStringValue(text));
    } else {
      std::int32_t error_pos = 0;
      const Real v = ParseNumberText(text, error_pos);
      // Any error position leaves the cell empty rather than holding a partly read number.
      link.Data[r] = error_pos == 0 ? v : kNoValue;
    }
  }
}

// ShowAltUnits holds a flag per table kind, so a variable can show alternate units in one kind of
// table and not in another. AutoSetUnits goes off even when the units come back unchanged.
static void ApplyToVariable(VariableRec& v, const ColumnFormatFields& f,
                            std::size_t kind_index) {
  v.DisplayF = f.Form;
  v.Units = StripBrackets(f.UnitStr);
  v.AltUnits = f.AltUnitStr;
  v.AutoSetUnits = false;
  if (kind_index < v.ShowAltUnits.size())
    v.ShowAltUnits[kind_index] = f.ShowAltUnits;
}

// Parametric columns refer to Main's variables, Integral columns to those of the block named like
// the tab. Lookup and Arrays columns give null, as does the Integral column marked
// kIntegralColumnVarNo, so callers must test the result.
static VariableRec* ColumnVariable(const TableFormRec& form,
                                   const TDataLink& link) {
  const Globals& g = G();
  if (form.TN == kParametricKind && g.MainBlock)
    return VariableAt(*g.MainBlock, link.VarNo);
  if (form.TN != kIntegralKind || link.VarNo == kIntegralColumnVarNo)
    return nullptr;
  const std::string key = UpperAscii(form.TableName());
  for (const auto& b : g.BlockList)
    if (b && b->UCName == key) return VariableAt(*b, link.VarNo);
  return nullptr;
}

// Name "T" with units "K" gives "T", a carriage return and "[K]". Units already in brackets are
// not wrapped twice.
static std::string TitleWithUnits(const std::string& name,
                                  const std::string& units) {
  if (units.empty()) return name;
  const bool bracketed = units.front() == '[' && units.back() == ']';
  std::string title = name;
  title += '\r';
  if (!bracketed) title += '[';
  title += units;
  if (!bracketed) title += ']';
  return title;
}

// The format of several columns goes to their variables too.
static void FormatColumnVariables(const TableFormRec& form, TDataLink& link,
                                  const DecForm& fmt) {
  if (VariableRec* v = ColumnVariable(form, link)) v->DisplayF = fmt;
  if (form.TN != kArraysKind) return;
  ArraysColumnVars vars = ArraysTabVars(form, link.Column);
  for (VariableRec* v : vars.Variables) v->DisplayF = fmt;
  for (ParRec* p : vars.Locals) p->DisplayF = fmt;
}

// One column's header by kind; true when the Arrays table is to be
// rebuilt.
static bool ApplyColumnHeader(TableFormRec& form, TDataLink& link,
                              const ColumnFormatFields& f) {
  const std::size_t kind_index = static_cast<std::size_t>(form.TN - 1);
  const std::string name = TitleNamePart(link.Title);
  switch (form.TN) {
    case kParametricKind:
      if (VariableRec* v = ColumnVariable(form, link))
        ApplyToVariable(*v, f, kind_index);
      return false;
    case kLookupKind:
      link.Title =
          TitleWithUnits(f.TitleStr.empty() ? name : f.TitleStr, f.UnitStr);
      link.AltUnits = f.AltUnitStr;
      return false;
    case kArraysKind: {
      // Empty units leave an Arrays title as it is, while for Lookup and Integral columns they
      // remove the units from the title.
      if (!f.UnitStr.empty())
        link.Title = TitleWithUnits(name, StripBrackets(f.UnitStr));
      bool rebuild = false;
      ArraysColumnVars vars = ArraysTabVars(form, link.Column);
      for (VariableRec* v : vars.Variables) {
        if (v->DisplayF.Style == DecStyle::NoShow) {
          rebuild = true;
          ApplyToVariable(*v, f, kind_index);
          // The hidden variable takes the style the dialog opened with and the rest of the new
          // format; the rebuild then lets it appear.
          v->DisplayF.Style = f.HoldForm.Style;
          continue;
        }
        ApplyToVariable(*v, f, kind_index);
      }
      for (ParRec* p : vars.Locals) {
        p->DisplayF = f.Form;
        p->Units = StripBrackets(f.UnitStr);
        p->AltUnits = f.AltUnitStr;
        p->AutoSetUnits = false;
      }
      return rebuild;
    }
    case kIntegralKind:
      if (VariableRec* v = ColumnVariable(form, link))
        ApplyToVariable(*v, f, kind_index);
      link.Title = TitleWithUnits(name, f.UnitStr);
      link.AltUnits = f.AltUnitStr;
      return false;
    default:
      return false;
  }
}

// Does nothing without a table, a dialog hook or a link for `col`, or when RegisterEdit refuses.
// The undo copy is made before the style correction below, the first change to a format.
void doFormat(TableFormRec& form, std::int32_t col) {
  const ColumnPropertiesHooks& hooks = TableColumnHooks();
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table || !hooks.FormatDialog) return;
  for (const auto& l : table->Links)
    l->ColWidth = GridColumnWidth(form, l->Column);
  TDataLink* link = theDataLink(form, col);
  if (!link) return;
  if (!RegisterEdit(form)) return;
  MakeUndo(form);
  VariableRec* var = ColumnVariable(form, *link);
  // A reference, so the correction below changes the stored format itself: a numeric column may
  // not open with the string style.
  DecForm& current = var ? var->DisplayF : link->LForm;
  if (!link->isStrVar && current.Style == DecStyle::StrVar)
    current.Style = DecStyle::Auto;

  ColumnFormatFields f;
  f.TN = form.TN;
  f.ColNo = col;
  f.ColWidth = GridColumnWidth(form, col);
  f.SelRect = form.Selection;
  f.BackColorIndex = link->BackColorIndex;
  std::string first_text;
  bool is_input = false;
  f.V = GetMyCell(form, 0, 1, col, first_text, is_input, CellMode::TextOnly);
  HeaderInfo(form, link, f.TitleStr, f.UnitStr, f.AltUnitStr, f.Form,
             f.ShowAltUnits);
  f.HoldForm = f.Form;
  f.KeepUndoCopy = [&form] { MakeUndo(form); };
  const std::int32_t old_width = f.ColWidth;
  std::vector<std::string> texts;
  for (std::int32_t r = 1; r <= table->NR; ++r) {
    std::string text;
    (void)GetMyCell(form, 0, r, col, text, is_input, CellMode::TextOnly);
    texts.push_back(text);
  }

  const ColumnFormatResult result = hooks.FormatDialog(f);
  bool rebuild_arrays = false;
  if (result == ColumnFormatResult::OK) {
    const bool was_strings = link->isStrVar;
    link->LForm = f.Form;
    if (var) var->DisplayF = f.Form;
    link->ShowAltUnits = f.ShowAltUnits;
    link->isStrVar = f.Form.Style == DecStyle::StrVar;
    // Cells are converted only when the contents change kind. Reading numbers back from their
    // texts would cut them to the digits shown: 987.654321 with two decimals would return as
    // 987.65.
    if (was_strings != link->isStrVar)
      ConvertColumnCells(*link, texts, link->isStrVar);
    link->BackColorIndex = f.BackColorIndex;
    // With several columns selected, colour, format and a changed width go to each of them; title,
    // units and position belong to a single column and are skipped.
    if (f.SelRect.Left < f.SelRect.Right) {
      const bool width_chosen = f.ColWidth != old_width;
      for (std::int32_t c = std::max(1, f.SelRect.Left); c <= f.SelRect.Right;
           ++c) {
        TDataLink* other = theDataLink(form, c);
        if (!other) continue;
        other->BackColorIndex = f.BackColorIndex;
        other->LForm = f.Form;
        if (width_chosen) SetGridColumnWidth(form, c, f.ColWidth);
        FormatColumnVariables(form, *other, f.Form);
      }
    } else {
      if (f.ColWidth != old_width) SetGridColumnWidth(form, col, f.ColWidth);
      rebuild_arrays = ApplyColumnHeader(form, *link, f);
      // Moving comes last, because the width above is set by the old number, which another column
      // may hold after the move.
      if (f.ColNo != col) Reorder(form, col, f.ColNo);
    }
    form.Selection = f.SelRect;
  } else if (result == ColumnFormatResult::Delete) {
    // This column alone, as the pop-up's Delete column takes it: a table's
    // last column takes the table, or the window, with it.
    form.Selection = TRect{-1, -1, -1, -1};
    // A false answer ends the command at once, without touching `form` again.
    if (!DeleteSelectedColumns(form, col)) return;
  }
  if (form.AutoResize) AutoResizeColWidths(form);
  MarkChanged(StatusReason::TablesEdited);
  MultipleTableRefresh(form);
  if (rebuild_arrays && hooks.RebuildArraysTable) hooks.RebuildArraysTable();
}

}  // namespace kyv
