// AutoPlotDataChanges.cpp - recording a line's new table binding, reading
// its points from the chosen columns, and putting the old binding back.
#include "plots/dialogs/AutoPlotDataChanges.h"

#include <algorithm>
#include <utility>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/TextRoutines.h"
#include "plots/dialogs/AutoPlotData.h"
#include "plots/edit/HotWire.h"
#include "tables/TableForm.h"

namespace kyv {

static constexpr int kMsgPlotDataGone = 482;
static constexpr int kWarningOkBox = 4;

// Gives null for a kind outside the Parametric to Integral range and for a kind whose window does
// not exist, so callers test the result. The window stays owned by TableForms.
static TableFormRec* AutoPlotDataChangesFormOf(std::int32_t kind) {
  if (kind < kParametricKind || kind > kIntegralKind) return nullptr;
  return TableForms()[static_cast<std::size_t>(kind)].get();
}

// Arrays rows are shown as array indexes from this one.
static std::int32_t ArraysFirstIndex() {
  const TableFormRec* form = AutoPlotDataChangesFormOf(kArraysKind);
  // Without an Arrays window the first index counts as 1, which makes the shift in
  // RecordHotWireChange zero.
  return form ? form->ArraysFirstIndex : 1;
}

// Looks up one axis's chosen column by a key that depends on the table kind: trimmed title name
// for Arrays, column number for Lookup, variable number otherwise. The first match wins, and null
// means the column is gone.
static const TDataLink* FindChangeColumn(const MultipleTableRec& table,
                                         const HotWireChangeRec& r,
                                         std::size_t axis) {
  for (const auto& link : table.Links) {
    if (!link) continue;
    bool match = false;
    switch (r.NewTableNo) {
      case kArraysKind:
        match = TrimBlanksAndControls(TitleNamePart(link->Title)) ==
                r.NewAxisName[axis];
        break;
      case kLookupKind:  // known by number, which follows moved columns
        match = link->Column == r.NewAxisVar[axis];
        break;
      default: match = link->VarNo == r.NewAxisVar[axis];
    }
    if (match) return link.get();
  }
  return nullptr;
}

// Rows count from 1. A row outside the column reads as kNoValue, so ApplyRecord drops it like an
// empty cell instead of reading past the data.
static Real Cell(const TDataLink& link, std::int32_t row) {
  if (row < 1 || static_cast<std::size_t>(row) > link.Data.size())
    return kNoValue;
  return link.Data[static_cast<std::size_t>(row - 1)];
}

// Puts back the binding and the point count but not the value arrays. Those are moved back
// separately by CancelHotWireChanges, because a change that was not applied never replaced them.
static void RestoreBinding(const HotWireChangeRec& r, PlotInfoRec& l) {
  l.FirstRun = r.OldFirstRun;
  l.LastRun = r.OldLastRun;
  l.PlotAllRowsinTable = r.OldAllRows;
  l.TableNo = r.OldTableNo;
  l.ConstValue = r.OldConstValue;
  l.PlotTableID = r.OldTableID;
  l.MTRDataPtr = r.OldMTRDataPtr;
  l.NPts = r.OldNPts;
  l.AxisVar = r.OldAxisVar;
  l.AxisName = r.OldAxisName;
  l.AxisUnits = r.OldAxisUnits;
  l.doAltUnits = r.OlddoAltUnits;
}

// Points of another length or rows would read error bars past their end:
// both bounds and their table references go together.
static void ResetErrorBars(HotWireChangeRec& r, PlotInfoRec& l) {
  // Saved on the first reset alone: a second Apply would otherwise overwrite the original bars
  // with the cleared ones, and Cancel could not bring them back.
  if (!r.OldErrorBarsKept) {
    r.OldErrorBarsKept = true;
    r.OldDoUncertainty = l.DoUncertainty;
    r.OldUncertainty = std::move(l.Uncertainty);
    r.OldMUncertainty = std::move(l.MUncertainty);
    r.OldErrorBarButtonNo = l.ErrorBarButtonNo;
    r.OldErrorBarTableNo = l.ErrorBarTableNo;
    r.OldErrorBarColumnNo = l.ErrorBarColumnNo;
    r.OldErrorBarTableIDNo = l.ErrorBarTableIDNo;
  }
  for (std::size_t a = 1; a <= 2; ++a) {
    // After the move above the line's own arrays no longer tell whether the axis had bars, so the
    // saved ones are tested too.
    const bool had = !l.Uncertainty[a].empty() || !l.MUncertainty[a].empty() ||
                     !r.OldUncertainty[a].empty() ||
                     !r.OldMUncertainty[a].empty();
    l.Uncertainty[a].clear();
    l.MUncertainty[a].clear();
    if (!had) continue;
    l.DoUncertainty[a] = false;
    // Each axis owns two of the four slots: axis 1 has 1 and 3, axis 2 has 2 and 4.
    for (const std::size_t e : {a, a + 2}) {
      l.ErrorBarButtonNo[e] = 0;
      l.ErrorBarTableNo[e] = 0;
      l.ErrorBarColumnNo[e] = 0;
      l.ErrorBarTableIDNo[e] = 0;
    }
  }
}

// Does nothing for a line whose bars were never reset; the saved arrays are empty then and would
// wipe its bars.
static void RestoreErrorBars(HotWireChangeRec& r, PlotInfoRec& l) {
  if (!r.OldErrorBarsKept) return;
  l.DoUncertainty = r.OldDoUncertainty;
  l.Uncertainty = std::move(r.OldUncertainty);
  l.MUncertainty = std::move(r.OldMUncertainty);
  l.ErrorBarButtonNo = r.OldErrorBarButtonNo;
  l.ErrorBarTableNo = r.OldErrorBarTableNo;
  l.ErrorBarColumnNo = r.OldErrorBarColumnNo;
  l.ErrorBarTableIDNo = r.OldErrorBarTableIDNo;
  r.OldErrorBarsKept = false;
}

}  // namespace kyv

// The pointer is compared, never dereferenced, so a record whose line has been deleted can be
// tested. Without a plot every line counts as present.
bool kyv::HotWireChangeList::LineAlive(const PlotInfoRec* line) const {
  if (plot_ == nullptr) return true;
  return std::any_of(plot_->PlotInfoList.begin(), plot_->PlotInfoList.end(),
                     [line](const auto& l) { return l.get() == line; });
}

kyv::HotWireChangeRec* kyv::HotWireChangeList::Find(
    const PlotInfoRec* line) const {
  for (const auto& r : records_)
    if (r->Line == line) return r.get();
  return nullptr;
}

// Rows, tab and table reference go into the line at once, while the table kind, columns and points
// wait for ApplyRecord. That is why a discarded change still needs its binding restored.
void kyv::HotWireChangeList::RecordHotWireChange(PlotInfoRec& l,
                                                 const PlotInfoRec& shown,
                                                 const THotWirePropDlg& d) {
  HotWireChangeRec* r = Find(&l);
  if (r == nullptr) {
    records_.push_back(std::make_unique<HotWireChangeRec>());
    r = records_.back().get();
  }
  // A second choice for the same line keeps the first saved binding, so Cancel goes back to the
  // state before any change.
  if (!r->OldSaved) {
    r->OldTableNo = l.TableNo;
    r->OldTableID = l.PlotTableID;
    r->OldMTRDataPtr = l.MTRDataPtr;
    r->OldFirstRun = l.FirstRun;
    r->OldLastRun = l.LastRun;
    r->OldAllRows = l.PlotAllRowsinTable;
    r->OldConstValue = l.ConstValue;
    r->OldNPts = l.NPts;
    r->OldAxisVar = l.AxisVar;
    r->OldAxisName = l.AxisName;
    r->OldAxisUnits = l.AxisUnits;
    r->OlddoAltUnits = l.doAltUnits;
  }
  // Turns array indexes into table rows. With a first index of 5 the shift is 4, so indexes 5 to 8
  // become rows 1 to 4.
  const std::int32_t shift = d.TN == kArraysKind ? ArraysFirstIndex() - 1 : 0;
  r->NewTableNo = d.TN;
  r->NewFirstRow = d.FromRowI - shift;
  r->NewLastRow = d.ToRowI - shift;
  r->NewAllRows = d.DoAllRows;
  r->NewTableID = d.TableID;
  r->NewMTRDataPtr = d.MTRDataPtr;
  l.FirstRun = r->NewFirstRow;
  l.LastRun = r->NewLastRow;
  l.PlotAllRowsinTable = r->NewAllRows;
  l.PlotTableID = r->NewTableID;
  l.MTRDataPtr = r->NewMTRDataPtr;
  r->Updated = false;
  r->OldSaved = true;
  if (&l == &shown) {
    r->NewAxisVar = d.AxisVar;
    r->NewAxisName = d.AxisName;
    r->NewAxisUnits = d.AxisUnits;
    r->NewdoAltUnits = d.doAltUnits;
  } else {  // every other line keeps its own columns
    r->NewAxisVar = r->OldAxisVar;
    r->NewAxisName = r->OldAxisName;
    r->NewAxisUnits = r->OldAxisUnits;
    r->NewdoAltUnits = r->OlddoAltUnits;
  }
  r->Line = &l;
}

bool kyv::HotWireChangeList::FixHotWireUpdate(PlotInfoRec& l,
                                              const PlotInfoRec& shown,
                                              std::int32_t selected) {
  HotWireChangeRec* r = Find(&l);
  if (r == nullptr || !LineAlive(&l)) return true;
  // The shown line's TableNo changes when its own record is applied, so it has to be applied first
  // for the other selected lines to follow a change of table kind.
  if (selected > 1 && &l != &shown && shown.TableNo != r->NewTableNo)
    return true;
  r->Updated = true;
  return ApplyRecord(*r, l);
}

bool kyv::HotWireChangeList::ApplyRecord(HotWireChangeRec& r,
                                         PlotInfoRec& l) {
  TableFormRec* form = AutoPlotDataChangesFormOf(r.NewTableNo);
  if (form == nullptr) return true;  // no window of that kind: skipped
  // Integral tables are not looked up by tab. For the other kinds the window's current table
  // stands in when the recorded tab is not found.
  MultipleTableRec* table = r.NewTableNo == kIntegralKind
                                ? nullptr
                                : TableOfKind(r.NewTableNo, r.NewTableID);
  if (table == nullptr) table = CurrentTableOf(*form);
  AxisPair<const TDataLink*> link{};
  for (std::size_t a = 1; a <= 2; ++a)
    link[a] = table ? FindChangeColumn(*table, r, a) : nullptr;
  // Both columns must exist before the table kind, columns or points are touched; a line with one
  // axis from the new table would not fit together.
  if (link[1] == nullptr || link[2] == nullptr) {
    ShowMessageDlg(GetMessageText(kMsgPlotDataGone), kWarningOkBox,
                   /*sound=*/true);
    l.HotWire = false;
    return false;
  }
  l.TableNo = r.NewTableNo;
  l.FirstRun = r.NewFirstRow;
  l.LastRun = r.NewLastRow;
  l.PlotAllRowsinTable = r.NewAllRows;
  if (r.NewTableNo != kArraysKind) l.PlotTableID = r.NewTableID;
  l.AxisVar = r.NewAxisVar;
  l.AxisName = r.NewAxisName;
  l.AxisUnits = r.NewAxisUnits;
  l.doAltUnits = r.NewdoAltUnits;
  // A row counts when both cells hold a value, which keeps X and Y equally long. For rows 2 to 5
  // with Y empty in row 4 the list is 2, 3, 5 and n is 3.
  std::vector<std::int32_t> rows;
  for (std::int32_t row = l.FirstRun; row <= l.LastRun; ++row)
    if (Cell(*link[1], row) != kNoValue && Cell(*link[2], row) != kNoValue)
      rows.push_back(row);
  const auto n = static_cast<std::int32_t>(rows.size());
  // Compared before NPts takes the new count below. The row limits are compared with those from
  // before the first change.
  if (n != l.NPts || l.FirstRun != r.OldFirstRun || l.LastRun != r.OldLastRun)
    ResetErrorBars(r, l);
  l.NPts = n;
  // Later Applies skip this, since the line then holds points from an earlier Apply and not its
  // original ones.
  if (!r.OldDataKept) {
    r.OldXYData = std::move(l.XYData);
    r.OldDataKept = true;
  }
  for (std::size_t a = 1; a <= 2; ++a) {
    std::vector<Real> values;
    values.reserve(rows.size());
    // Values are converted when the column shows alternative units and the line asks for them.
    // Empty cells were filtered out above, so no kNoValue reaches the conversion.
    const bool convert = link[a]->ShowAltUnits && l.doAltUnits[a];
    for (const std::int32_t row : rows) {
      const Real v = Cell(*link[a], row);
      values.push_back(convert ? ConvertToAltUnits(l.TableNo, *link[a], v) : v);
    }
    l.XYData[a] = std::move(values);
  }
  return true;
}

// Applied lines keep their new binding and points, and the old arrays saved in their records are
// freed by the clear.
void kyv::HotWireChangeList::DiscardHotWireChanges() {
  for (const auto& r : records_)
    if (!r->Updated && LineAlive(r->Line)) RestoreBinding(*r, *r->Line);
  records_.clear();
}

void kyv::HotWireChangeList::CancelHotWireChanges() {
  for (const auto& r : records_) {
    // Tested before the record's line pointer is dereferenced, as the line may have been deleted
    // since the change.
    if (!LineAlive(r->Line)) continue;
    PlotInfoRec& l = *r->Line;
    RestoreBinding(*r, l);
    if (r->OldDataKept) {
      l.XYData = std::move(r->OldXYData);
      r->OldDataKept = false;
    }
    RestoreErrorBars(*r, l);
  }
  records_.clear();
}
