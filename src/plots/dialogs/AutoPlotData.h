// AutoPlotData.h - the "Modify Automatic Plot Data" dialog without its
// widgets (THotWirePropDlg): which table kind and tab feed a hot-wired
// line, its rows, and the columns of its X and Y values, with the
// columns' alternative units. The caller fills the public fields from the
// line, shows it, and on OK reads them back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/TableRecs.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

// List tags: column position k, k + 80000 for the same column in its
// alternative units (90000 is stripped first, as the set-up lists do).
inline constexpr std::int32_t kAutoDataAltTag = 80000;
inline constexpr std::int32_t kAutoDataStringTag = 90000;

struct AutoDataEntry {
  std::string Text;
  std::int32_t Tag = 0;
};

struct AutoDataList {
  std::vector<AutoDataEntry> Items;
  std::int32_t ItemIndex = -1;
  // The tag of the selected entry, 0 without one.
  std::int32_t SelectedTag() const;
};

struct AutoDataKindItem {
  std::string Caption;  // the table window's caption
  std::int32_t Kind = 0;
};

// The column position a tag stands for, and whether it is the entry in
// alternative units.
std::int32_t AutoDataColumn(std::int32_t tag);
bool AutoDataIsAlt(std::int32_t tag);

class THotWirePropDlg {
 public:
  // Set by the caller before showing, read back after OK.
  std::int32_t TN = 0;       // table kind 1..4
  std::int32_t TableID = 0;  // tab (from 1), 0 none
  PlotTableRef MTRDataPtr;   // the chosen table, kinds 1..3
  std::int32_t FromRowI = 1;  // Arrays: array indexes
  std::int32_t ToRowI = 1;
  std::int32_t NSelected = 1;  // lines modified together
  bool DoAllRows = false;
  AxisPair<std::int32_t> AxisVar{};
  AxisPair<std::string> AxisName;
  AxisPair<std::string> AxisUnits;
  AxisPair<bool> doAltUnits{};

  // The controls.
  std::vector<AutoDataKindItem> WhichTableItems;
  std::int32_t WhichTableIndex = -1;
  bool WhichTableEnabled = true;
  std::vector<std::string> TableIDItems;
  std::int32_t TableIDIndex = -1;
  bool TableIDShown = true;
  AutoDataList XColumnList;
  AutoDataList YColumnList;
  // The X-Axis, Y-Axis and table groups; off for several lines, which
  // share the table and rows but keep their own columns.
  bool GroupsEnabled = true;
  std::int32_t SpinFirst = 1;
  std::int32_t SpinLast = 1;
  std::int32_t SpinFirstMin = 1;
  std::int32_t SpinFirstMax = 1;
  std::int32_t SpinLastMin = 1;
  std::int32_t SpinLastMax = 1;
  bool SpinsEnabled = true;
  bool AllRowsCB = false;

  void FormActivate();
  // The table kind box chose item `index`.
  void WhichTableBoxChange(std::int32_t index);
  // The tab box chose tab `index` (0-based): it becomes current in its
  // table window.
  void TableIDBoxChange(std::int32_t index);
  // "All rows in table" was set to AllRowsCB.
  void AllRowsCBClick();
  // True when the dialog closes with OK; false keeps it open with every
  // choice as it was.
  bool OKBtnClick();

 private:
  void SetXList();
  void SetYList();
  void FillList(AutoDataList& list) const;
  void TableIDFill();
  void SelectTab(std::int32_t tab);
  void SelectLineEntries();
  std::int32_t Rows() const;
  std::int32_t LastRowNumber() const;
  bool TakeAxis(std::size_t axis);
  bool TakeParametricOrArrays(std::size_t axis, std::int32_t k, bool alt);
  bool CheckEmptyCells(const TDataLink& link, const std::string& name);
  void TakeLookup(std::size_t axis, std::int32_t k, bool alt);
  void TakeIntegral(std::size_t axis, std::int32_t k, bool alt);

  std::array<std::int32_t, kTableKindSlots> TableIDBoxIndex{};
  std::int32_t OffsetRow = 1;  // the first row's number: Arrays index
  bool doContinue = false;  // the user agreed to plot over empty cells
};

}  // namespace kyv
