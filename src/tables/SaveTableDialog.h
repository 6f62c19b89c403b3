// SaveTableDialog.h - the Save Table dialog without its widgets: the open
// table windows and their tabs to choose from (the tab chosen last kept
// per kind), the file types offered with the flags each sets, the file
// dialog's title and proposed name, and the save itself, which hands the
// whole table to SaveTableFile, records its statement while macro
// recording is on and adds the file's folder to the search folders.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/data/LookupTableFile.h"

namespace kyv {

struct SaveTableFileType {
  std::string_view Text;
  std::string_view Pattern;
};

// The types in the order offered; position i + 1 is the type index.
inline constexpr std::array<SaveTableFileType, 7> kSaveTableFileTypes{{
    {"KYV Lookup file", "*.LKT"},
    {"Data Only", "*.TXT"},
    {"Data Only", "*.CSV"},
    {"Column Names + Data", "*.TXT"},
    {"KYV Lookup file", "*.TXT"},
    {"Transposed Data", "*.DAT"},
    {"Excel file", "*.XLSX"},
}};

// Type indexes that set flags.
inline constexpr int kSaveTypeLookupFile = 1;
inline constexpr int kSaveTypeDataOnly = 2;
inline constexpr int kSaveTypeColumnNames = 4;
inline constexpr int kSaveTypeLookupText = 5;
inline constexpr int kSaveTypeTransposed = 6;
// Sets no flag: the writer picks the workbook by the .XLSX extension.
inline constexpr int kSaveTypeSpreadsheet = 7;

// "Data Only (*.TXT)" for type `index` (1-based).
std::string SaveTableFilter(int index);

// The four flags handed to the writer.
struct SaveTableFlags {
  bool DoAppend = false;
  bool Transpose = false;
  bool doColumnNames = false;
  bool KYVLookupformat = false;
  bool DisplayedDigits = false;  // numbers as the table shows them
  bool operator==(const SaveTableFlags&) const = default;
};

// The flags type `index` sets for `file_name`: column names (and with type
// 5 the lookup text format) only when the extension is .TXT in any case.
SaveTableFlags SaveTableFlagsOf(int index, std::string_view file_name);

// The type the file dialog opens on: .LKT for Lookup tables, else data only.
int PresetSaveTableType(std::int32_t kind);

// What SaveTableFile is given for the whole current table of `kind`:
// every row and column, however many.
SaveTableOptions SaveTableOptionsOf(const std::string& file_name,
                                    std::int32_t kind,
                                    const SaveTableFlags& flags);

// The statement a save records: "SAVETABLE 'tab' 'file' /N", SAVELOOK,
// SAVEARR, or SAVEINT 'file' (/A append, /N names, /T transposed, /E the
// lookup text form, /D displayed digits).
std::string SaveTableStatement(std::int32_t kind, std::string_view tab,
                               std::string_view file_name,
                               const SaveTableFlags& flags);

class SaveTableDlgModel {
 public:
  struct TableEntry {
    std::int32_t Kind = 0;
    std::string Caption;
  };

  // FormActivate: lists the open table windows and chooses the one of
  // `active_kind` (the kind of the active window, 0 for none), else the
  // first; the chosen tab then becomes current.
  void FormActivate(std::int32_t active_kind);
  // WhichTableBoxChange: the entry at `index` of Tables; the tab chosen
  // last for that kind comes back.
  void WhichTableBoxChange(int index);
  // TableIDBoxChange: tab `index` becomes current in its window.
  void TableIDBoxChange(int index);
  // The tab information dialog's Save of table `kind` named `name`.
  void CallFromTabInfo(std::int32_t kind, const std::string& name);

  // "Save Lookup Table:Steel"; a tab without a name adds nothing.
  std::string FileDialogTitle() const;
  // The tab's name, else the kind's.
  std::string ProposedFileName() const;
  // The tab chosen in TableIDBox, empty when none is shown.
  std::string ChosenTabName() const;
  int PresetType() const { return PresetSaveTableType(TN); }
  // OKBtnClick once the user confirmed `file_name` of type `type_index`.
  void Save(const std::string& file_name, int type_index);

  std::vector<TableEntry> Tables;    // WhichTableBox
  int TableIndex = -1;               // the entry chosen
  std::int32_t TN = 0;               // its kind
  std::vector<std::string> TabNames;  // TableIDBox
  int TabIndex = -1;
  bool TabBoxShown = false;
  bool CalledFromTabInfoU = false;
  // Numbers are saved with the digits shown; unchecked, with every digit.
  bool DisplayedDigits = false;
  std::string TabInfoName;
  SaveTableFlags Flags;  // of the last save

 private:
  void TableIDFill();
  // The tab chosen last per kind 1..4, -1 none.
  std::array<int, 5> TableIDBoxIndex_{-1, -1, -1, -1, -1};
};

}  // namespace kyv
