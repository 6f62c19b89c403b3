// SaveTableDialog.cpp - the Save Table dialog's model.
#include "tables/SaveTableDialog.h"

#include <filesystem>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/SearchFolders.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// The extension is the part from the last dot, so "steel.Txt" passes while "steel.txt.csv" and a
// name without an extension do not.
static bool ExtensionIsTxt(std::string_view file_name) {
  const std::string ext =
      std::filesystem::path(std::string(file_name)).extension().string();
  return UpperAscii(ext) == ".TXT";
}

// Null means either that `kind` is outside the four table kinds or that no window of that kind is
// open; FormActivate relies on this to list only open windows.
static TableFormRec* FormOfKind(std::int32_t kind) {
  if (kind < kParametricKind || kind > kIntegralKind) return nullptr;
  return TableForms()[static_cast<std::size_t>(kind)].get();
}

}  // namespace kyv

std::string kyv::SaveTableFilter(int index) {
  // Type indexes start at 1, so 0 and anything past the array give an empty filter. Index 4 reads
  // entry 3 and gives "Column Names + Data (*.TXT)".
  if (index < 1 || index > static_cast<int>(kSaveTableFileTypes.size()))
    return {};
  const SaveTableFileType& t =
      kSaveTableFileTypes[static_cast<std::size_t>(index - 1)];
  std::string out(t.Text);
  out += " (";
  out += t.Pattern;
  out += ")";
  return out;
}

kyv::SaveTableFlags kyv::SaveTableFlagsOf(int index,
                                          std::string_view file_name) {
  SaveTableFlags f;
  const bool txt = ExtensionIsTxt(file_name);
  // The extension the user ended up with counts as well as the type: type 4 with "a.csv" sets no
  // flag, and type 5 with "a.txt" sets both the lookup form and the column names. The transposed
  // type does not look at the extension.
  if (index == kSaveTypeColumnNames && txt) f.doColumnNames = true;
  if (index == kSaveTypeLookupText && txt) {
    f.KYVLookupformat = true;
    f.doColumnNames = true;
  }
  if (index == kSaveTypeTransposed) f.Transpose = true;
  return f;
}

int kyv::PresetSaveTableType(std::int32_t kind) {
  return kind == kLookupKind ? kSaveTypeLookupFile : kSaveTypeDataOnly;
}

kyv::SaveTableOptions kyv::SaveTableOptionsOf(const std::string& file_name,
                                              std::int32_t kind,
                                              const SaveTableFlags& flags) {
  SaveTableOptions o;
  o.file_name = file_name;
  o.kind = kind;
  // Rows and columns count from 1, and kWholeTable as the last one stands for the table's real
  // end, so no size is looked up here.
  o.first_row = 1;
  o.last_row = kWholeTable;
  o.first_column = 1;
  o.last_column = kWholeTable;
  o.append = flags.DoAppend;
  o.transpose = flags.Transpose;
  o.headers = flags.doColumnNames;
  o.own_format = flags.KYVLookupformat;
  o.displayed_digits = flags.DisplayedDigits;
  return o;
}

std::string kyv::SaveTableStatement(std::int32_t kind, std::string_view tab,
                                    std::string_view file_name,
                                    const SaveTableFlags& flags) {
  // The macro statements that write a table; the Integral table names
  // no tab.
  std::string s = kind == kParametricKind ? "SAVETABLE '"
                  : kind == kLookupKind   ? "SAVELOOK '"
                  : kind == kArraysKind   ? "SAVEARR '"
                                          : "SAVEINT '";
  // The keyword text already opens the first quote. With a tab the result is SAVETABLE 'Table 1'
  // 'a.txt' /N; the Integral table puts the file name straight into that quote, as in SAVEINT
  // 'a.txt'.
  if (kind != kIntegralKind) {
    s += tab;
    s += "' '";
  }
  s += file_name;
  s += "'";
  if (flags.DoAppend) s += " /A";
  if (flags.doColumnNames) s += " /N";
  if (flags.Transpose) s += " /T";
  if (flags.KYVLookupformat) s += " /E";
  if (flags.DisplayedDigits) s += " /D";
  return s;
}

void kyv::SaveTableDlgModel::FormActivate(std::int32_t active_kind) {
  CalledFromTabInfoU = false;
  TabInfoName.clear();
  // Tabs remembered from an earlier showing are dropped, so each kind starts again from the tab
  // current in its window.
  TableIDBoxIndex_.fill(-1);
  Tables.clear();
  TableIndex = -1;
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind) {
    if (FormOfKind(kind) == nullptr) continue;
    // The position is taken before the entry is added. It is a position in Tables, not the kind:
    // with two windows open the second has position 1 whatever its kind.
    if (kind == active_kind) TableIndex = static_cast<int>(Tables.size());
    Tables.push_back({kind, TableKindName(kind)});
  }
  if (Tables.empty()) {
    TN = 0;
    TabNames.clear();
    TabIndex = -1;
    TabBoxShown = false;
    return;
  }
  // The active window is not a table window, so the first open one is chosen.
  if (TableIndex < 0) TableIndex = 0;
  TN = Tables[static_cast<std::size_t>(TableIndex)].Kind;
  TableIDFill();
  if (TabBoxShown) TableIDBoxChange(TabIndex);
}

void kyv::SaveTableDlgModel::TableIDFill() {
  TabNames.clear();
  TabIndex = -1;
  const TableFormRec* form = FormOfKind(TN);
  const auto& list = G().TableLists[static_cast<std::size_t>(TN)];
  // TN must be set before this call. The Integral kind shows the tab box only while the window's
  // IntegralTabs is empty.
  TabBoxShown = form != nullptr && !list.empty() &&
                (TN != kIntegralKind || form->IntegralTabs.empty());
  if (!TabBoxShown) return;
  for (const auto& table : list) TabNames.push_back(table->Name);
  // A reference, so the first visit to a kind also stores the tab found. MultipleTableID counts
  // from 1 and the box from 0: table 3 is remembered as 2.
  int& remembered = TableIDBoxIndex_[static_cast<std::size_t>(TN)];
  if (remembered < 0) remembered = form->MultipleTableID() - 1;
  TabIndex = remembered;
  // A remembered index can lie beyond the present list of tables; the first tab is then taken.
  if (TabIndex < 0 || TabIndex >= static_cast<int>(TabNames.size()))
    TabIndex = 0;
}

void kyv::SaveTableDlgModel::WhichTableBoxChange(int index) {
  if (index < 0 || index >= static_cast<int>(Tables.size())) return;
  // The tab of the kind being left is stored under the old TN, so this has to come before TN
  // changes.
  if (TN >= kParametricKind && TN <= kIntegralKind && TabBoxShown)
    TableIDBoxIndex_[static_cast<std::size_t>(TN)] = TabIndex;
  TableIndex = index;
  TN = Tables[static_cast<std::size_t>(index)].Kind;
  TableIDFill();
  if (TabBoxShown) TableIDBoxChange(TabIndex);
}

void kyv::SaveTableDlgModel::TableIDBoxChange(int index) {
  TableFormRec* form = FormOfKind(TN);
  if (form == nullptr || index < 0 ||
      index >= static_cast<int>(TabNames.size()))
    return;
  TabIndex = index;
  TableIDBoxIndex_[static_cast<std::size_t>(TN)] = index;
  // The window is switched only when it shows another tab. TableIDFill merely picks an index; this
  // call makes the picked tab current.
  if (form->MultipleTableID() != index + 1) SwitchTableTab(*form, index);
}

void kyv::SaveTableDlgModel::CallFromTabInfo(std::int32_t kind,
                                             const std::string& name) {
  CalledFromTabInfoU = true;
  TabInfoName = name;
  TN = kind;
  // With the tab box hidden ChosenTabName is empty, so the title and the proposed name come from
  // TabInfoName until FormActivate clears it.
  TabBoxShown = false;
  TabNames.clear();
  TabIndex = -1;
}

std::string kyv::SaveTableDlgModel::FileDialogTitle() const {
  std::string title = "Save " + TableKindName(TN);
  if (CalledFromTabInfoU && !TabInfoName.empty()) {
    title += ":";
    title += TabInfoName;
  } else if (!ChosenTabName().empty()) {
    title += ":";
    title += ChosenTabName();
  }
  return title;
}

std::string kyv::SaveTableDlgModel::ProposedFileName() const {
  if (!TabInfoName.empty()) return TabInfoName;
  if (!ChosenTabName().empty()) return ChosenTabName();
  return TableKindName(TN);
}

std::string kyv::SaveTableDlgModel::ChosenTabName() const {
  if (!TabBoxShown || TabIndex < 0 ||
      TabIndex >= static_cast<int>(TabNames.size()))
    return {};
  return TabNames[static_cast<std::size_t>(TabIndex)];
}

void kyv::SaveTableDlgModel::Save(const std::string& file_name,
                                  int type_index) {
  Flags = SaveTableFlagsOf(type_index, file_name);
  // SaveTableFlagsOf returns a fresh set of flags, so the check box state has to be copied in
  // after it.
  Flags.DisplayedDigits = DisplayedDigits;
  SaveTableFile(SaveTableOptionsOf(file_name, TN, Flags));
  const Globals& g = G();
  // A save from the tab information dialog is not recorded.
  if (g.MacroMemoAdd && !CalledFromTabInfoU) {
    g.MacroMemoAdd(SaveTableStatement(TN, ChosenTabName(), file_name, Flags));
  }
  AddSearchDir(std::filesystem::path(file_name).parent_path().string());
}
