// CliCurveFit.cpp - kyv-cli --curvefit and --guesses.
#include "cli/CliCurveFit.h"

#include "analysis/CurveFit.h"
#include "core/lookup/LookupFiles.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string_view>
#include <vector>

namespace kyv {

// Significant digits the fit's numbers are printed with.
static constexpr std::int32_t kFitDigits = 10;
// Name a column given as "#n" takes in the equation.
static constexpr std::string_view kColumnPlaceholder = "Column";

// Fits a user equation to two columns of a Lookup table or file and prints the coefficients
// reached. FitAndPrintCurve splits the request into a quoted table name and an equation, and
// TableColumns finds the table and hands out its columns. The left side names Y; the first other
// name on the right that has cells becomes X. Numbered columns must be renamed before a column is
// asked for, since ColumnNumber reads the list that renaming fills. The equation is checked before
// the guesses are set, because a guess is stored in a coefficient looked up in the fit.
static std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

static bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The names of the equation text in their order of appearance.
static std::vector<std::string> NamesIn(std::string_view text) {
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsNameChar(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && IsNameChar(text[i])) ++i;
    // A run that starts with a digit is a number, not a name: "a0+a1*T^2" gives a0, a1 and T.
    // Repeated names are kept as often as they appear.
    if (!IsDigit(text[start])) names.emplace_back(text.substr(start, i - start));
  }
  return names;
}

namespace {

// A column source: a lookup file or a table of the Lookup window. Columns
// are named as the table names them, or "#n" for column n, which the
// equation reads as the name "Column" + n.
class TableColumns {
 public:
  // FindLookupTable answers 0 for no match and sets file_ for a lookup file. Otherwise a negative
  // number stands for a table: -2 asks TableOfKind for table 2. A positive number without a file
  // counts as not found.
  bool Find(const std::string& name) {
    number_ = FindLookupTable(name, file_);
    if (number_ == 0) return false;
    if (file_ == nullptr)
      table_ = number_ < 0 ? TableOfKind(kLookupKind, -number_) : nullptr;
    return file_ != nullptr || table_ != nullptr;
  }

  // `equation` with each "#n" outside quotes replaced by the name it
  // stands for; the numbers are remembered.
  std::string NameNumberedColumns(std::string_view equation) {
    std::string text;
    bool quoted = false;
    for (std::size_t i = 0; i < equation.size(); ++i) {
      const char c = equation[i];
      if (c == '\'') quoted = !quoted;
      std::size_t end = i + 1;
      while (end < equation.size() && IsDigit(equation[end])) ++end;
      // Copied unchanged: quoted text, a "#" with no digit after it, and a "#" with more than four
      // digits, which also keeps stoi in range. For "#12" end is i + 3, so the digits are "12" and
      // the name becomes Column12.
      if (quoted || c != '#' || end == i + 1 || end - i > 5) {
        text += c;
        continue;
      }
      const std::string digits(equation.substr(i + 1, end - i - 1));
      const std::string name = std::string(kColumnPlaceholder) + digits;
      numbered_.emplace_back(UpperAscii(name), std::stoi(digits));
      text += name;
      // The loop's own increment then moves on to the character after the last digit.
      i = end - 1;
    }
    return text;
  }

  // The cells of the column called `name`, empty when the table has none.
  std::vector<Real> Column(const std::string& name) const {
    const std::int32_t col = ColumnNumber(name);
    if (col <= 0) return {};
    if (file_ != nullptr) {
      for (const ColumnDataRec& c : file_->Columns)
        if (c.ColumnNo == col)
          return FirstRows(c.theData, file_->NRows);
      return {};
    }
    const TDataLink* link = FindLink(table_, col);
    if (link == nullptr) return {};
    return FirstRows(link->Data, table_->NR);
  }

 private:
  // Placeholders are searched first, so after "#3" the name Column3 means column 3 even if the
  // table has a column of that name. Letter case does not matter.
  std::int32_t ColumnNumber(const std::string& name) const {
    for (const auto& [placeholder, number] : numbered_)
      if (placeholder == UpperAscii(name)) return number;
    const std::int32_t col =
        FindTableColumn(name, file_, file_ ? 0 : number_);
    // Asking for a name that is no column, such as a0, is normal while X is searched, so no error
    // may stay pending from it.
    ClearError();
    return col;
  }

  // The column's storage may be longer or shorter than the table's row count; the smaller of the
  // two is taken, and a negative count gives no rows.
  static std::vector<Real> FirstRows(const std::vector<Real>& data,
                                     std::int32_t rows) {
    const std::size_t n = std::min<std::size_t>(
        data.size(), static_cast<std::size_t>(std::max(rows, 0)));
    return {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n)};
  }

  std::int32_t number_ = 0;
  LookupFileRec* file_ = nullptr;
  MultipleTableRec* table_ = nullptr;
  std::vector<std::pair<std::string, std::int32_t>> numbered_;
};

}  // namespace

// Sets the guesses "a0=500,a1=1e-4"; false with `problem` set.
static bool SetGuesses(const CurveFit& fit, const std::string& guesses,
                       std::string& problem) {
  // In "a0=500,a1=1e-4" the first comma is at 6, so the second item starts at 7 and runs to the
  // end. An empty text or a trailing comma is accepted, but an empty item between two commas is
  // refused. Guesses set before a refused item stay set.
  std::size_t from = 0;
  while (from < guesses.size()) {
    std::size_t comma = guesses.find(',', from);
    if (comma == std::string::npos) comma = guesses.size();
    const std::string item = guesses.substr(from, comma - from);
    from = comma + 1;
    const std::size_t eq = item.find('=');
    const std::string name = Trimmed(item.substr(0, eq));
    Real value = 0.0L;
    const bool coef = name.size() == 2 && (name[0] == 'a' || name[0] == 'A') &&
                      name[1] >= '0' && name[1] <= '9';
    // The test for a missing "=" must come first: eq + 1 would wrap to 0 and the whole item would
    // be read as the number.
    if (eq == std::string::npos || !coef ||
        !StrToExtended(item.substr(eq + 1), value)) {
      problem = "not a guess of a coefficient: " + item;
      return false;
    }
    // The digit character gives the index, so "a3" asks for coefficient 3; null means the equation
    // has no such coefficient.
    VariableRec* v = fit.Coefficient(name[1] - '0');
    if (v == nullptr) {
      problem = name + " is not a coefficient of the equation";
      return false;
    }
    v->Guess = value;
  }
  return true;
}

static std::string Shown(Real v) {
  return FormatValueNoSeparator(ChooseAutoDecForm(kFitDigits, v), v);
}

static void PrintFit(const CurveFit& fit, std::int32_t iterations,
                     std::ostream& out) {
  if (!fit.Converged()) out << "not converged: coefficients reached\n";
  for (int k = 0; k < fit.NPars; ++k) {
    // The fit's position k need not be the coefficient's own number: with ROrderA[1] equal to 3,
    // A[1] is printed as a3.
    out << 'a' << fit.ROrderA[k] << '=' << Shown(fit.A[k]);
    if (fit.StdError[k] != kNoValue)
      out << " \u00b1 " << Shown(fit.StdError[k]);
    out << '\n';
  }
  if (fit.RMS != kNoValue) out << "rms=" << Shown(fit.RMS) << '\n';
  out << "iterations=" << iterations << '\n';
}

bool FitAndPrintCurve(const CurveFitRequest& request, std::ostream& out,
                      std::ostream& err) {
  const std::string_view kWhere = "kyv-cli: --curvefit: ";
  const std::string& fit_text = request.fit;
  const std::size_t open = fit_text.find('\'');
  // A missing quote passes npos on to the next search, so the one test of the colon below catches
  // a missing opening quote, closing quote or colon.
  const std::size_t close =
      open == std::string::npos ? open : fit_text.find('\'', open + 1);
  // Searched from the closing quote, so a colon inside the table name, as in 'C:\data.lkt', does
  // not split the request.
  const std::size_t colon =
      close == std::string::npos ? close : fit_text.find(':', close);
  if (colon == std::string::npos || Trimmed(fit_text.substr(0, open)) != "") {
    err << kWhere << "expected 'TABLE': Y=f(X)\n";
    return false;
  }
  const std::string table_name = fit_text.substr(open + 1, close - open - 1);
  TableColumns table;
  if (!table.Find(table_name)) {
    ClearError();
    err << kWhere << "no Lookup table or file " << table_name << '\n';
    return false;
  }
  const std::string equation =
      table.NameNumberedColumns(Trimmed(fit_text.substr(colon + 1)));
  CurveFitSettingsRec settings;
  settings.FitKind = kFitUserEquation;
  if (request.tolerance) settings.StopTolerance = *request.tolerance;
  if (request.iterations) settings.MaxIterations = *request.iterations;
  CurveFit fit(settings);
  fit.YAxisName = Trimmed(equation.substr(0, equation.find('=')));
  std::vector<Real> y = table.Column(fit.YAxisName);
  std::vector<Real> x;
  const std::size_t right = equation.find('=');
  for (const std::string& name :
       NamesIn(right == std::string::npos ? "" : equation.substr(right + 1))) {
    // With "#2=a0+a1*#1" the names on the right are a0, a1 and Column1. The first two are passed
    // over as long as the table has no such columns, and Column1 becomes X.
    if (UpperAscii(name) == UpperAscii(fit.YAxisName)) continue;
    x = table.Column(name);
    if (x.empty()) continue;
    fit.XAxisName = name;
    break;
  }
  if (y.empty() || x.empty()) {
    err << kWhere << "the equation does not name two columns of "
        << table_name << '\n';
    return false;
  }
  if (!fit.CheckUserEqn(equation)) return false;
  std::string problem;
  if (!SetGuesses(fit, request.guesses, problem)) {
    err << "kyv-cli: --guesses: " << problem << '\n';
    return false;
  }
  // Rows where either cell is empty stay out of the fit.
  std::vector<Real> px, py;
  // Columns of unequal length are paired up to the shorter one. Both cells are pushed together, so
  // px and py keep the same length and order.
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
    if (x[i] == kNoValue || y[i] == kNoValue) continue;
    px.push_back(x[i]);
    py.push_back(y[i]);
  }
  fit.SetPoints(px, py);
  (void)fit.doCurveFit();
  // Without coefficients there is nothing to print. A fit that stopped early still prints what it
  // reached, but the return value reports the failure.
  if (!fit.HasCoefficients()) return false;
  PrintFit(fit, settings.IterationsUsed, out);
  return fit.Converged();
}

}  // namespace kyv
