// TableWindow.cpp - a table window's font, sizes and automatic widths, and
// what its tabs do: find, delete, duplicate, move, the tab information
// dialog's results, and closing.
#include "tables/TableWindow.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/style/Colours.h"
#include "core/style/DisplayList.h"
#include "core/style/FontNumbers.h"
#include "core/style/TextMetrics.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "platform/Services.h"
#include "tables/TableForm.h"
#include "tables/TablePresentation.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// Keeps a window's tabs, the table list of its kind and the global counts in step while tables are
// measured, copied, moved or dropped. The live row and column counts of the current table are in
// G().TableNR and TableNC, so MultipleTableRefresh writes them into the record before a table is
// duplicated or moved. IDs are 1-based list positions while tab indexes are 0-based; moves and
// single deletions renumber the records and report a map from old to new IDs. Automatic widths are
// measured into MaxColWidth and then put on the grid. OpenTabInfo fills the dialog's record, and
// ApplyTabInfo carries out its result.
static constexpr std::size_t kTableWindowLongTextCapacity = 255;
static constexpr std::int32_t kDefaultWidthChars = 13;
static constexpr std::int32_t kHeaderRowExtra = 8;  // [px]
static constexpr std::int32_t kWideRowsLimit = 9999;
static constexpr std::int32_t kWiderRowsLimit = 99999;
static constexpr std::size_t kExtensionChars = 4;
static constexpr int kYesNoInformationBox = 5;

// The list owns its records, and the table with ID n stands at index n - 1.
static std::vector<std::unique_ptr<MultipleTableRec>>& ListOf(
    std::int32_t kind) {
  return G().TableLists[static_cast<std::size_t>(kind)];
}

static std::int32_t TabCount(std::int32_t kind) {
  return static_cast<std::int32_t>(ListOf(kind).size());
}

// Without a measuring callback each character counts as CharWidth: 6 characters at a CharWidth of
// 7 give 42.
static std::int32_t MeasuredWidth(const TableFormRec& form,
                                  const std::string& text) {
  if (form.MeasureText) return form.MeasureText(text);
  return static_cast<std::int32_t>(text.size()) * form.CharWidth;
}

// The table font by SFontNo: Arial, Arial, Times New Roman, Courier New,
// MS Sans Serif, Century Schoolbook, Bookman Old Style, System (the
// desktop's face); false for any other number.
static bool TableFontName(std::int32_t font_no, std::string& name) {
  switch (font_no) {
    case 0:
    case 1:
    case 2:
    case 3:
      FontNoToName(font_no, name);
      return true;
    case 4:
      name = ScreenFontNoToName(1);
      return true;
    case 5:
    case 6:
      name = ScreenFontNoToName(font_no);
      return true;
    case 7:
      name.clear();
      return true;
    default:
      return false;
  }
}

// The table font size by SFontSizeNo [pt]; 0 for any other number.
static std::int32_t TableFontPoints(std::int32_t size_no) {
  // The sizes are not in rising order: number 0 is 10 pt, the same as number 2, and number 1 is
  // the smallest.
  static constexpr std::int32_t kPoints[] = {10, 8, 10, 12, 14, 16, 18};
  if (size_no < 0 || size_no >= static_cast<std::int32_t>(std::size(kPoints)))
    return 0;
  return kPoints[size_no];
}

// new_ids[old ID] for a table moved from index `from` to index `to`, or
// deleted at `from` when `to` is negative.
static std::vector<std::int32_t> IdMap(std::int32_t count, std::int32_t from,
                                       std::int32_t to) {
  // Holds the old IDs in their new order. With count 4, from 0 and to 2, {1,2,3,4} becomes {2,3,4}
  // and then {2,3,1,4}, so the result is {0,3,1,2,4}: old table 1 is now 3. `from` must be a valid
  // index.
  std::vector<std::int32_t> order;
  for (std::int32_t i = 0; i < count; ++i) order.push_back(i + 1);
  const std::int32_t moved = order[static_cast<std::size_t>(from)];
  order.erase(order.begin() + from);
  if (to >= 0) order.insert(order.begin() + to, moved);
  // Slot 0 stands for no table, and a deleted ID keeps 0 as its new one: deleting index 1 of 3
  // gives {0,1,0,2}.
  std::vector<std::int32_t> new_ids(static_cast<std::size_t>(count + 1), 0);
  for (std::size_t i = 0; i < order.size(); ++i)
    new_ids[static_cast<std::size_t>(order[i])] =
        static_cast<std::int32_t>(i + 1);
  return new_ids;
}

static void NoteTableOrder(std::int32_t kind,
                           const std::vector<std::int32_t>& new_ids) {
  if (WindowLinks().TableOrderChanged)
    WindowLinks().TableOrderChanged(kind, new_ids);
}

// Each column's grid width into the variable of its Integral block, so a
// rebuilt table starts from them.
static void StoreIntegralColumnWidths(const std::string& name) {
  Globals& g = G();
  TableFormRec* integral = TableForms()[kIntegralKind].get();
  if (!integral) return;
  std::int32_t position = 0;
  if (!ExistingName(*integral, name, position)) return;
  BlockRec* block = nullptr;
  // Names are compared without regard to case, and the loop runs to the end, so the last block
  // that matches is the one used.
  for (const auto& b : g.BlockList)
    if (b && UpperAscii(b->Name) == UpperAscii(name)) block = b.get();
  if (!block) return;
  // The widths are read through the window's current table, so the named one has to be current
  // first. The Integral window stays on that tab afterwards.
  if (integral->MultipleTableID() != position)
    SwitchTableTab(*integral, position - 1);
  MultipleTableRefresh(*integral);
  const MultipleTableRec* table = CurrentTableOf(*integral);
  if (!table) return;
  for (const auto& link : table->Links)
    if (VariableRec* var = VariableAt(*block, link->VarNo))
      var->IntegralColWidth = link->ColWidth;
}

// Copies what a duplicate keeps of column `from`.
static void CopyColumn(const TDataLink& from, TDataLink& to) {
  // Column, VarNo and IntegralDataList are not among these fields; they stay as the set-up of the
  // new table left them.
  to.ColWidth = from.ColWidth;
  to.Title = from.Title;
  to.Data = from.Data;
  to.TableConst = from.TableConst;
  to.LForm = from.LForm;
  to.BackColorIndex = from.BackColorIndex;
  to.isStrVar = from.isStrVar;
  to.MaxColWidth = from.MaxColWidth;
  to.theIncType = from.theIncType;
  to.RepeatApplyChecked = from.RepeatApplyChecked;
  to.RepeatApplyItemIndex = from.RepeatApplyItemIndex;
  to.RepeatApplyRows = from.RepeatApplyRows;
  to.FirstValueField = from.FirstValueField;
  to.IncorLastValueField = from.IncorLastValueField;
  to.SumUncertainty = from.SumUncertainty;
}

static const char* TableWindowKindWord(std::int32_t kind) {
  switch (kind) {
    case kParametricKind:
      return "Parametric ";
    case kLookupKind:
      return "Lookup ";
    case kArraysKind:
      return "Arrays ";
    default:
      return "Integral ";
  }
}

}  // namespace kyv

// A font or size number outside the known ones leaves the present name or size. Row and column
// sizes follow from CharHeight and CharWidth as they stand; neither is measured here.
void kyv::SetFont(TableFormRec& form, bool reset_width) {
  const FormatInfoRec& prefs = G().FormatInfo;
  std::string name;
  if (TableFontName(prefs.SFontNo, name)) form.FontName = name;
  if (const std::int32_t points = TableFontPoints(prefs.SFontSizeNo))
    form.FontSize = points;
  form.DefaultRowHeight = std::max(form.CharHeight + 2, kMinRowHeight);
  if (reset_width)
    form.DefaultColWidth =
        std::max(kDefaultWidthChars * form.CharWidth, kDefaultColumnWidth);
  // Depends on the row height set just above: a height of 20 gives a header of 2 * 20 + 8 = 48 px.
  form.HeaderRowHeight = 2 * form.DefaultRowHeight + kHeaderRowExtra;
}

// The count compared here is that of the grid, header row included, not that of the table. A count
// of 10000 adds one character to the usual number, and 100000 adds a second.
std::int32_t kyv::RowHeaderWidth(const TableFormRec& form) {
  const std::int32_t rows = GridRowCount(form);
  std::int32_t chars = kRowHeaderChars;
  if (rows > kWideRowsLimit) ++chars;
  if (rows > kWiderRowsLimit) ++chars;
  return chars * form.CharWidth;
}

namespace kyv {

// The column name as the header's name renderer draws it.
static std::int32_t HeaderNameWidth(const TableFormRec& form,
                                    const TDataLink& link,
                                    const std::string& name) {
  // Without header metrics the plain name is measured like cell text; the drawn form of the name
  // is used only when the renderer's metrics are there.
  if (!form.HeaderMetrics) return MeasuredWidth(form, name);
  const std::string shown = ColumnHeaderName(form, link);
  if (!G().FormatInfo.ShowSubscripts)
    return form.HeaderMetrics->TextWidth(shown, kSlotNormal);
  // The renderer is run just for the width it returns, with drawing off; the scratch list is
  // thrown away.
  std::vector<DisplayItem> scratch;
  return AppendTableName(scratch, *form.HeaderMetrics, shown, form.TN,
                         Rect32{}, /*draw=*/false);
}

// The units line as the header's units renderer draws it.
static std::int32_t HeaderUnitsWidth(const TableFormRec& form,
                                     const std::string& line) {
  if (!form.HeaderMetrics) return MeasuredWidth(form, line);
  std::vector<DisplayItem> scratch;
  return AppendTableUnits(scratch, *form.HeaderMetrics, line, Rect32{},
                          RGBColour{0, 0, 0});
}

}  // namespace kyv

// Finds for each column the widest of its name, its units line and its first rows, and stores it
// in MaxColWidth. The stored width is renewed even when SetAutoColWidths then leaves the grid as
// it is.
void kyv::AutoResizeColWidths(TableFormRec& form) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  // At most kMeasuredRows rows are read, which bounds the work on long tables; a wider text
  // further down does not count.
  const std::int32_t rows =
      std::min(G().TableNR[static_cast<std::size_t>(form.TN)], kMeasuredRows);
  for (const auto& link : table->Links) {
    // Starting from the minimum keeps a column with short or empty texts from shrinking below it.
    std::int32_t widest = kMinMaxColWidth;
    const auto keep = [&](const std::string& text) {
      widest = std::max(widest, MeasuredWidth(form, text));
    };
    std::string name, units, alt_units;
    DecForm fmt = link->LForm;
    bool show_alt = false;
    HeaderInfo(form, link.get(), name, units, alt_units, fmt, show_alt);
    widest = std::max(widest, HeaderNameWidth(form, *link, name));
    std::string header = "[" + units + "]";
    if (show_alt) header += " {[" + alt_units + "]}  ";
    widest = std::max(widest, HeaderUnitsWidth(form, header));
    for (std::int32_t row = 1; row <= rows; ++row) {
      std::string text;
      bool is_input = false;
      (void)GetMyCell(form, 0, row, link->Column, text, is_input,
                      CellMode::TextOnly);
      // Both values share one cell and are measured as one string: "12.5" with the alternate "55"
      // becomes "12.5  {55}".
      if (show_alt) {
        std::string alt;
        (void)GetMyCell(form, 0, row, link->Column, alt, is_input,
                        CellMode::AltUnits);
        text += "  {" + alt + "}";
      }
      keep(text);
    }
    link->MaxColWidth = widest;
  }
  SetAutoColWidths(form);
}

// Uses the MaxColWidth values already stored, so AutoResizeColWidths must have measured the
// columns before. It acts when either uncertainties or automatic widths are on.
void kyv::SetAutoColWidths(TableFormRec& form) {
  if (!form.ShowUncertainty && !form.AutoResize) return;
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  // resize, unlike assign, keeps an existing row header width in slot 0; the loop then sets the
  // column slots from 1 on.
  form.GridColWidths.resize(table->Links.size() + 1, kOwnColumnWidth);
  for (std::size_t i = 0; i < table->Links.size(); ++i)
    form.GridColWidths[i + 1] = table->Links[i]->MaxColWidth + kAutoWidthMargin;
}

bool kyv::MultipleTableRowsCols(const TableFormRec& form, std::int32_t id,
                                std::int32_t& rows, std::int32_t& cols) {
  const auto kind = static_cast<std::size_t>(form.TN);
  // ID 0 also means the current table. Its counts come from the globals, because its record may
  // lag behind until the next MultipleTableRefresh.
  if (id == 0 || id == form.MultipleTableID()) {
    rows = G().TableNR[kind];
    cols = G().TableNC[kind];
    return true;
  }
  const MultipleTableRec* table = TableOfKind(form.TN, id);
  // rows and cols keep the caller's values when the ID names no table.
  if (!table) return false;
  rows = table->NR;
  cols = table->NC;
  return true;
}

bool kyv::ExistingName(const TableFormRec& form, std::string_view name,
                       std::int32_t& position) {
  // The position is 1-based, with 0 for not found; a caller that wants a tab index has to subtract
  // 1.
  position = TablePositionNamed(form.TN, name);
  return position != 0;
}

void kyv::RenumberTableIDs(std::int32_t kind) {
  auto& list = ListOf(kind);
  for (std::size_t i = 0; i < list.size(); ++i)
    list[i]->ID = static_cast<std::int32_t>(i + 1);
}

// n is a 1-based ID, and one out of range changes nothing. Deleting the only table leaves the list
// empty and the window open, so closing it is up to the caller.
void kyv::DeleteSingleTable(TableFormRec& form, std::int32_t n) {
  auto& list = ListOf(form.TN);
  const std::int32_t count = TabCount(form.TN);
  if (n < 1 || n > count) return;
  StoreIntegralColumnWidths(form.TableName());
  if (n == form.MultipleTableID() && count > 1) {
    // The pending entry belongs to the table that goes.
    form.EditRow = -1;
    form.EditCol = -1;
    form.EditErr = false;
    // Switches while the old record still exists, since leaving a tab stores its state. The first
    // tab is chosen, or the second when the first is the one to go.
    SwitchTableTab(form, n == 1 ? 1 : 0);
  }
  list.erase(list.begin() + (n - 1));
  // Tables behind the deleted one move up by one. With 3 tables and the first deleted while
  // current, the switch made ID 2 current, and it becomes 1 here.
  if (form.MultipleTableID() >= n) --form.MultipleTableID();
  RenumberTableIDs(form.TN);
  NoteTableOrder(form.TN, IdMap(count, n - 1, -1));
  NoteTableWindow(form.TN, TableWindowEvent::Changed);
}

kyv::MultipleTableRec* kyv::DuplicateTable(TableFormRec& form) {
  Globals& g = G();
  // Brings the source record up to date before anything is copied from it.
  MultipleTableRefresh(form);
  const MultipleTableRec* source = CurrentTableOf(form);
  if (!source) return nullptr;
  // Size and name are taken now because MultipleTableSetup makes the new table current, after
  // which the form speaks for the copy.
  const std::int32_t box_width = form.BoxWidth;
  const std::int32_t box_height = form.BoxHeight;
  const std::string name =
      CutText(form.TableName() + " (copy)", kTableWindowLongTextCapacity);
  // The set-up takes its input from globals: the copy gets a run range over all rows and, for a
  // Parametric table, the same variables in the same column order.
  g.TableRunFirst = 1;
  g.TableRunLast = g.TableNR[static_cast<std::size_t>(form.TN)];
  if (form.TN == kParametricKind) {
    g.ParametricColumnVars.clear();
    for (const auto& link : source->Links)
      g.ParametricColumnVars.push_back(link->VarNo);
  }
  MultipleTableRec* copy = MultipleTableSetup(form);
  if (!copy) return nullptr;
  copy->Description = source->Description;
  copy->PrintDescription = source->PrintDescription;
  copy->TabColor = source->TabColor;
  copy->Name = name;
  // The form's name has to change along with the record's, because the MultipleTableRefresh below
  // writes the form's name into the record.
  form.TableName() = name;
  // Pairs columns by index, which relies on the set-up giving the copy no more columns than the
  // source has.
  for (std::size_t i = 0; i < copy->Links.size(); ++i)
    CopyColumn(*source->Links[i], *copy->Links[i]);
  copy->RowInfo = source->RowInfo;
  form.BoxWidth = box_width;
  form.BoxHeight = box_height;
  MultipleTableRefresh(form);
  MarkChanged(StatusReason::TablesEdited);
  form.Visible = true;
  NoteTableWindow(form.TN, TableWindowEvent::Changed);
  return copy;
}

bool kyv::MoveCurrentTable(TableFormRec& form, std::int32_t to,
                           bool recompile) {
  auto& list = ListOf(form.TN);
  const std::int32_t count = TabCount(form.TN);
  const std::int32_t from = form.MultipleTableID() - 1;
  // A move to the table's own place counts as no move, and false tells the caller that no notice
  // was sent.
  if (to < 0 || to >= count || from < 0 || from >= count || to == from)
    return false;
  MultipleTableRefresh(form);
  // Taken out first, so that erase destroys only an empty pointer and not the table. `to` then
  // indexes the shortened list, which makes it the table's final index: moving index 0 of {A,B,C}
  // to 2 gives {B,C,A}.
  std::unique_ptr<MultipleTableRec> moved =
      std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(moved));
  // The same table stays current under its new ID, so no tab switch is needed.
  form.MultipleTableID() = to + 1;
  RenumberTableIDs(form.TN);
  MarkChanged(StatusReason::TablesEdited);
  NoteTableOrder(form.TN, IdMap(count, from, to));
  if (recompile) DisposeCompiledEquations(1);
  NoteTableWindow(form.TN, TableWindowEvent::Changed);
  return true;
}

// True means that this tab was already the noted one, as on a second press; otherwise the tab is
// noted and the result is false.
bool kyv::TabPressed(TableFormRec& form, std::int32_t tab) {
  if (tab == form.OnTab) return true;
  form.OnTab = tab;
  return false;
}

void kyv::TabDropped(TableFormRec& form, std::int32_t tab) {
  // With no tab noted there is nothing to drag, so the drop only notes the tab.
  if (form.OnTab < 0) {
    form.OnTab = tab;
    return;
  }
  // It is the window's current table that moves, whichever tab OnTab names. Moves among Arrays
  // tables leave the compiled equations alone.
  if (tab != form.OnTab)
    (void)MoveCurrentTable(form, tab, form.TN != kArraysKind);
  // Read back from the ID, so OnTab is right whether the move took place or was refused.
  form.OnTab = form.MultipleTableID() - 1;
}

kyv::TabInfoRec kyv::OpenTabInfo(TableFormRec& form, std::int32_t tab) {
  // Forgets the noted tab, so the next press counts as a first one and a drop moves nothing.
  form.OnTab = -1;
  SwitchTableTab(form, tab);
  TabInfoRec info;
  info.TN = form.TN;
  // A vetoed change leaves the dialog on the table that stayed current.
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return info;
  form.TableName() = table->Name;
  info.Caption = std::string("Information for ") +
                 TableWindowKindWord(form.TN) + "Table " +
                 std::to_string(table->ID);
  info.Title = table->Name;
  info.Description = table->Description;
  info.Position = table->ID;
  info.MaxPosition = TabCount(form.TN);
  info.PrintDescription = table->PrintDescription;
  info.TabColor = table->TabColor;
  info.Modified = table->Modified;
  info.TitleEnabled = form.TN != kArraysKind;
  if (form.TN == kLookupKind) {
    // A Lookup table without a CopyLookupName goes by its own name and gets no extension.
    info.FileName =
        table->CopyLookupName.empty() ? table->Name : table->CopyLookupName;
    const std::string ext =
        std::filesystem::path(table->CopyLookupName).extension().string();
    // The four characters include the dot, so ".table" becomes ".TAB".
    info.Ext = UpperAscii(ext.substr(0, kExtensionChars));
  }
  return info;
}

// Only a modified Lookup table raises the question, and any answer but Yes leaves everything as it
// was. On consent the equations are dropped and the document marked, but the table itself goes
// later, in ApplyTabInfo.
bool kyv::ConfirmTabDelete(const TabInfoRec& info) {
  if (info.TN == kLookupKind && info.Modified) {
    const int answer =
        ShowMessageDlg(MessageWithArgs(kMsgDeleteModifiedLookup, info.FileName),
                       kYesNoInformationBox, /*sound=*/true);
    if (answer != kResultYes) return false;
  }
  DisposeCompiledEquations(1);
  MarkChanged(StatusReason::TablesEdited);
  return true;
}

// Title and position are not stored here; those two take effect only through the dialog's OK.
void kyv::StoreTabInfoForSave(TableFormRec& form, const TabInfoRec& info) {
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  table->Description = CutText(info.Description, kTableWindowLongTextCapacity);
  table->PrintDescription = info.PrintDescription;
  table->TabColor = info.TabColor;
}

// The dialog's OK on the current table.
static void ApplyTabInfoOk(kyv::TableFormRec& form,
                           const kyv::TabInfoRec& info) {
  using namespace kyv;
  MarkChanged(StatusReason::TablesEdited);
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  // Set in the form as well as in the record, because MoveCurrentTable refreshes the record from
  // the form and would otherwise bring the old name back.
  form.TableName() = CutText(info.Title, kTableWindowLongTextCapacity);
  table->Name = form.TableName();
  table->Description = CutText(info.Description, kTableWindowLongTextCapacity);
  table->PrintDescription = info.PrintDescription;
  table->TabColor = info.TabColor;
  // Position is 1-based and the move wants an index. A successful move sends its own notice, so
  // one is sent here only when the table stays in place.
  if (!MoveCurrentTable(form, info.Position - 1, /*recompile=*/true))
    NoteTableWindow(form.TN, TableWindowEvent::Changed);
}

// The dialog's Delete on the current table; false when the window went.
static bool ApplyTabInfoDelete(kyv::TableFormRec& form) {
  using namespace kyv;
  Globals& g = G();
  // Copied because the form may be gone by the time DropTableWindow has run.
  const std::int32_t kind = form.TN;
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return true;
  // Recorded before the deletion, while the record that holds the name still exists.
  if (g.MacroMemoAdd && kind == kLookupKind)
    g.MacroMemoAdd("DELETELOOKUP '" + table->Name + "'");
  DeleteSingleTable(form, form.MultipleTableID());
  MarkChanged(StatusReason::TablesEdited);
  if (TabCount(kind) > 0) {
    SwitchTableTab(form, 0);
    return true;
  }
  DropTableWindow(kind);
  return false;
}

void kyv::ApplyTabInfo(TableFormRec& form, const TabInfoRec& info,
                       TabInfoResult result) {
  switch (result) {
    case TabInfoResult::Ok:
      ApplyTabInfoOk(form, info);
      break;
    case TabInfoResult::Duplicate:
      (void)DuplicateTable(form);
      break;
    case TabInfoResult::Delete:
      (void)ApplyTabInfoDelete(form);
      break;
    case TabInfoResult::Cancel:
    case TabInfoResult::Save:
      break;
  }
  // Runs for every result, Cancel included. After a Delete the form may no longer exist, so
  // nothing from here on may use it.
  DisposeCompiledEquations(1);
}

void kyv::SelectIntegralTab(TableFormRec& form, std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(form.IntegralTabs.size()))
    return;
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  const auto at = static_cast<std::size_t>(index);
  // A column without data for this index, or with an empty value list, keeps what it shows.
  for (const auto& link : table->Links) {
    if (!link->IntegralDataList || at >= link->IntegralDataList->size())
      continue;
    const std::vector<Real>& values = (*link->IntegralDataList)[at].Values;
    if (values.empty()) continue;
    link->Data = values;
    link->TableConst.assign(values.size(), true);
    // Element 0 is not a row, so 11 values make 10 rows. If the columns differ in length, the last
    // one filled decides.
    table->NR = static_cast<std::int32_t>(values.size()) - 1;
  }
  form.IntegralTabIndex = index;
  // The record's count becomes the live one before ManageRowInfo fits the row information to the
  // grid.
  G().TableNR[kIntegralKind] = table->NR;
  ManageRowInfo(form);
  NoteTableWindow(form.TN, TableWindowEvent::Changed);
}

void kyv::RefreshTableWindows() {
  Globals& g = G();
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind) {
    TableFormRec* form = TableForms()[static_cast<std::size_t>(kind)].get();
    if (!form) continue;
    SetFont(*form, /*reset_width=*/false);
    if (kind == kParametricKind) {
      // Set before ManageRowInfo, because the sum row counts as a grid row and needs its own row
      // information.
      form->NExtraRows() = g.FormatInfo.ShowSum ? 1 : 0;
      if (const MultipleTableRec* table = CurrentTableOf(*form))
        for (const auto& link : table->Links) FillSumAvg(*form, link->Column);
      ManageRowInfo(*form);
    }
    NoteTableWindow(kind, TableWindowEvent::Changed);
  }
}

// Only hides the window; its tables and the form stay until DropTableWindow.
void kyv::FormClose(TableFormRec& form) { form.Visible = false; }

void kyv::DropTableWindow(std::int32_t kind) {
  Globals& g = G();
  const auto k = static_cast<std::size_t>(kind);
  // Slot 0 belongs to no kind, and a negative kind becomes a huge unsigned value, so both are
  // turned away here.
  if (k == 0 || k >= kTableKindSlots) return;
  // Noted before the form is freed, so that Disposed is reported only for a window that existed.
  // The tables and counts are cleared either way.
  const bool had_window = TableForms()[k] != nullptr;
  g.TableLists[k].clear();
  FreeTableForm(kind);
  g.TableNR[k] = kNoTableRows;
  g.TableNC[k] = 0;
  if (had_window) NoteTableWindow(kind, TableWindowEvent::Disposed);
}
