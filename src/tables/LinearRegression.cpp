// LinearRegression.cpp - the Linear Regression dialog without its widgets.
// Least squares through the normal equations X'X a = X'y, solved by
// Gauss-Jordan elimination with full pivoting (Press et al., Numerical
// Recipes, 2nd ed., sec. 2.1), all in 80-bit Real. The statistics follow
// the NIST StRD definitions: s = sqrt(SSres / (n - p)), se_k =
// s sqrt((X'X)^-1_kk), R^2 = 1 - SSres / SStot (SStot about the mean with
// a constant, about 0 without).
#include "tables/LinearRegression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/errors/Messages.h"
#include "core/math/DenseSolve.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

// Fits one table column as a polynomial in other columns, with optional cross terms, and reports
// coefficients, standard errors and the quality of the fit. Choosing a table or tab resets the
// column names, row range and variables. MakeEqn turns the chosen variables into numbered terms,
// and the powers it stores in IVPower are what the fit reads. OKBtnClick runs DoFit, which sums
// the normal equations over the rows, solves them and fills A and StdError, and then has the
// equation rewritten with numbers. Failures travel through the global error state, so code that
// reads cells tests HasError afterwards.
constexpr Real kCellMissing = -999.0L;
constexpr std::int32_t kMaxNameChars = 30;
// Residuals within rounding of the data: |r| <= 64 eps |y| on the whole.
constexpr Real kRoundingResidual = 64 * std::numeric_limits<Real>::epsilon();

// Picture metrics [px] of the dialog's equation picture.
constexpr int kPicLeft = 5;
constexpr int kPicTop = 5;
constexpr int kLineStep = 20;
constexpr int kWrapLeft = 25;
constexpr int kSignGap = 3;
// A term's click box runs from 2 px above its line to 18 px below, 20 in all. That equals
// kLineStep, so boxes on neighbouring lines meet at an edge without overlapping.
constexpr int kBoxAbove = 2;
constexpr int kBoxBelow = 18;
constexpr int kSubscriptDrop = 5;
constexpr int kSuperscriptRise = 4;
constexpr int kBigSize = 10;
constexpr int kSmallSize = 8;

}  // namespace

// One digit stands before the decimal point, so 5 significant digits ask for 4 decimals.
static std::string ExponentText(Real v, std::int32_t significant) {
  return FormatValue({DecStyle::FloatDecimal, significant - 1}, v);
}

static std::string CutTo(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

static const VariableRec* MainVariable(std::int32_t var_no) {
  const BlockRec* main = G().MainBlock;
  if (main == nullptr) return nullptr;
  return VariableAt(*main, var_no);
}

LinearRegression::LinearRegression() {
  // No standard errors exist before a fit; StatsGrid shows this value as asterisks.
  StdError.fill(kNoValue);
}

MultipleTableRec* LinearRegression::Table() const {
  if (TN < 1 || TN > kIntegralKind) return nullptr;
  const TableFormRec* form = TableForms()[TN].get();
  return form == nullptr ? nullptr : CurrentTableOf(*form);
}

// Only kinds with both a window and at least one table are offered, which is why the form of TN
// can be dereferenced below. When active_kind is not among them, the first one offered is taken.
bool LinearRegression::FormActivate(std::int32_t active_kind) {
  Globals& g = G();
  kinds_.clear();
  for (std::int32_t k = kParametricKind; k <= kIntegralKind; ++k)
    if (TableForms()[k] != nullptr && !g.TableLists[k].empty())
      kinds_.push_back(k);
  TableIDBoxIndex.fill(0);
  if (kinds_.empty()) return false;
  TN = std::find(kinds_.begin(), kinds_.end(), active_kind) != kinds_.end()
           ? active_kind
           : kinds_.front();
  const TableFormRec& form = *TableForms()[TN];
  // MultipleTableID counts from 1 and the tab box from 0; the lower bound covers an ID of 0.
  TableIDBoxIndex[TN] =
      TN == kIntegralKind ? 0 : std::max(form.MultipleTableID() - 1, 0);
  if (TabBoxVisible())
    TableIDBoxChange(TableIDBoxIndex[TN]);
  else
    ResetForm();
  // ResetForm has cleared the choice, so the first column is made the dependent variable only now.
  if (!names_.empty()) SetVariables(0, {});
  return true;
}

std::vector<std::string> LinearRegression::TableCaptions() const {
  std::vector<std::string> captions;
  for (std::int32_t k : kinds_) captions.push_back(TableKindName(k));
  return captions;
}

// Kinds up to kLookupKind show the box even for a single table; the others need at least two.
bool LinearRegression::TabBoxVisible() const {
  if (TN < 1 || TN > kIntegralKind) return false;
  const std::size_t tabs = G().TableLists[TN].size();
  return TN <= kLookupKind || tabs >= 2;
}

std::vector<std::string> LinearRegression::TabCaptions() const {
  std::vector<std::string> captions;
  if (!TabBoxVisible()) return captions;
  for (const auto& t : G().TableLists[TN]) captions.push_back(t->Name);
  return captions;
}

// TableIDBoxIndex keeps a tab for each kind, so coming back to a kind returns to the tab last
// chosen there.
void LinearRegression::WhichTableBoxChange(std::int32_t kind) {
  if (std::find(kinds_.begin(), kinds_.end(), kind) == kinds_.end()) return;
  TN = kind;
  if (TabBoxVisible()) {
    TableIDBoxChange(TableIDBoxIndex[TN]);
    return;
  }
  ResetForm();
}

// The table window itself is switched too, because Table() reads whichever table is current in
// that window. An index outside the list falls back to the first tab.
void LinearRegression::TableIDBoxChange(std::int32_t tab) {
  TableFormRec* form = TableForms()[TN].get();
  if (form == nullptr) return;
  const auto tabs = static_cast<std::int32_t>(G().TableLists[TN].size());
  if (tab < 0 || tab >= tabs) tab = 0;
  TableIDBoxIndex[TN] = tab;
  SwitchTableTab(*form, tab);
  ResetForm();
}

// MakeEqn comes last, as it reads the names, the dependent variable and the selection set before
// it. With nothing chosen the equation is "=a0".
void LinearRegression::ResetForm() {
  SetLists();
  SetRows();
  selected_.clear();
  DepVar = -1;
  Exclude.fill(false);
  MakeEqn(/*use_coef=*/false);
}

// PrepareColumns turns position p in this list into column p + 1, so the names must stand in
// column order.
void LinearRegression::SetLists() {
  names_.clear();
  const MultipleTableRec* table = Table();
  if (table == nullptr) return;
  const Globals& g = G();
  if (TN == kParametricKind) {
    for (std::int32_t c = 1; c <= g.TableNC[TN]; ++c) {
      const auto i = static_cast<std::size_t>(c - 1);
      const VariableRec* var = i < g.ParametricColumnVars.size()
                                   ? MainVariable(g.ParametricColumnVars[i])
                                   : nullptr;
      const TDataLink* link = FindLink(const_cast<MultipleTableRec*>(table), c);
      if (var != nullptr)
        names_.push_back(var->Name);
      else if (link != nullptr)
        names_.push_back(TitleNamePart(link->Title));
    }
    return;
  }
  for (const auto& link : table->Links) {
    const VariableRec* var =
        TN == kIntegralKind ? MainVariable(link->VarNo) : nullptr;
    names_.push_back(var != nullptr ? var->Name : TitleNamePart(link->Title));
  }
}

// The user's row k is table row Offset + k. An Arrays table with first index 0 and 5 rows gets the
// range 0 to 4 and Offset 1, so row 0 reads table row 1.
void LinearRegression::SetRows() {
  const Globals& g = G();
  const std::int32_t nr = std::max(g.TableNR[TN], 0);
  Offset = 0;
  row_min_ = 1;
  row_max_ = nr;
  FirstPt = 1;
  LastPt = nr;
  const TableFormRec* form = TableForms()[TN].get();
  if (form == nullptr) return;
  if (TN == kArraysKind) {
    const std::int32_t m = form->ArraysFirstIndex;
    row_min_ = m;
    row_max_ = nr + m - 1;
    Offset = 1 - m;
    FirstPt = row_min_;
    LastPt = row_max_;
    return;
  }
  if (TN != kParametricKind) return;
  // The Solve Table run range, where it lies in the table.
  if (form->FirstTableRun >= 1 && form->FirstTableRun <= nr)
    FirstPt = form->FirstTableRun;
  // Compared with the FirstPt just set, so a last run that lies before the first is ignored.
  if (form->LastTableRun >= FirstPt && form->LastTableRun <= nr)
    LastPt = form->LastTableRun;
}

// Only stores the choice. The text, the term count and the powers stay as they were until MakeEqn
// runs.
void LinearRegression::SetVariables(std::int32_t dep,
                                    const std::vector<std::int32_t>& indep) {
  DepVar = dep;
  selected_ = indep;
}

// Cross terms are ruled out only when both limits are reached. Their number grows with the square
// of order - 1 and with the pairs of variables: 4 variables at order 3 give 6 pairs times 4 power
// combinations, or 24 terms.
bool LinearRegression::CrossTermsAllowed(std::int32_t order,
                                         std::int32_t selected) {
  return order < kCrossTermOrder || selected < kCrossTermVars;
}

bool LinearRegression::CanFit() const {
  if (DepVar < 0 || selected_.empty()) return false;
  return std::find(selected_.begin(), selected_.end(), DepVar) ==
         selected_.end();
}

std::string LinearRegression::CoefficientText(std::int32_t i,
                                              bool use_coef) const {
  std::string text;
  if (use_coef) {
    text = FormatValue({DecStyle::FloatDecimal, 8},
                       A[static_cast<std::size_t>(i)]);
  } else {
    text.push_back('a');
    text += std::to_string(i);
  }
  // A negative number brings its own sign and other coefficients get a "+", so terms can be
  // appended without a separator. Coefficient 0 follows the "=" and gets none.
  if (i > 0 && (text.empty() || text[0] != '-'))
    text.insert(text.begin(), '+');
  return text;
}

// Works on term NCoef, so next_term must run first. Excluded terms are left out only of the fitted
// equation; before the fit they stay in the text, where they can be clicked and included again.
void LinearRegression::AddTerm(bool use_coef, const std::string& text) {
  if (use_coef && Exclude[static_cast<std::size_t>(NCoef)]) return;
  Buffer += CoefficientText(NCoef, use_coef) + "*" + text;
}

static std::string PowerText(const std::string& name, std::int32_t power) {
  return power > 1 ? name + "^" + std::to_string(power) : name;
}

// Term 0 is the constant, then come the powers of each variable, then the cross terms. For x and y
// at order 2, terms 1 to 5 are x, x^2, y, y^2 and x*y. The numbering has to be the same with and
// without coefficients, because A and Exclude are indexed by it.
void LinearRegression::MakeEqn(bool use_coef) {
  SelectedTerm = -1;
  if (!use_coef) {
    didFit = false;
    // Value judges the cached columns by their number alone, so another choice of equally many
    // variables would otherwise read the old ones.
    columns_.clear();
  }
  if (!CrossTermsAllowed(PolyOrder, static_cast<std::int32_t>(selected_.size())))
    doCrossTerms = false;
  NIndVar = 0;
  IndepVar.fill(0);
  for (std::int32_t pos : selected_) {
    if (NIndVar == kMaxIndependentVars) break;
    // Filled from slot 1; in the column cache, slot 0 belongs to the dependent variable.
    IndepVar[static_cast<std::size_t>(++NIndVar)] = pos;
  }
  auto name = [this](std::int32_t p) {
    const auto pos = static_cast<std::size_t>(IndepVar[static_cast<std::size_t>(p)]);
    return pos < names_.size() ? names_[pos] : std::string();
  };
  const std::string dep =
      DepVar >= 0 && static_cast<std::size_t>(DepVar) < names_.size()
          ? names_[static_cast<std::size_t>(DepVar)]
          : std::string();
  // An excluded constant is still written after a fit, with the coefficient 0 that DoFit leaves
  // it.
  Buffer = dep + "=" + CoefficientText(0, use_coef);
  NCoef = 0;
  IVPower[0].fill(0);
  auto next_term = [this] {
    // Terms beyond the limit overwrite the last slot, which keeps the index in range; OKBtnClick
    // refuses to fit once NCoef has reached the limit.
    NCoef = std::min(NCoef + 1, kMaxRegressionTerm);
    IVPower[static_cast<std::size_t>(NCoef)].fill(0);
    return &IVPower[static_cast<std::size_t>(NCoef)];
  };
  for (std::int32_t p = 1; p <= NIndVar; ++p)
    for (std::int32_t i = 1; i <= PolyOrder; ++i) {
      (*next_term())[static_cast<std::size_t>(p)] = i;
      AddTerm(use_coef, PowerText(name(p), i));
    }
  if (doCrossTerms)
    for (std::int32_t p = 1; p <= NIndVar; ++p)
      for (std::int32_t i = 1; i <= PolyOrder - 1; ++i)
        for (std::int32_t q = p + 1; q <= NIndVar; ++q)
          for (std::int32_t j = 1; j <= PolyOrder - 1; ++j) {
            auto* powers = next_term();
            (*powers)[static_cast<std::size_t>(p)] = i;
            (*powers)[static_cast<std::size_t>(q)] = j;
            AddTerm(use_coef, PowerText(name(p), i) + "*" + PowerText(name(q), j));
          }
  // The flags go by term number, so they lose their meaning when the terms are built anew. The
  // rewrite after a fit keeps them.
  if (!use_coef) Exclude.fill(false);
}

// --- the picture ---

static bool IsTermSign(const std::string& s, std::size_t i) {
  const char c = s[i];
  if (c == '=') return true;
  if (c != '+' && c != '-') return false;
  // The sign of an exponent starts no term: in "2.5E-01" the "-" follows a digit and an E. After a
  // name such as "Re" the letter before the e is no digit, so the sign does start a term.
  if (i >= 2 && (s[i - 1] == 'E' || s[i - 1] == 'e')) {
    const char d = s[i - 2];
    if ((d >= '0' && d <= '9') || d == '.' || d == ',') return false;
  }
  return true;
}

// Walks through Buffer, returning placed text pieces and recording in TermRect the boxes that
// ImageMouseDown tests. The "=" opens term 0 and each later sign the next term, so the dependent
// name in front has no box.
std::vector<EquationPiece> LinearRegression::DrawEqn(
    const EquationMetrics& metrics, int client_width) {
  std::vector<EquationPiece> pieces;
  const std::string& s = Buffer;
  const int h_width = metrics.TextWidth("h", kBigSize);
  int x = kPicLeft;
  int y = kPicTop;
  std::int32_t term = -1;
  auto close_term = [&] {
    if (term < 0) return;
    TRect& r = TermRect[static_cast<std::size_t>(term)];
    r.Right = x;
    r.Top = y - kBoxAbove;
    r.Bottom = y + kBoxBelow;
  };
  auto put = [&](std::string text, int size, int dy) {
    pieces.push_back({text, x, y + dy, size});
    x += metrics.TextWidth(text, size);
  };
  for (auto& r : TermRect) r = TRect{-1, -1, -1, -1};
  bool in_coef_name = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if ((c == '+' || c == '-' || c == '=') && IsTermSign(s, i)) {
      in_coef_name = false;
      close_term();
      x += kSignGap;
      std::size_t next = i + 1;
      while (next < s.size() && !IsTermSign(s, next)) ++next;
      // Counts the characters from this sign through the next one and takes the width of "h" for
      // each. This estimate moves a term to a new line before its sign, so that it is not split in
      // the middle.
      const auto chars = static_cast<int>(std::min(next, s.size() - 1) - i + 1);
      if (client_width - x < chars * h_width) {
        y += kLineStep;
        x = kWrapLeft;
      }
      put(std::string(1, c), kBigSize, 0);
      x += kSignGap;
      term = std::min(term + 1, kMaxRegressionTerm);
      TermRect[static_cast<std::size_t>(term)].Left = x;
      // An "a" directly after a sign begins a coefficient name, whose digits are drawn as a
      // subscript until "*" or the next sign ends it. Fitted coefficients begin with a number and
      // stay on the line.
      in_coef_name = i + 1 < s.size() && s[i + 1] == 'a';
      if (in_coef_name) {
        put("a", kBigSize, 0);
        ++i;
      }
      continue;
    }
    if (c == '*' || c == '^') in_coef_name = false;
    if (c == '*') {
      put("\xB7", kBigSize, 0);
    } else if (c == '^') {
      // Takes a single character as the exponent, so powers must stay below 10.
      if (i + 1 < s.size()) put(std::string(1, s[++i]), kSmallSize, -kSuperscriptRise);
    } else if (in_coef_name) {
      put(std::string(1, c), kSmallSize, kSubscriptDrop);
    } else {
      put(std::string(1, c), kBigSize, 0);
    }
  }
  close_term();
  // Signs no longer count terms after a fit: excluded terms are gone from the text, and a negative
  // constant puts a second sign after "=".
  if (didFit)
    for (auto& r : TermRect) r = TRect{-1, -1, -1, -1};
  picture_height_ = y + kLineStep;
  return pieces;
}

// Clicking the selected term again clears the selection, as does a click outside the boxes.
void LinearRegression::ImageMouseDown(int x, int y) {
  if (didFit) return;
  for (std::int32_t t = 0; t <= NCoef; ++t) {
    const TRect& r = TermRect[static_cast<std::size_t>(t)];
    if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) {
      SelectedTerm = t == SelectedTerm ? -1 : t;
      return;
    }
  }
  SelectedTerm = -1;
}

std::string LinearRegression::ExcludeCaption() const {
  if (didFit) return "Plot";
  if (SelectedTerm >= 0 && Exclude[static_cast<std::size_t>(SelectedTerm)])
    return "Include";
  return "Exclude";
}

// After a fit the button stands for Plot, which needs no selected term.
bool LinearRegression::ExcludeEnabled() const {
  return didFit || SelectedTerm >= 0;
}

void LinearRegression::ExcludeBtnClick() {
  if (didFit || SelectedTerm < 0) return;
  auto& e = Exclude[static_cast<std::size_t>(SelectedTerm)];
  e = !e;
  SelectedTerm = -1;
}

// --- the fit ---

FitOutcome LinearRegression::OKBtnClick(std::int32_t first,
                                        std::int32_t last) {
  ClearError();
  Globals& g = G();
  // Once fitted, the same button copies the equation; it fits again only after MakeEqn without
  // coefficients has cleared didFit.
  if (didFit) {
    if (g.services != nullptr) g.services->SetClipboardText(Buffer);
    return FitOutcome::Copied;
  }
  if (NCoef >= kMaxRegressionTerm) {
    SetError(kErrTooManyFitCoefficients, std::to_string(kRegressionCoefLimit));
    return FitOutcome::TooManyTerms;
  }
  // The second test means last - first + 1 < kMinFitRows, so a range that is too short is reported
  // as a bad first row.
  const bool first_bad = first < row_min_ || first > last - (kMinFitRows - 1);
  if (first_bad || last > row_max_) {
    PlaySoundNo(g.FormatInfo.Sounds[kSoundUnexpected - 1]);
    return first_bad ? FitOutcome::BadFirstRow : FitOutcome::BadLastRow;
  }
  FirstPt = first;
  LastPt = last;
  if (!DoFit()) return FitOutcome::Failed;
  // Writes the coefficients that DoFit has just put into A, so it can run only after a successful
  // fit.
  MakeEqn(/*use_coef=*/true);
  didFit = true;
  return FitOutcome::Fitted;
}

// Slot 0 is the dependent column and slots 1 to NIndVar the independent ones. Positions count from
// 0 and columns from 1, hence the + 1.
bool LinearRegression::PrepareColumns() {
  columns_.assign(static_cast<std::size_t>(NIndVar) + 1, nullptr);
  MultipleTableRec* table = Table();
  for (std::int32_t i = 0; i <= NIndVar; ++i) {
    const std::int32_t c =
        (i == 0 ? DepVar : IndepVar[static_cast<std::size_t>(i)]) + 1;
    const TDataLink* link = table == nullptr ? nullptr : FindLink(table, c);
    if (link == nullptr) {
      SetError(kErrMissingRowData,
               std::to_string(FirstPt) + ", column " + std::to_string(c));
      return false;
    }
    // A string column holds string numbers, not values.
    if (link->isStrVar) {
      SetError(kErrTableFormatMismatch);
      return false;
    }
    columns_[static_cast<std::size_t>(i)] = link;
  }
  return true;
}

// Reads the dependent variable for `indicator` 0, else that independent variable, in the user's
// row k. An empty cell sets an error and returns kCellMissing, which is an ordinary number, so
// callers must test HasError and not the value.
Real LinearRegression::Value(std::int32_t indicator, std::int32_t k) {
  if (columns_.size() != static_cast<std::size_t>(NIndVar) + 1 &&
      !PrepareColumns())
    return kCellMissing;
  const TDataLink* link = columns_[static_cast<std::size_t>(indicator)];
  const std::int32_t row = Offset + k;  // 1-based table row
  const std::int32_t nr = G().TableNR[TN];
  const bool inside = row >= 1 && row <= nr &&
                      static_cast<std::size_t>(row) <= link->Data.size();
  const Real v = inside ? link->Data[static_cast<std::size_t>(row - 1)]
                        : kNoValue;
  if (v != kNoValue) return v;
  SetError(kErrMissingRowData,
           std::to_string(k) + ", column " + std::to_string(link->Column));
  return kCellMissing;
}

// The constant term has no powers above 0, so its product stays at 1.
Real LinearRegression::TermValue(std::int32_t term, std::int32_t k) {
  Real v = 1.0L;
  const auto& powers = IVPower[static_cast<std::size_t>(term)];
  for (std::int32_t i = 1; i <= NIndVar; ++i) {
    const std::int32_t p = powers[static_cast<std::size_t>(i)];
    if (p <= 0) continue;
    v *= IntPower(Value(i, k), p);
    if (HasError()) return kCellMissing;
  }
  return v;
}

// Excluded terms need no test, because DoFit leaves their coefficients at 0.
Real LinearRegression::YPredicted(std::int32_t k) {
  Real y = A[0];
  for (std::int32_t t = 1; t <= NCoef; ++t)
    y += A[static_cast<std::size_t>(t)] * TermValue(t, k);
  return y;
}

// Term values of row k for the included terms, each power of a variable
// computed once per row.
static bool RowTerms(LinearRegression& fit,
                     const std::vector<std::int32_t>& terms, std::int32_t k,
                     std::vector<Real>& powers, std::vector<Real>& out) {
  // Each variable owns `stride` consecutive entries for powers 0 and up: variable 2 to the power 3
  // is at 2 * stride + 3. The caller sizes the buffer for the largest case, and the entries of
  // variable 0 are unused.
  const std::size_t stride = kMaxPolyOrder + 1;
  for (std::int32_t i = 1; i <= fit.NIndVar; ++i) {
    const Real x = fit.Value(i, k);
    if (HasError()) return false;
    Real p = 1.0L;
    for (std::size_t e = 0; e < stride; ++e) {
      powers[static_cast<std::size_t>(i) * stride + e] = p;
      p *= x;
    }
  }
  for (std::size_t r = 0; r < terms.size(); ++r) {
    const auto& iv = fit.IVPower[static_cast<std::size_t>(terms[r])];
    Real v = 1.0L;
    for (std::int32_t i = 1; i <= fit.NIndVar; ++i) {
      const auto e = static_cast<std::size_t>(iv[static_cast<std::size_t>(i)]);
      if (e > 0) v *= powers[static_cast<std::size_t>(i) * stride + e];
    }
    out[r] = v;
  }
  return true;
}

// Adds up X'X in `mx`, row by row, and X'y in `b` without storing X. The matrix is symmetric, so
// only the upper triangle is summed and then mirrored. A constant and x over x = 1, 2, 3 give the
// rows 3 6 and 6 14; with y = 2, 4, 6 the right side is 12 and 28, solved by a0 = 0 and a1 = 2.
bool LinearRegression::BuildNormalEquations(
    const std::vector<std::int32_t>& terms, std::vector<Real>& mx,
    std::vector<Real>& b) {
  const std::size_t m = terms.size();
  mx.assign(m * m, 0.0L);
  b.assign(m, 0.0L);
  std::vector<Real> powers((kMaxIndependentVars + 1) * (kMaxPolyOrder + 1));
  std::vector<Real> tv(m);
  for (std::int32_t k = FirstPt; k <= LastPt; ++k) {
    if (!RowTerms(*this, terms, k, powers, tv)) return false;
    const Real y = Value(0, k);
    if (HasError()) return false;
    for (std::size_t r = 0; r < m; ++r) {
      const Real tr = tv[r];
      Real* row = &mx[r * m];
      for (std::size_t c = r; c < m; ++c) row[c] += tr * tv[c];
      b[r] += y * tr;
    }
  }
  for (std::size_t r = 0; r < m; ++r)
    for (std::size_t c = 0; c < r; ++c) mx[r * m + c] = mx[c * m + r];
  return true;
}

// Only included terms enter the system. `terms` maps a place in it back to the term number, so
// that results land in the right slots of A and StdError.
bool LinearRegression::DoFit() {
  ClearError();
  columns_.clear();
  std::vector<std::int32_t> terms;
  for (std::int32_t t = 0; t <= NCoef; ++t)
    if (!Exclude[static_cast<std::size_t>(t)]) terms.push_back(t);
  const auto m = static_cast<std::int32_t>(terms.size());
  const std::int32_t n = LastPt - FirstPt + 1;
  // As many rows as coefficients are accepted. No degree of freedom is left then, so RMS is
  // kNoValue and the fit succeeds without standard errors.
  if (n < m) {
    SetError(kErrTooFewFitPoints, std::to_string(m), std::to_string(n));
    return false;
  }
  if (m == 0) {
    SetError(kErrSingularity);
    return false;
  }
  if (!PrepareColumns()) return false;
  std::vector<Real> mx, b;
  if (!BuildNormalEquations(terms, mx, b)) return false;
  // On success `b` holds the coefficients and `mx` the inverse matrix, whose diagonal gives the
  // standard errors below.
  if (!GaussJordanSolve(mx, static_cast<std::size_t>(m),
                        static_cast<std::size_t>(m), b))
    return false;
  A.fill(0.0L);
  for (std::size_t r = 0; r < terms.size(); ++r)
    A[static_cast<std::size_t>(terms[r])] = b[r];
  ComputeFitStatistics(terms);
  if (HasError()) return false;
  // Reset before any is computed, so that excluded terms and those skipped below have no standard
  // error.
  StdError.fill(kNoValue);
  if (RMS == kNoValue) return true;
  for (std::size_t r = 0; r < terms.size(); ++r) {
    const Real diag = mx[r * terms.size() + r];
    if (diag < 0) continue;  // rounding on a nearly singular system
    StdError[static_cast<std::size_t>(terms[r])] = RMS * std::sqrt(diag);
  }
  return true;
}

void LinearRegression::ComputeFitStatistics(
    const std::vector<std::int32_t>& terms) {
  const auto p = static_cast<std::int32_t>(terms.size());
  const std::int32_t n = LastPt - FirstPt + 1;
  Real sum_y = 0.0L;
  for (std::int32_t k = FirstPt; k <= LastPt; ++k) sum_y += Value(0, k);
  const Real mean = sum_y / n;
  const bool with_constant = !Exclude[0];
  Real sum_res = 0.0L, ss_res = 0.0L, ss_tot = 0.0L, ss_y = 0.0L;
  std::vector<Real> powers((kMaxIndependentVars + 1) * (kMaxPolyOrder + 1));
  std::vector<Real> tv(terms.size());
  for (std::int32_t k = FirstPt; k <= LastPt; ++k) {
    if (!RowTerms(*this, terms, k, powers, tv)) return;
    const Real y = Value(0, k);
    Real y_fit = 0.0L;
    for (std::size_t t = 0; t < terms.size(); ++t)
      y_fit += A[static_cast<std::size_t>(terms[t])] * tv[t];
    // Fit minus data, so a positive Bias means that the fit lies above the data on average.
    const Real r = y_fit - y;
    sum_res += r;
    ss_res += r * r;
    ss_y += y * y;
    const Real d = with_constant ? y - mean : y;
    ss_tot += d * d;
  }
  Bias = sum_res / n;
  RMS = n > p ? std::sqrt(ss_res / (n - p)) : kNoValue;
  // All dependent values equal: a perfect fit (to rounding) or none.
  if (ss_tot == 0)
    R2 = ss_res <= ss_y * kRoundingResidual * kRoundingResidual ? 100.0L
                                                                 : 0.0L;
  else
    R2 = 100.0L * (1.0L - ss_res / ss_tot);
}

// --- texts ---

std::string LinearRegression::DependentName() const {
  if (DepVar < 0 || static_cast<std::size_t>(DepVar) >= names_.size())
    return {};
  return names_[static_cast<std::size_t>(DepVar)];
}

// Units "m" become "[m\]". DependentUnitsText puts the same backslash into units taken from a
// title, so both sources give one form.
static std::string LinearRegressionBracketUnits(const VariableRec* var) {
  if (var == nullptr || var->Units.empty()) return {};
  return "[" + var->Units + "\\]";
}

// Parametric and Integral columns take the units of their variable, the other kinds the part of
// the title after the carriage return. A title without one is used whole.
std::string LinearRegression::DependentUnitsText() const {
  const Globals& g = G();
  const std::int32_t c = DepVar + 1;
  if (TN == kParametricKind) {
    const auto i = static_cast<std::size_t>(DepVar);
    if (DepVar < 0 || i >= g.ParametricColumnVars.size()) return {};
    return CutTo(
        LinearRegressionBracketUnits(MainVariable(g.ParametricColumnVars[i])),
        kMaxNameChars);
  }
  const TDataLink* link = FindLink(Table(), c);
  if (link == nullptr) return {};
  if (TN == kIntegralKind)
    return CutTo(LinearRegressionBracketUnits(MainVariable(link->VarNo)),
                 kMaxNameChars);
  const std::size_t cr = link->Title.find('\r');
  std::string units =
      cr == std::string::npos ? link->Title : link->Title.substr(cr + 1);
  const std::size_t close = units.find(']');
  if (close != std::string::npos)
    units.insert(units.begin() + static_cast<std::ptrdiff_t>(close), '\\');
  return CutTo(units, kMaxNameChars);
}

std::string LinearRegression::NoPtsText() const {
  return "No. points = " + std::to_string(LastPt - FirstPt + 1);
}

static std::string StatValue(Real v, std::int32_t significant) {
  return v == kNoValue ? "*****" : ExponentText(v, significant);
}

std::string LinearRegression::RmsText() const {
  return "rms = " + StatValue(RMS, 5);
}

std::string LinearRegression::BiasText() const {
  return "bias = " + StatValue(Bias, 5);
}

// R2 is already a percentage, so 75 is shown as it is and not scaled.
std::string LinearRegression::R2Text() const {
  return "R^2 = " + FormatValue({DecStyle::FixedDecimal, 2}, R2) + "%";
}

// Coefficient i stands in row i + 1, below the headings. After a fit an excluded term is listed
// too, with value 0 and asterisks for its error.
std::vector<std::array<std::string, 3>> LinearRegression::StatsGrid() const {
  std::vector<std::array<std::string, 3>> grid(
      static_cast<std::size_t>(NCoef) + 2);
  grid[0] = {"", "         Value", "     Std. Error"};
  auto cell = [](Real v) {
    return v >= kNoValue ? std::string("  *****") : "  " + ExponentText(v, 7);
  };
  for (std::int32_t i = 0; i <= NCoef; ++i) {
    const auto u = static_cast<std::size_t>(i);
    grid[u + 1] = {"    a" + std::to_string(i), cell(A[u]), cell(StdError[u])};
  }
  return grid;
}

// Clips the block to the grid and joins cells with tabs and rows with line breaks, with no
// separator at the end. A block that begins below the last row gives an empty text.
std::string StatsGridBlock(const std::vector<std::array<std::string, 3>>& grid,
                           std::int32_t left, std::int32_t top,
                           std::int32_t right, std::int32_t bottom) {
  std::string text;
  const auto rows = static_cast<std::int32_t>(grid.size());
  left = std::max(left, 0);
  right = std::min(right, 2);
  for (std::int32_t r = std::max(top, 0); r <= bottom && r < rows; ++r) {
    if (r > std::max(top, 0)) text += "\r\n";
    for (std::int32_t c = left; c <= right; ++c) {
      if (c > left) text += '\t';
      text += grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
  }
  return text;
}

}  // namespace kyv
