// LinearRegression.h - the Linear Regression dialog without its widgets:
// the tables and columns it offers, the terms of the equation form
// (powers of each independent column, cross products, a constant), the
// least-squares fit through the normal equations solved by Gauss-Jordan
// elimination with full pivoting, its statistics and their texts, and the
// equation picture laid out as term boxes over a measuring interface.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/VariableRec.h"
#include "platform/Real.h"

namespace kyv {

struct MultipleTableRec;
struct TDataLink;

inline constexpr int kRegressionHelpContext = 175;
inline constexpr std::int32_t kMaxRegressionTerm = 101;  // NCoef's clamp
inline constexpr std::int32_t kRegressionCoefLimit = 100;  // message 419
inline constexpr std::int32_t kMaxIndependentVars = 9;
inline constexpr std::int32_t kMaxPolyOrder = 6;
inline constexpr std::int32_t kDefaultPolyOrder = 2;
// Cross terms are refused from this order on with this many variables.
inline constexpr std::int32_t kCrossTermOrder = 3;
inline constexpr std::int32_t kCrossTermVars = 6;
inline constexpr std::int32_t kMinFitRows = 3;
inline constexpr std::int32_t kSpinRowLimit = 99999;
// TableNo of the regression plot's two lines.
inline constexpr std::int32_t kRegressionDataLine = -477;
inline constexpr std::int32_t kCorrelationLine = -478;

using CoefArray = std::array<Real, kMaxRegressionTerm + 1>;

// Widths of the picture's text [px]: Arial at size 10 and its size 8 for
// coefficient digits and exponents. The desktop answers from its fonts.
class EquationMetrics {
 public:
  virtual ~EquationMetrics() = default;
  virtual int TextWidth(std::string_view text, int point_size) const = 0;
};

// One piece of the equation picture.
struct EquationPiece {
  std::string Text;  // 1252; "*" is already the middle dot
  int X = 0;         // [px] left
  int Y = 0;         // [px] top
  int Size = 10;     // [pt]
};

// What the Fit button did.
enum class FitOutcome : std::uint8_t {
  Copied,         // after a fit: the equation went to the clipboard
  TooManyTerms,   // message 419 is set
  BadFirstRow,    // the first-row box is refused (focus, sound)
  BadLastRow,     // the last-row box is refused
  Failed,         // the fit failed; its message is set
  Fitted,
};

class LinearRegression {
 public:
  LinearRegression();

  // --- state of the dialog (established names) ---
  std::int32_t TN = 0;  // table kind 1..4 of the chosen table
  std::int32_t PolyOrder = kDefaultPolyOrder;
  std::string Buffer;  // the equation text
  bool doCrossTerms = false;
  bool didFit = false;
  std::int32_t DepVar = -1;  // 0-based list position; -1 none
  std::int32_t NIndVar = 0;
  std::array<std::int32_t, kMaxIndependentVars + 1> IndepVar{};  // 1..9
  // Power of independent variable i (1..9) in term t; row 0 is all 0.
  std::array<std::array<std::int32_t, kMaxIndependentVars + 1>,
             kMaxRegressionTerm + 1>
      IVPower{};
  std::array<TRect, kMaxRegressionTerm + 1> TermRect{};  // picture boxes
  std::int32_t SelectedTerm = -1;
  std::array<std::int32_t, 5> TableIDBoxIndex{};  // tab chosen per kind
  std::int32_t Offset = 0;     // table row = Offset + row number
  std::int32_t LastPlot = -1;  // plot tab of the last regression plot
  std::int32_t FirstPt = 1;
  std::int32_t LastPt = 1;
  std::int32_t NCoef = 0;  // index of the last term
  std::array<bool, kMaxRegressionTerm + 1> Exclude{};
  CoefArray A{};         // coefficients, 0 for excluded terms
  CoefArray StdError{};  // kNoValue: excluded or not computable
  Real Bias = 0.0L;      // mean residual
  Real RMS = 0.0L;       // residual standard deviation sqrt(SSres/(n-p))
  Real R2 = 0.0L;        // coefficient of determination [%]

  // --- tables ---
  // Activation: the kinds that have a window (in kind order), the one of
  // the active table window `active_kind` (or the first) chosen, its
  // current tab chosen. False when no table exists.
  bool FormActivate(std::int32_t active_kind);
  const std::vector<std::int32_t>& TableKinds() const { return kinds_; }
  // Captions of WhichTableBox's items.
  std::vector<std::string> TableCaptions() const;
  // Tab captions of the chosen kind; empty when the tab box hides.
  std::vector<std::string> TabCaptions() const;
  bool TabBoxVisible() const;
  void WhichTableBoxChange(std::int32_t kind);
  // Makes tab `tab` (0-based) of the kind current.
  void TableIDBoxChange(std::int32_t tab);

  // The columns offered in both lists, in column order.
  const std::vector<std::string>& Names() const { return names_; }
  // Limits of the row boxes (array indices for the Arrays table).
  std::int32_t RowMin() const { return row_min_; }
  std::int32_t RowMax() const { return row_max_; }

  // --- equation form ---
  // The list choices: dependent position (-1 none) and the selected
  // independent positions in list order.
  void SetVariables(std::int32_t dep, const std::vector<std::int32_t>& indep);
  // "Include cross-terms" may be checked at `order` with `selected`
  // independent variables.
  static bool CrossTermsAllowed(std::int32_t order, std::int32_t selected);
  // Fit is possible: a dependent and at least one independent variable,
  // none of them the same.
  bool CanFit() const;
  // Builds the terms and Buffer; with `use_coef` the fitted values stand
  // for the coefficient names and excluded terms are left out.
  void MakeEqn(bool use_coef);

  // --- the picture ---
  // Lays Buffer out for a box `client_width` wide; sets TermRect (all -1
  // after a fit). The pieces in drawing order.
  std::vector<EquationPiece> DrawEqn(const EquationMetrics& metrics,
                                     int client_width);
  int PictureHeight() const { return picture_height_; }
  // A press at (x, y) before a fit selects, unselects or changes the
  // framed term.
  void ImageMouseDown(int x, int y);
  // "Exclude", "Include" or "Plot"; and whether the button is enabled.
  std::string ExcludeCaption() const;
  bool ExcludeEnabled() const;
  // Before a fit: toggles the selected term's exclusion and unselects.
  void ExcludeBtnClick();

  // --- the fit ---
  // The Fit/Copy button with the row boxes' values.
  FitOutcome OKBtnClick(std::int32_t first, std::int32_t last);
  // The fit of rows FirstPt..LastPt; false with the error set.
  bool DoFit();
  // Value of the dependent variable (0) or of independent variable
  // `indicator` in row k; -999 with error 429 for an empty cell.
  Real Value(std::int32_t indicator, std::int32_t k);
  Real TermValue(std::int32_t term, std::int32_t k);
  Real YPredicted(std::int32_t k);

  // --- texts ---
  // The dependent column's name and its units text (at most 30).
  std::string DependentName() const;
  std::string DependentUnitsText() const;
  // The statistics dialog: "No. points = 5", "rms = ...", "bias = ...",
  // "R^2 = 60.00%", and the grid (row 0 headings; column 0 "    a0" ...).
  std::string NoPtsText() const;
  std::string RmsText() const;
  std::string BiasText() const;
  std::string R2Text() const;
  std::vector<std::array<std::string, 3>> StatsGrid() const;

 private:
  void SetLists();
  void SetRows();
  void ResetForm();
  MultipleTableRec* Table() const;
  const TDataLink* ColumnOf(std::int32_t indicator) const;
  std::string CoefficientText(std::int32_t i, bool use_coef) const;
  void AddTerm(bool use_coef, const std::string& text);
  bool PrepareColumns();
  bool BuildNormalEquations(const std::vector<std::int32_t>& terms,
                            std::vector<Real>& mx, std::vector<Real>& b);
  void ComputeFitStatistics(const std::vector<std::int32_t>& terms);

  std::vector<std::int32_t> kinds_;
  std::vector<std::string> names_;
  std::vector<std::int32_t> selected_;  // independent positions chosen
  std::vector<const TDataLink*> columns_;  // 0 dependent, 1..NIndVar
  std::int32_t row_min_ = 1;
  std::int32_t row_max_ = 1;
  int picture_height_ = 0;
};

// A block of the statistics grid as text: cells of a row joined by tabs,
// rows by CR LF, no line end after the last.
std::string StatsGridBlock(const std::vector<std::array<std::string, 3>>& grid,
                           std::int32_t left, std::int32_t top,
                           std::int32_t right, std::int32_t bottom);

}  // namespace kyv
