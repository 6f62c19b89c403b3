// ConstantDirective.cpp - the constant directive and its value
// expressions.
#include "compiler/ConstantDirective.h"

#include <charconv>
#include <vector>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "units/NamedConstants.h"

namespace kyv {

namespace {

constexpr std::string_view kDescription = "Global Constant";
constexpr std::int32_t kStringOperationHelp = 190;
// The unary-minus mark of rewritten statements ends a name too.
constexpr char kConstantDirectiveUnaryMinusMark = '\xC0';

bool IsConstantOperator(char c) {
  return c == '*' || c == '/' || c == '+' || c == '-';
}

// Index behind the name that starts at `from`: a name ends at a blank, a
// quote, an operator, a parenthesis, ":", "=", "^", the unary-minus mark,
// a "," or ";" that is not the argument separator, or the argument
// separator outside square brackets.
std::size_t FindConstantNameEnd(std::string_view text, std::size_t from) {
  const char separator = G().ArgSeparator;
  int depth = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (c == separator) {
      if (depth <= 0) return i;
      continue;
    }
    if (IsIn(c, "\r \"()*+-/:=^,;") || c == kConstantDirectiveUnaryMinusMark)
      return i;
  }
  return text.size();
}

// Index behind the number that starts at `from`: digits, decimal points
// and an exponent with its sign.
std::size_t FindNumberEnd(std::string_view text, std::size_t from) {
  const char decimal = G().DecimalSeparator;
  std::size_t i = from;
  while (i < text.size() &&
         (IsAsciiDigit(text[i]) || text[i] == '.' || text[i] == decimal))
    ++i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && IsAsciiDigit(text[i])) ++i;
  }
  return i;
}

// The value of a number text written with a decimal point or the user's
// decimal separator; error 3 when it is not a number.
bool ReadConstantNumber(std::string_view text, Real& value) {
  std::string number(text);
  for (char& c : number)
    if (c == G().DecimalSeparator) c = '.';
  const char* end = number.data() + number.size();
  const auto result = std::from_chars(number.data(), end, value);
  if (number.empty() || result.ec != std::errc() || result.ptr != end) {
    SetError(kErrSyntax);
    return false;
  }
  return true;
}

// The value of the name at `from`: a named constant ("#"), never a string
// ("$").
bool ReadConstantName(std::string_view name, Real& value) {
  if (name.ends_with('$')) {
    SetErrorWithHelp(kErrStringOperation, kStringOperationHelp);
    return false;
  }
  if (!name.ends_with('#')) {
    SetError(kErrSyntax);
    return false;
  }
  std::string units;
  value = FindConstant(name, units, CompilationState().CompilePass == 1);
  return !HasError(G());
}

// Reads the operand at `pos` and the operator behind it ('\0' at the end);
// `pos` moves behind both.
bool ReadConstantTerm(std::string_view text, std::size_t& pos, Real& value,
                      char& op) {
  if (pos >= text.size() || IsConstantOperator(text[pos])) {
    SetError(kErrSyntax);  // an operator without a value on its left
    return false;
  }
  const bool number = IsAsciiDigit(text[pos]) || text[pos] == '.' ||
                      text[pos] == G().DecimalSeparator;
  const std::size_t end = number ? FindNumberEnd(text, pos)
                                 : FindConstantNameEnd(text, pos);
  const std::string_view operand = text.substr(pos, end - pos);
  if (!(number ? ReadConstantNumber(operand, value)
               : ReadConstantName(operand, value)))
    return false;
  pos = end;
  op = '\0';
  if (pos == text.size()) return true;
  op = text[pos++];
  if (IsConstantOperator(op)) return true;
  SetError(kErrSyntax);
  return false;
}

// The sums and differences deferred behind the products, left to right.
Real ApplyPendingAddSub(const std::vector<Real>& terms,
                        const std::vector<char>& ops) {
  Real sum = terms.front();
  for (std::size_t i = 0; i < ops.size(); ++i)
    sum = ops[i] == '+' ? sum + terms[i + 1] : sum - terms[i + 1];
  return sum;
}

// The value text of a $CONSTANT: evaluated when it is an expression,
// written back in scientific notation with the user's decimal separator.
std::string ConstantValueText(std::string text) {
  if (!HasConstantOperator(text)) return text;
  const Real value = EvaluateConstantExpression(text);
  if (HasError(G())) return text;
  // The shortest text that reads back as the same Real.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific);
  std::string written(buffer, result.ptr);
  for (char& c : written)
    if (c == '.') c = G().DecimalSeparator;
  return written;
}

}  // namespace

bool HasConstantOperator(std::string_view text) {
  return text.find_first_of("+-*/#") != std::string_view::npos;
}

Real EvaluateConstantExpression(std::string_view text) {
  if (text.find_first_of("()") != std::string_view::npos) {
    SetError(kErrConstantParenthesis);
    return 0.0L;
  }
  const bool negate = text.starts_with('-');
  std::size_t pos = negate ? 1 : 0;
  Real product = 0.0L;
  char op = '\0';
  if (!ReadConstantTerm(text, pos, product, op)) return 0.0L;
  if (negate) product = -product;
  // "*" and "/" apply at once; "+" and "-" wait for the products.
  std::vector<Real> terms;
  std::vector<char> ops;
  while (op != '\0') {
    Real next = 0.0L;
    char next_op = '\0';
    if (!ReadConstantTerm(text, pos, next, next_op)) return 0.0L;
    if (op == '*') {
      product *= next;
    } else if (op == '/') {
      if (next == 0.0L) {
        SetError(kErrDivisionByZero);
        return 0.0L;
      }
      product /= next;
    } else {
      terms.push_back(product);
      ops.push_back(op);
      product = next;
    }
    op = next_op;
  }
  terms.push_back(product);
  return ApplyPendingAddSub(terms, ops);
}

void ConstantDirective(std::string text) {
  const Globals& g = G();
  const std::string name = GetNextToken(text);
  if (text.empty()) {
    SetError(kErrConstantNoValue);
    return;
  }
  // A text constant keeps its value as written.
  const bool is_text = name.ends_with('$');
  const auto value_text = [is_text](std::string token) {
    return is_text ? token : ConstantValueText(std::move(token));
  };
  const std::string value_si = value_text(GetNextToken(text));
  if (HasError(g)) return;
  const std::string units_si = text.empty() ? "" : GetNextToken(text);
  const std::string value_eng =
      text.empty() ? value_si : value_text(GetNextToken(text));
  if (HasError(g)) return;
  const std::string units_eng = text.empty() ? units_si : GetNextToken(text);
  AddConstant(name, kDescription, {value_si, units_si, value_eng, units_eng});
}

}  // namespace kyv
