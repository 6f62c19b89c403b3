// ColumnFormat.cpp - the table column format dialog's engine side.
// Standard deviation in two passes (mean first, then the squared
// deviations), as the one-pass sum of squares loses the digits of values
// far from zero: Chan, Golub & LeVeque, "Algorithms for computing the
// sample variance", The American Statistician 37 (1983) 242-247.
#include "tables/ColumnFormat.h"

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"
#include "units/UnitExpression.h"

#include <algorithm>
#include <cmath>

namespace kyv {

// A value counts when |x / kNoValue| stays below this: it is not the
// no-value sentinel.
static constexpr Real kCountedFraction = 0.9999L;
// A single byte rather than a UTF-8 sequence, so a sum text that carries an uncertainty has to be
// read in that code page.
static constexpr char kPlusMinus[] = "\xB1";  // Windows-1252

// The absolute value excludes large magnitudes of either sign, and a NaN fails the comparison, so
// it is left out as well.
static bool Counts(Real x) {
  return std::fabs(x / kNoValue) < kCountedFraction;
}

// The range check must come before the index into TableForms(). Null means either a kind outside
// the range or one that has no form, and callers treat both alike.
static const TableFormRec* WindowOf(std::int32_t tn) {
  if (tn < kParametricKind || tn > kIntegralKind) return nullptr;
  return TableForms()[static_cast<std::size_t>(tn)].get();
}

}  // namespace kyv

// A selection of one column has Left equal to Right and gives false; columns 2 to 4 give true.
bool kyv::ManyColumnsSelected(const ColumnFormatFields& f) {
  return f.SelRect.Left < f.SelRect.Right;
}

std::string kyv::ColumnFormatCaption(const ColumnFormatFields& f) {
  if (ManyColumnsSelected(f))
    return "Format Columns " + std::to_string(f.SelRect.Left) + " to " +
           std::to_string(f.SelRect.Right);
  return "Format " + TableKindName(f.TN) + " Column " +
         std::to_string(f.ColNo);
}

kyv::ColumnFormatLayout kyv::ColumnFormatLayoutOf(const ColumnFormatFields& f) {
  ColumnFormatLayout l;
  const bool many = ManyColumnsSelected(f);
  l.HeaderAndPosition = !many;
  l.TitleEditable = f.TN == kLookupKind;
  l.DeleteShown = !many && (f.TN == kParametricKind || f.TN == kLookupKind);
  // Outside the Lookup table the string style is offered only when the column already has it,
  // matching the refusal in ChooseColumnStyle.
  l.OffersString =
      f.TN == kLookupKind ||
      ((f.TN == kParametricKind || f.TN == kArraysKind) &&
       f.Form.Style == DecStyle::StrVar);
  const Globals& g = G();
  const TableFormRec* window = WindowOf(f.TN);
  const bool complex_mode = g.MainBlock != nullptr && g.MainBlock->doComplex;
  l.AltUnitsShown =
      !complex_mode && !(window != nullptr && window->ShowUncertainty);
  const MultipleTableRec* table =
      window != nullptr ? CurrentTableOf(*window) : nullptr;
  // Never below the column's own number or 1: with NC 5 and ColNo 7 it is 7, and without a table
  // and with ColNo 0 it is 1.
  l.MaxPosition = std::max({table != nullptr ? table->NC : 0, f.ColNo, 1});
  return l;
}

bool kyv::StyleUsesDigits(DecStyle style) {
  switch (style) {
    case DecStyle::FloatDecimal:
    case DecStyle::FixedDecimal:
    case DecStyle::EngDecimal:
    case DecStyle::TimeForm:
    case DecStyle::SigFigs:
      return true;
    case DecStyle::Auto:
    case DecStyle::StrVar:
    case DecStyle::NoShow:
      return false;
  }
  // Reached only by a value outside the enumerators; without a default case, a compiler can warn
  // when a new style is not handled above.
  return false;
}

bool kyv::StyleBoxEnabled(std::int32_t tn, DecStyle style) {
  return style != DecStyle::StrVar || tn == kLookupKind;
}

std::vector<std::string> kyv::ColumnDigitItems(DecStyle style) {
  if (style == DecStyle::TimeForm) return {"M", "S"};
  std::vector<std::string> items;
  for (char d = '0'; d <= '9'; ++d) items.emplace_back(1, d);
  return items;
}

// Only the time style writes the clamped digits back: Digits 5 becomes 2 and returns index 1. For
// other styles just the result is limited, so Digits 12 returns 9 and stays 12.
std::int32_t kyv::ColumnDigitIndex(DecForm& form) {
  if (form.Style == DecStyle::TimeForm) {
    form.Digits = std::clamp(form.Digits, 1, 2);
    return form.Digits - 1;
  }
  return std::clamp(form.Digits, 0, 9);
}

// Inverse of ColumnDigitIndex for the lists of ColumnDigitItems; the index is not checked, so it
// must be a valid list position.
std::int32_t kyv::ColumnDigitsOfItem(DecStyle style, std::int32_t index) {
  return style == DecStyle::TimeForm ? index + 1 : index;
}

bool kyv::ChooseColumnStyle(DecForm& form, DecStyle chosen, std::int32_t tn) {
  // A refused string style leaves the form untouched, and the answer then describes the style
  // still in force.
  if (chosen == DecStyle::StrVar && tn != kLookupKind)
    return StyleUsesDigits(form.Style);
  form.Style = chosen;
  // The time list has just two entries, so digits left from another style could lie outside it;
  // choosing the time style again also resets to the first.
  if (chosen == DecStyle::TimeForm) form.Digits = 1;
  return StyleUsesDigits(chosen);
}

std::string kyv::ColumnExampleCaption(const DecForm& form, Real v) {
  if (form.Style == DecStyle::StrVar) return "Format";
  const Real example = v == kNoValue ? kExampleValue : v;
  return "Format: " + FormatValue(form, example);
}

kyv::ColumnStatistics kyv::ColumnStatisticsOf(const TDataLink& link,
                                              std::int32_t rows,
                                              bool with_uncertainty) {
  ColumnStatistics s;
  // Negative rows become 0 before the cast, which would otherwise turn them into a huge count; the
  // minimum keeps the loops inside Data and within the table's rows.
  const std::size_t n_rows = std::min(
      static_cast<std::size_t>(std::max(rows, 0)), link.Data.size());
  const bool uncertain = with_uncertainty && link.UncertaintyPos >= 0 &&
                         !link.UncertData.empty();
  Real squares = 0.0L;  // sum of squared uncertainties
  for (std::size_t r = 0; r < n_rows; ++r) {
    const Real x = link.Data[r];
    if (!Counts(x)) continue;
    s.Minimum = s.Count == 0 ? x : std::min(s.Minimum, x);
    s.Maximum = s.Count == 0 ? x : std::max(s.Maximum, x);
    s.Sum += x;
    ++s.Count;
    // The value is already counted here, so a row lacking an uncertainty still enters the sum and
    // adds nothing to the squares.
    if (!uncertain || r >= link.UncertData.size()) continue;
    const Real u = link.UncertData[r];
    if (u != kNoValue) squares += u * u;
  }
  // Uncertainties combine as a root sum of squares: 3 and 4 give 5.
  s.Uncertainty = std::sqrt(squares);
  if (s.Count == 0) return s;
  s.Average = s.Sum / s.Count;
  // One value has no sample deviation, and the divisor Count - 1 below would be zero. For 2, 4 and
  // 6 the average is 4, the squared deviations sum to 8, and the result is 2.
  if (s.Count < 2) return s;
  Real deviations = 0.0L;  // sum (x - average)^2
  for (std::size_t r = 0; r < n_rows; ++r) {
    const Real x = link.Data[r];
    if (!Counts(x)) continue;
    deviations += (x - s.Average) * (x - s.Average);
  }
  s.StdDev = std::sqrt(deviations / (s.Count - 1));
  return s;
}

kyv::ColumnStatisticsTexts kyv::ColumnStatisticsTextsOf(std::int32_t tn,
                                                        std::int32_t col_no,
                                                        const DecForm& form) {
  ColumnStatisticsTexts t;
  const TableFormRec* window = WindowOf(tn);
  if (window == nullptr) return t;
  const MultipleTableRec* table = CurrentTableOf(*window);
  const TDataLink* link = theDataLink(*window, col_no);
  // Texts stay empty for a missing column or one holding strings, whose cells have no meaningful
  // statistics.
  if (table == nullptr || link == nullptr || StrVarType(*window, col_no))
    return t;
  if (form.Style == DecStyle::StrVar) return t;
  // Time columns show their statistics as plain numbers with three decimals.
  const DecForm shown = form.Style == DecStyle::TimeForm
                            ? DecForm{DecStyle::FixedDecimal, 3}
                            : form;
  const ColumnStatistics s =
      ColumnStatisticsOf(*link, table->NR, window->ShowUncertainty);
  if (s.Count == 0) return t;
  t.Sum = FormatValue(shown, s.Sum);
  if (s.Uncertainty > 0.0L)
    t.Sum += std::string(" ") + kPlusMinus + " " +
             FormatValue(shown, s.Uncertainty);
  t.Average = FormatValue(shown, s.Average);
  // With a single value just the sum and average are filled in.
  if (s.Count < 2) return t;
  t.StdDev = FormatValue(shown, s.StdDev);
  t.Minimum = FormatValue(shown, s.Minimum);
  t.Maximum = FormatValue(shown, s.Maximum);
  return t;
}

// Whether a value in `units` converts to `alt_units`; no error is left.
static bool UnitsConvert(const std::string& units,
                         const std::string& alt_units) {
  // HasError() is the sole sign of failure read here, so an earlier error must be cleared first or
  // it would count as a failed conversion; that earlier error is lost.
  kyv::ClearError();
  kyv::Real factor = 1.0L;
  std::string factor_text;
  kyv::GetUnitConversionFactor(units, alt_units, factor, factor_text);
  if (!kyv::HasError()) return true;
  kyv::ClearError();
  return false;
}

kyv::ColumnFormatOutcome kyv::ApplyColumnFormat(ColumnFormatFields& f,
                                                const ColumnFormatChoices& c) {
  const std::string alt(TrimBlanksAndControls(c.AltUnits));
  // Checked before anything is written, so a refusal leaves every field of f as it was. Empty
  // alternate units skip the check and switch their display off below.
  if (!alt.empty() && !UnitsConvert(c.Units, alt)) {
    BeepThrottled();
    return ColumnFormatOutcome::UnitsRefused;
  }
  f.UnitStr = c.Units;
  f.AltUnitStr = alt;
  f.ShowAltUnits = !alt.empty() && c.ShowAltUnits;
  f.Form = c.Form;
  if (f.TN == kLookupKind) f.TitleStr = std::string(TrimBlanksAndControls(c.Title));
  // From here ColNo is the chosen position; a caller that has to move the column must have kept
  // its former number.
  f.ColNo = c.Position;
  f.BackColorIndex = c.BackColorIndex;
  MarkChanged(StatusReason::TablesEdited);
  f.ColWidth = c.Width;
  // Tests the ShowAltUnits just stored, so it must follow that assignment; a narrow column is
  // widened only when alternate units will really be shown.
  if (f.ColWidth <= kNarrowAltUnitsWidth && f.ShowAltUnits)
    f.ColWidth = kAltUnitsWidth;
  return ColumnFormatOutcome::Applied;
}
