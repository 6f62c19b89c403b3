// ModifyPlotHotWire.cpp - the Modify Plot dialog's "Data" button: the
// automatic plot data dialog filled from the line shown, and its choice
// recorded for that line and the other chosen lines of the same table.
#include "plots/dialogs/ModifyPlot.h"

#include <algorithm>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "plots/dialogs/AutoPlotData.h"
#include "tables/TableForm.h"

namespace kyv {

static std::int32_t TabCount(std::int32_t kind) {
  if (kind < kParametricKind || kind > kIntegralKind) return 0;
  return static_cast<std::int32_t>(
      G().TableLists[static_cast<std::size_t>(kind)].size());
}

static void FillHotWireDialog(const PlotInfoRec& l, std::int32_t selected,
                              THotWirePropDlg& d) {
  d.TN = l.TableNo;
  // Arrays rows are shown as array indexes.
  const TableFormRec* arrays = TableForms()[kArraysKind].get();
  const std::int32_t shift =
      l.TableNo == kArraysKind && arrays ? arrays->ArraysFirstIndex - 1 : 0;
  d.FromRowI = l.FirstRun + shift;
  d.ToRowI = l.LastRun + shift;
  d.DoAllRows = l.PlotAllRowsinTable;
  d.NSelected = std::max(selected, 1);
  const std::int32_t tabs = TabCount(l.TableNo);
  d.TableID = l.PlotTableID < 1 || l.PlotTableID > tabs ? 0 : l.PlotTableID;
  const bool listed = l.MTRDataPtr.ID >= 1 && l.MTRDataPtr.ID <= tabs;
  d.MTRDataPtr = listed ? l.MTRDataPtr : PlotTableRef{};
  d.AxisVar = l.AxisVar;
  d.AxisName = l.AxisName;
  d.AxisUnits = l.AxisUnits;
  d.doAltUnits = l.doAltUnits;
}

}  // namespace kyv

void kyv::ModPlotModel::HotWirePropsBClick(
    const std::vector<std::int32_t>& selected,
    const std::function<bool(THotWirePropDlg&)>& show_modal) {
  if (plot_ == nullptr || line_ == nullptr || !show_modal) return;
  PlotInfoRec& l = *line_;
  const auto count = static_cast<std::int32_t>(selected.size());
  THotWirePropDlg d;
  FillHotWireDialog(l, count, d);
  d.FormActivate();
  if (!show_modal(d)) return;
  // The other lines follow when they drew from the line's table as it was.
  const std::int32_t kind = l.TableNo;
  const PlotTableRef table = l.MTRDataPtr;
  hot_wire_changes_.RecordHotWireChange(l, l, d);
  if (count < 2) return;
  for (const std::int32_t entry : selected) {
    if (entry < 0 ||
        entry >= static_cast<std::int32_t>(plot_->PlotInfoList.size()))
      continue;
    PlotInfoRec& m = *plot_->PlotInfoList[static_cast<std::size_t>(entry)];
    if (&m == &l || m.TableNo != kind || !(m.MTRDataPtr == table)) continue;
    hot_wire_changes_.RecordHotWireChange(m, l, d);
    (void)hot_wire_changes_.FixHotWireUpdate(m, l, count);
  }
}
