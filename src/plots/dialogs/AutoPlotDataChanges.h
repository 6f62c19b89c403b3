// AutoPlotDataChanges.h - the Modify Plot dialog's pending changes of
// automatic plot data: one record per line with the line's binding before
// the first change and the one chosen, applied by the dialog's Apply,
// discarded at the next line selection and taken back by Cancel. A line's
// old value arrays are moved into its record when new ones replace them,
// never copied, so Cancel moves them back and OK lets them go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plots/model/PlotRecs.h"

namespace kyv {

class THotWirePropDlg;

struct HotWireChangeRec {
  PlotInfoRec* Line = nullptr;
  std::int32_t NewTableNo = 0;
  std::int32_t NewFirstRow = 0;  // table rows
  std::int32_t NewLastRow = 0;
  std::int32_t NewTableID = 0;
  PlotTableRef OldMTRDataPtr;
  PlotTableRef NewMTRDataPtr;
  std::int32_t OldTableNo = 0;
  std::int32_t OldTableID = 0;
  std::int32_t OldFirstRun = 0;
  std::int32_t OldLastRun = 0;
  std::int32_t OldNPts = 0;
  Real OldConstValue = 0.0L;
  AxisPair<std::int32_t> NewAxisVar{};
  AxisPair<std::int32_t> OldAxisVar{};
  AxisPair<std::string> NewAxisName;
  AxisPair<std::string> OldAxisName;
  AxisPair<std::string> NewAxisUnits;
  AxisPair<std::string> OldAxisUnits;
  bool Updated = false;   // FixHotWireUpdate processed the record
  bool OldSaved = false;  // the Old fields hold the line before any change
  bool NewAllRows = false;
  bool OldAllRows = false;
  AxisPair<bool> NewdoAltUnits{};
  AxisPair<bool> OlddoAltUnits{};
  // The line's arrays that new points replaced, moved here on the first
  // replacement (OldDataKept); its error bars that a change of rows
  // reset, moved here on the first reset (OldErrorBarsKept).
  bool OldDataKept = false;
  AxisPair<std::vector<Real>> OldXYData;
  bool OldErrorBarsKept = false;
  AxisPair<bool> OldDoUncertainty{};
  AxisPair<std::vector<Real>> OldUncertainty;
  AxisPair<std::vector<Real>> OldMUncertainty;
  FourFrom1<std::int32_t> OldErrorBarButtonNo{};
  FourFrom1<std::int32_t> OldErrorBarTableNo{};
  FourFrom1<std::int32_t> OldErrorBarColumnNo{};
  FourFrom1<std::int32_t> OldErrorBarTableIDNo{};
};

class HotWireChangeList {
 public:
  // Lines the records may touch: those of `plot` (a line deleted meanwhile
  // is passed over).
  explicit HotWireChangeList(const MultiplePlotRec* plot) : plot_(plot) {}

  // Stores the dialog's choice in `line`'s record; `shown` is the line the
  // dialog was opened for, whose columns only it takes.
  void RecordHotWireChange(PlotInfoRec& line, const PlotInfoRec& shown,
                           const THotWirePropDlg& dlg);
  // Applies `line`'s pending changes; `selected` lines are chosen in the
  // dialog. False after message 482: a column is missing, and the line's
  // automatic update is off.
  bool FixHotWireUpdate(PlotInfoRec& line, const PlotInfoRec& shown,
                        std::int32_t selected);
  // Puts back the binding of lines whose change was not applied and drops
  // every record.
  void DiscardHotWireChanges();
  // Gives every changed line back its binding, points and values.
  void CancelHotWireChanges();
  // OK: the changes stay and the old arrays go.
  void Clear() { records_.clear(); }

  const std::vector<std::unique_ptr<HotWireChangeRec>>& Records() const {
    return records_;
  }

 private:
  bool LineAlive(const PlotInfoRec* line) const;
  HotWireChangeRec* Find(const PlotInfoRec* line) const;
  bool ApplyRecord(HotWireChangeRec& r, PlotInfoRec& line);

  const MultiplePlotRec* plot_;
  std::vector<std::unique_ptr<HotWireChangeRec>> records_;
};

}  // namespace kyv
