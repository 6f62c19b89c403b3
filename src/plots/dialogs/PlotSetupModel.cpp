// PlotSetupModel.cpp - the axis range proposal of the X-Y set-up dialog:
// the scan of the chosen columns over the chosen runs and the controls it
// fills.
#include "plots/dialogs/PlotSetupModel.h"

#include <algorithm>
#include <cmath>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "plots/dialogs/XYAxisScale.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"
#include "units/UnitExpression.h"

namespace kyv {

// Works out the limits, number format and interval that one axis of the dialog proposes, and shows
// them in that axis's controls. MinMax is the way in: it either shows the existing scale of an
// overlaid plot, or starts an AxisScale from the previous limits, widens it over the chosen
// columns and runs, passes it through ScaleXYRange and formats the result. The scanning steps are
// const and write only to the AxisScale they are handed; MinMax and the two Show methods change
// the model. An empty range is marked by kNoValue as minimum and -kNoValue as maximum, so kNoValue
// has to lie above all real data.
static const VariableRec* PlotSetupModelMainVariable(std::int32_t var_no) {
  const BlockRec* block = G().MainBlock;
  return block ? VariableAt(*block, var_no) : nullptr;
}

// The table of kind `tn` the dialog reads: tab `id`, or the window's
// current one when `id` is 0.
static const MultipleTableRec* SourceTable(std::int32_t tn, std::int32_t id) {
  // The dialog holds a negative kind when it has no table, so the check must come before `tn` is
  // used as an index.
  if (tn < 1 || tn >= static_cast<std::int32_t>(kTableKindSlots)) {
    return nullptr;
  }
  if (id > 0) return TableOfKind(tn, id);
  const auto& form = TableForms()[static_cast<std::size_t>(tn)];
  return form ? CurrentTableOf(*form) : nullptr;
}

// The display format of a column: its variable's in the Parametric table.
static DecForm ColumnForm(std::int32_t tn, const TDataLink& link) {
  if (tn != kParametricKind) return link.LForm;
  const VariableRec* var = PlotSetupModelMainVariable(link.VarNo);
  return var ? var->DisplayF : link.LForm;
}

// A list entry's column number; `convert` tells the entry in alternative
// units.
static std::int32_t EntryColumn(std::int32_t code, bool& convert) {
  // The string offset has to come off first, because 90002 is also above 80000 and would otherwise
  // read as column 10002 in alternative units. Code 170003 becomes 80003, then column 3 with
  // `convert` set.
  if (code > kStringColumnEntry) code -= kStringColumnEntry;
  convert = code > kAltUnitsEntry;
  return convert ? code - kAltUnitsEntry : code;
}

// [lo, hi] taken from the column's units into its alternative units. A
// unit conversion is increasing and affine, so converting the ends
// converts the range. A conversion that fails leaves the range and the
// error number as they were.
static void ToAlternativeUnits(std::int32_t tn, const TDataLink& link,
                               Real& lo, Real& hi) {
  std::string from;
  std::string to;
  if (tn == kParametricKind) {
    const VariableRec* var = PlotSetupModelMainVariable(link.VarNo);
    if (!var) return;
    from = var->Units;
    to = var->AltUnits;
  } else {
    from = ColumnTitleUnits(&link);
    to = TrimShortStr(link.AltUnits, kNameCapacity);
  }
  if (TrimSpaces(from).empty() || TrimSpaces(to).empty()) return;
  // The pending error number is set aside so that the test below sees only what these two
  // conversions raise, and it is put back whether or not they worked.
  const std::int32_t held = ErrorNumber();
  ClearError();
  const Real a = ConvertUnitValue(from, to, lo);
  const Real b = ConvertUnitValue(from, to, hi);
  const bool failed = HasErrorOrWarning();
  SetErrorNumber(held);
  if (failed) return;
  lo = std::min(a, b);
  hi = std::max(a, b);
}

}  // namespace kyv

std::int32_t kyv::PlotSetupModel::MacroColumn(std::int32_t axis) const {
  if (!MacroRuns()) return -1;
  // For Parametric and Integral tables this is a variable number that must be looked up; for
  // Lookup and Arrays tables it is already a 1-based column.
  const std::int32_t entry = aPlotInfo.AxisVar[static_cast<std::size_t>(axis)];
  switch (TN) {
    case kParametricKind: {
      const auto& vars = G().ParametricColumnVars;
      const auto it = std::find(vars.begin(), vars.end(), entry);
      // A variable without a column falls back by axis: X to column 0, Y to column 1.
      if (it == vars.end()) return axis - 1;
      return static_cast<std::int32_t>(it - vars.begin());
    }
    case kLookupKind:
    case kArraysKind:
      return entry - 1;
    case kIntegralKind: {
      const MultipleTableRec* table = SourceTable(kIntegralKind, 0);
      if (!table) return -1;
      const auto& links = table->Links;
      for (std::size_t i = 0; i < links.size(); ++i) {
        if (links[i]->VarNo == entry) return static_cast<std::int32_t>(i);
      }
      // An unknown variable takes the last column. With no columns this gives -1, which the scan
      // turns into column 0 and rejects.
      return static_cast<std::int32_t>(links.size()) - 1;
    }
    default:
      return -1;
  }
}

// True means the column exists, even when it holds no value in the chosen runs, so its format can
// still be used. The range in `s` is only widened, which lets several Y columns share one axis.
bool kyv::PlotSetupModel::ScanColumnRange(const MultipleTableRec& table,
                                          std::int32_t n, bool convert,
                                          AxisScale& s) const {
  if (n < 1 || n > static_cast<std::int32_t>(table.Links.size())) {
    return false;
  }
  const TDataLink& link = *table.Links[static_cast<std::size_t>(n - 1)];
  const std::int32_t rows = std::min(
      table.NR, static_cast<std::int32_t>(link.Data.size()));
  const std::int32_t first = std::max(SpinFirst, 1);
  std::int32_t last = SpinLast;
  // A last run before the first or beyond the data means up to the last row: runs 3 to 50 of 10
  // rows scan 3 to 10. A first run beyond the data scans nothing.
  if (last < first || last > rows) last = rows;
  Real lo = kNoValue;
  Real hi = -kNoValue;
  for (std::int32_t r = first; r <= last; ++r) {
    const Real v = link.Data[static_cast<std::size_t>(r - 1)];
    if (v == kNoValue || std::isnan(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The range started inverted, so it is still inverted when each row was empty; `s` must then
  // stay untouched.
  if (lo > hi) return true;
  if (convert) ToAlternativeUnits(TN, link, lo, hi);
  s.MinV = std::min(s.MinV, lo);
  s.MaxV = std::max(s.MaxV, hi);
  return true;
}

void kyv::PlotSetupModel::FindAxisDataRange(std::int32_t axis,
                                            std::int32_t col,
                                            AxisScale& s) const {
  // Returning before the limits are reset is what keeps the caller's previous limits when there is
  // no table.
  if (TN < 0) return;
  s.MinV = kNoValue;
  s.MaxV = -kNoValue;
  const MultipleTableRec* table = SourceTable(TN, TableID);
  bool have_form = false;
  const auto scan = [&](std::int32_t n, bool convert) {
    // The scan stands before the `have_form` test so that later columns still widen the range,
    // while only the first existing one gives the format.
    if (!table || !ScanColumnRange(*table, n, convert, s) || have_form) return;
    s.form = ColumnForm(TN, *table->Links[static_cast<std::size_t>(n - 1)]);
    have_form = true;
  };
  bool convert = false;
  if (MacroRuns()) {
    // `col` counts from 0 and the scan from 1; the -1 for no column becomes 0 and is rejected.
    scan(col + 1, false);
  } else if (axis == 1) {
    const std::int32_t n = EntryColumn(ChosenX, convert);
    scan(n, convert);
  } else {
    for (const std::int32_t code : ChosenY) {
      const std::int32_t n = EntryColumn(code, convert);
      scan(n, convert);
    }
  }
  if (s.form.Style == DecStyle::Auto) {
    s.form = ChooseAutoDecForm(kProposalSigDigits, s.MaxV);
  }
}

void kyv::PlotSetupModel::ScaleMinMax(std::int32_t axis, std::int32_t col,
                                      AxisScale& s) const {
  FindAxisDataRange(axis, col, s);
  ScaleXYRange(axis == 1 ? XAxis.Log : YAxis.Log, s);
}

void kyv::PlotSetupModel::ShowExistingScale(std::int32_t axis,
                                            std::int32_t side) {
  const ExistingScales& e = axis == 1 ? XScales : YScales;
  SetupAxisControls& c = Controls(axis);
  const auto k = static_cast<std::size_t>(side);
  const DecForm& form = e.ScaleForm[k];
  if (axis == 2 && isPolarPlot) {
    c.MinV.Text = std::string(kPolarAngleMin);
    tMinV[2] = 0.0L;
  } else {
    c.MinV.Text = FormatValue(form, e.ScaleMin[k]);
  }
  c.MinV.Enabled = false;
  c.MaxV = {FormatValue(form, e.ScaleMax[k]), false};
  c.Interval = {FormatValue(form, e.ScaleInt[k]), false};
  c.StyleBoxEnabled = false;
  c.DigitBoxEnabled = false;
  c.Log = e.LogLinear[1];
  c.LogLinearEnabled = false;
}

void kyv::PlotSetupModel::ShowProposal(std::int32_t axis, const AxisScale& s) {
  SetupAxisControls& c = Controls(axis);
  const auto a = static_cast<std::size_t>(axis);
  DecForm form = s.form;
  form.Digits = s.Digits;
  // The letter in the style box overrides the column's own style, while the digits come from the
  // scaled proposal.
  if (c.StyleBox == kAutoStyleLetter) {
    c.DigitBoxEnabled = false;
    form.Style = DecStyle::Auto;
  } else {
    c.DigitBoxEnabled = true;
    c.DigitBox = std::to_string(s.Digits);
    if (c.StyleBox == kFixedStyleLetter) form.Style = DecStyle::FixedDecimal;
    if (c.StyleBox == kFloatStyleLetter) form.Style = DecStyle::FloatDecimal;
  }
  if (axis == 2 && isPolarPlot) {
    c.MinV.Text = std::string(kPolarAngleMin);
    tMinV[2] = 0.0L;
  } else {
    c.MinV.Text = FormatValue(form, tMinV[a]);
  }
  c.MaxV.Text = FormatValue(form, tMaxV[a]);
  MajorTicksMacro = s.MajorTicks;
  // The polar minimum was set to 0 above, so this interval spans what is shown: 0 to 10 with 5
  // major ticks gives 2.
  tIntervalV[a] = (tMaxV[a] - tMinV[a]) / static_cast<Real>(s.MajorTicks);
  c.Interval.Text = FormatValue(form, tIntervalV[a]);
}

void kyv::PlotSetupModel::MinMax(std::int32_t axis) {
  const std::int32_t col = MacroColumn(axis);
  SetupAxisControls& c = Controls(axis);
  const std::int32_t side = c.ScaleBoxIndex + 1;
  const bool has_second = axis == 1 ? HasX2Scale : HasY2Scale;
  if ((IsOverlay && side == 1) || has_second) {
    ShowExistingScale(axis, side);
    return;
  }
  const auto a = static_cast<std::size_t>(axis);
  AxisScale s;
  // The previous limits go in because the scan leaves them alone when there is no table kind.
  s.MinV = tMinV[a];
  s.MaxV = tMaxV[a];
  ScaleMinMax(axis, col, s);
  tMinV[a] = s.MinV;
  tMaxV[a] = s.MaxV;
  // The angle axis shows a fixed full turn, though tMinV and tMaxV already hold the scanned range.
  if (axis == 1 && isPolarPlot) {
    c.MinV.Text = std::string(kPolarAngleMin);
    c.MaxV.Text = std::string(c.Log ? kPolarRadiansMax : kPolarDegreesMax);
    return;
  }
  if (tMinV[a] == kNoValue) {
    c.MinV.Text = GetMessageText(kMsgNoData);
    c.MaxV.Text.clear();
    c.Interval.Text.clear();
    return;
  }
  ShowProposal(axis, s);
}
