// UnitExpression.cpp - parsing unit expressions against the units table,
// conversion factors and their text, and value conversion.
#include "units/UnitExpression.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/catalog/TemperatureScales.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/CompilerQuirks.h"
#include "platform/FixedText.h"
#include "units/UnitPowerText.h"
#include "units/UnitStringAlgebra.h"
#include "units/UnitsTable.h"

namespace kyv {

// Bytes the system gives a role in unit texts.
static constexpr char kUnitExpressionMiddleDot = '\xB7';  // a product, like "-"
static constexpr char kUnitExpressionDegreeSign = '\xB0';
// A rewritten "^(1/3)" keeps five decimals: m^0.33333.
static constexpr DecForm kFractionalPowerForm{DecStyle::FixedDecimal, 5};
// Factor texts: fixed decimals from trunc(9 - ln|x| / 2.3025), the rounded
// divisor being part of the rule; scientific outside these bounds.
static constexpr int kMaxFactorDecimals = 9;
// A little below ln 10, so whole powers of ten above 1 lose one decimal: for 1000, 6.90776 /
// 2.3025 is 3.0001, and trunc(9 - 3.0001) gives 5 where the exact divisor would give 6.
static constexpr Real kLn10Rounded = 2.3025L;
// At or below this magnitude FormatConversionFactor skips the logarithm, which has no finite value
// at 0. The fixed text made there is replaced by the scientific one anyway.
static constexpr Real kTinyFactor = 0.0001L;
static constexpr Real kFixedFactorLow = 0.001L;
static constexpr Real kFixedFactorHigh = 1000000.0L;
static constexpr DecForm kScientificFactorForm{DecStyle::FloatDecimal, 5};

namespace {
// Factor and exponents gathered by a parse.
struct UnitProduct {
  // Starts as the neutral product, factor 1 and zero exponents, so an empty piece changes nothing
  // when it is multiplied in.
  Real factor = 1.0L;
  UnitDims dims{};
};
}  // namespace

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

static std::size_t CountOf(std::string_view s, char c) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), c));
}

// p *= (factor ^ power) and dims += power * unit_dims, or divided out.
static void MultiplyIn(UnitProduct& p, Real factor, const UnitDims& dims,
                       Real power, bool divide) {
  // Power 1 bypasses std::pow, so a plain unit keeps the exact factor of the table.
  const Real f = power == 1.0L ? factor : std::pow(factor, power);
  const Real sign = divide ? -1.0L : 1.0L;
  if (divide)
    p.factor /= f;
  else
    p.factor *= f;
  // Exponents add where factors multiply: s with power 2 in a denominator adds -2 times the
  // exponents of s.
  for (int k = 0; k < kNumUnitDims; ++k) p.dims[k] += sign * power * dims[k];
}

static void MultiplyIn(UnitProduct& p, const UnitProduct& q) {
  MultiplyIn(p, q.factor, q.dims, 1.0L, /*divide=*/false);
}

// Compares exactly with UCName, so the caller must pass an upper-case name. When a name is defined
// twice, the forward search yields the first definition and the backward search the last. The
// pointer refers into G().UnitList and must not outlive a change to that list.
static const UnitDefRec* FindUnit(std::string_view uc_name, bool backward) {
  const auto& list = G().UnitList;
  const auto same = [uc_name](const UnitDefRec& u) {
    return u.UCName == uc_name;
  };
  if (backward) {
    const auto it = std::find_if(list.rbegin(), list.rend(), same);
    return it == list.rend() ? nullptr : &*it;
  }
  const auto it = std::find_if(list.begin(), list.end(), same);
  return it == list.end() ? nullptr : &*it;
}

// LookupUnit, telling whether the name was found.
static bool FindUnitFactor(std::string_view name_in, Real& factor,
                           UnitDims& dims) {
  // Set before the search, so an unknown name leaves the neutral factor 1 and zero exponents
  // behind.
  factor = 1.0L;
  dims = {};
  std::string name = UpperAscii(TrimBlanksAndControls(name_in));
  // ParseTerm lets a stray parenthesis become part of a name, so both kinds are dropped before the
  // table is searched.
  std::erase(name, '(');
  std::erase(name, ')');
  if (name.empty() || name == "DIM") return true;
  const UnitDefRec* unit = FindUnit(name, G().UnitSearchBackward);
  // The full name has been tried first, so a unit that really ends in S wins over the plural
  // reading.
  if (!unit && name.back() == 'S') {
    unit = FindUnit(std::string_view(name).substr(0, name.size() - 1),
                    /*backward=*/false);
  }
  if (!unit) {
    const bool star = name.find('*') != std::string::npos;
    SetError(star ? kErrUnknownUnitStar : kErrUnknownUnit, name);
    G().ErrorText = GetMessageText(ErrorNumber());
    G().NextHelpContext = kHelpUnknownUnit;
    return false;
  }
  factor = unit->Factor;
  dims = unit->Dims;
  return true;
}

// Looks up `name` and multiplies it in with `power`; an empty name is 1.
static bool ApplyUnitName(std::string_view name, Real power, bool divide,
                          UnitProduct& acc) {
  // The scanner hands over an empty name whenever a separator or "/" directly follows a power, as
  // after the 2 in m2-s, so this must succeed without touching the product.
  if (name.empty()) return true;
  Real factor = 1.0L;
  UnitDims dims{};
  // The name is cut to kUnitNameCapacity before the search, so a longer name is looked up by its
  // leading characters.
  if (!FindUnitFactor(CutText(UpperAscii(name), kUnitNameCapacity), factor,
                      dims)) {
    return false;
  }
  MultiplyIn(acc, factor, dims, power, divide);
  return true;
}

static void RaiseWithMessageAsText(int number, std::string_view arg1 = {}) {
  SetError(number, arg1);
  G().ErrorText = GetMessageText(number);
}

// The marker minus counts too, because RewriteFractionalPowers writes it before a negative power
// and Separator then has to see it.
static bool IsProductSeparator(char c) {
  return c == '-' || c == '*' || c == kUnitExpressionMiddleDot ||
         c == kUnaryMinusMark;
}

// A character after a run of digits that makes the run a power.
static bool EndsPowerRun(char c) {
  return c == '*' || c == '-' || c == '/' || c == '^' || c == ' ' ||
         c == kUnitExpressionMiddleDot;
}

static bool IsPowerRunChar(char c) { return IsDigit(c) || c == '.'; }

namespace {
// The left-to-right scan of one term. `s` ends in an appended "-"; the
// name under construction runs from `start` to the current position.
class TermScanner {
 public:
  TermScanner(std::string s, bool denominator, UnitProduct& acc)
      : s_(std::move(s)), denominator_(denominator), acc_(acc) {}

  // Trace of kg-m2/s2 with its appended "-": the first "-" closes kg, the 2 before "/" squares m,
  // "/" switches sides, and the last 2 divides by s squared. The size is read afresh on each pass
  // because the branches erase characters from s_.
  bool Run() {
    std::size_t i = 0;
    while (i < s_.size()) {
      const char c = s_[i];
      if (IsProductSeparator(c)) {
        if (!Separator(i)) return false;
      } else if (c == '/') {
        negate_ = false;
        // The name before "/" still belongs to the old side, so it is applied before the flag
        // flips.
        if (!ApplyName(i, 1.0L, denominator_)) return false;
        start_ = ++i;
        // The side holds until the next "/", so in kJ/kg-K both kg and K divide. A term that began
        // with "/" flips back to the numerator here, which makes /ft3/lbm equal to lbm/ft3.
        denominator_ = !denominator_;
      } else if (c == '^') {
        negate_ = false;
        // The position stays put, so the next pass sees what followed the "^": a digit run, or a
        // minus that Separator turns into a negative power.
        s_.erase(i, 1);  // m^2 reads like m2
      } else if (IsPowerRunChar(c)) {
        if (!DigitRun(i)) return false;
      } else {
        ++i;
      }
    }
    return true;
  }

 private:
  std::string_view NameBefore(std::size_t i) const {
    return std::string_view(s_).substr(start_, i - start_);
  }

  bool ApplyName(std::size_t i, Real power, bool divide) {
    return ApplyUnitName(NameBefore(i), power, divide, acc_);
  }

  // A separator before digits makes them a negative power of the name.
  bool Separator(std::size_t& i) {
    // In s-2 the "-" is erased and negate_ set. The position then rests on the 2, and DigitRun
    // applies s as a divisor with power 2.
    negate_ = false;
    if (i + 1 < s_.size() &&
        (IsDigit(s_[i + 1]) || s_[i + 1] == G().DecimalSeparator)) {
      negate_ = true;
      s_.erase(i, 1);
      return true;
    }
    // No digit follows, so the separator ends a name. The "-" appended by ParseTerm comes through
    // here as well, and without it the last name of a term would never be applied.
    if (!ApplyName(i, 1.0L, denominator_)) return false;
    start_ = ++i;
    return true;
  }

  bool DigitRun(std::size_t& i) {
    std::size_t j = i;
    while (j < s_.size() && IsPowerRunChar(s_[j])) ++j;
    // The character after the run decides: in m2/s the "/" makes 2 a power, while in h2o the "o"
    // keeps the 2 in the name, since start_ does not move.
    if (j < s_.size() && !EndsPowerRun(s_[j])) {
      i = j;  // digits inside a name, as in h2o
      return true;
    }
    // Digits with no name before them. Of 1/s the 1 is erased and "/s-" remains, whose "/" applies
    // an empty name and puts s below. A run ending in another digit, as in 2/s, is refused.
    if (NameBefore(i).empty()) {
      if (s_[j - 1] == '1') {  // 1/s: the 1 stands for nothing
        s_.erase(j - 1, 1);
        return true;
      }
      RaiseWithMessageAsText(kErrUnknownUnitText,
                             std::string_view(s_).substr(0, s_.size() - 1));
      return false;
    }
    const std::string run = s_.substr(i, j - i);
    Real power = 0.0L;
    // ReadUnitPower gives 0 for a readable number, otherwise the position of the offending
    // character counted from 1, hence the bad - 1 below.
    if (const std::int32_t bad = ReadUnitPower(run, power); bad != 0) {
      const std::size_t rest_end = s_.size() - 1;  // without the "-"
      // A run that stops short (a lone ".") blames its last character.
      const std::size_t at =
          std::min(static_cast<std::size_t>(bad - 1), run.size() - 1);
      SetError(kErrIllegalCharacter, std::string(1, run[at]),
               std::string_view(s_).substr(i, rest_end > i ? rest_end - i : 0));
      return false;
    }
    // The name must be applied before start_ moves past the digits, as NameBefore cuts it from
    // start_ to i.
    if (!ApplyName(i, power, denominator_ || negate_)) return false;
    start_ = i = j;
    return true;
  }

  std::string s_;
  bool denominator_;
  // Belongs to the caller. Names applied before a failure stay multiplied in.
  UnitProduct& acc_;
  std::size_t start_ = 0;
  bool negate_ = false;  // a separator stood before the power
};
}  // namespace

// A stretch without parentheses (a "(" or ")" left in it joins a name).
static bool ParseTerm(std::string_view text, UnitProduct& acc) {
  bool denominator = false;
  // A leading "/" puts the first names below the line. It is removed before the divisions are
  // counted, so /a/b passes where a/b/c is refused.
  if (!text.empty() && text.front() == '/') {
    denominator = true;
    text.remove_prefix(1);
  }
  // A lone "/" ends here too. It is the prefix of a piece such as /(kg-K), where ParseGroup moves
  // the division into the content.
  if (text.empty()) return true;
  const std::size_t last_close = text.rfind(')');
  const std::size_t from =
      last_close == std::string_view::npos ? 0 : last_close + 1;
  if (CountOf(text.substr(from), '/') >= 2) {
    RaiseWithMessageAsText(kErrUnitDivisions);
    return false;
  }
  std::string s = DeleteSpaces(text);
  s += '-';
  return TermScanner(std::move(s), denominator, acc).Run();
}

// The number of "^(" text: a number or a quotient of two.
static bool EvaluatePowerText(std::string_view text, Real& value) {
  const std::string s(TrimBlanksAndControls(text));
  const std::size_t slash = s.find('/');
  if (slash == std::string::npos) return ReadUnitPower(s, value) == 0;
  Real numerator = 0.0L;
  Real denominator = 0.0L;
  if (ReadUnitPower(TrimBlanksAndControls(s.substr(0, slash)), numerator) !=
          0 ||
      ReadUnitPower(TrimBlanksAndControls(s.substr(slash + 1)), denominator) !=
          0 ||
      denominator == 0.0L) {
    // A zero divisor is refused like an unreadable number, and RewriteFractionalPowers reports
    // either as a syntax error.
    return false;
  }
  value = numerator / denominator;
  return true;
}

// Drops trailing zeros of a fraction and then a bare point.
static void TrimFractionZeros(std::string& text, char point) {
  // Without a point the zeros are significant: 10 must not become 1. For the same reason a text
  // with an exponent is left alone. 2.00000 becomes 2.
  if (text.find(point) == std::string::npos) return;
  if (text.find('E') != std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == point) text.pop_back();
}

// Every "^(" text ")" becomes "^" and its value: m^(1/2) gives m^0.5,
// s^(-1) gives s^1 with the marker minus before the 1.
static bool RewriteFractionalPowers(std::string& g) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = g.find("^(", from);
    if (at == std::string::npos) return true;
    const std::size_t close = g.find(')', at + 2);
    if (close == std::string::npos) {
      SetError(kErrUnmatchedParens);
      return false;
    }
    Real value = 0.0L;
    if (!EvaluatePowerText(g.substr(at + 2, close - at - 2), value)) {
      SetError(kErrSyntax);
      return false;
    }
    // The power is rounded here, so m^(1/3) enters the exponents as 0.33333 and not as a third.
    std::string text = WriteUnitPower(kFractionalPowerForm, value);
    TrimFractionZeros(text, '.');
    if (!text.empty() && text.front() == '-') text.front() = kUnaryMinusMark;
    // Replaces "(" through ")" and keeps the "^". In m^(1/2) at is 1 and close is 6, so the five
    // characters from position 2 become 0.5.
    g.replace(at + 1, close - at, text);
    from = at + 1;
  }
}

static bool IsGroupPowerChar(char c) {
  return IsDigit(c) || c == '.' || c == '(' || c == ')' || c == '-' ||
         c == kUnaryMinusMark;
}

// Raises `group` to the power written at the start of `after` (the text
// behind a group's "^").
static bool ApplyGroupPower(std::string_view after, UnitProduct& group) {
  std::size_t k = 0;
  while (k < after.size() && IsGroupPowerChar(after[k])) ++k;
  std::string run(after.substr(0, k));
  // A closing parenthesis beyond the opened ones belongs to the surrounding text, not to the
  // power: "2)" is read as 2.
  if (!run.empty() && run.back() == ')' &&
      CountOf(run, ')') > CountOf(run, '(')) {
    run.pop_back();
  }
  if (run.size() >= 2 && run.front() == '(' && run.back() == ')') {
    run = run.substr(1, run.size() - 2);
  }
  if (!run.empty() && run.front() == kUnaryMinusMark) run.front() = '-';
  Real power = 0.0L;
  if (ReadUnitPower(run, power) != 0) {
    SetError(kErrNotANumber, after);
    return false;
  }
  // Factor and exponents are raised together. For /(b)^2 the group already holds 1/b, so the
  // exponents of b come out as -2 times their table values.
  group.factor = PowerReal(group.factor, power);
  for (Real& e : group.dims) e *= power;
  return true;
}

// The ")" that closes the "(" at `open`, npos when there is none.
static std::size_t UnitExpressionMatchingClose(std::string_view s,
                                               std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// One piece of the expression: a prefix term, a parenthesised content with
// its power, and a trailing term.
static bool ParseGroup(std::string g, UnitProduct& acc) {
  const std::size_t opens = CountOf(g, '(');
  if (opens != CountOf(g, ')')) {
    SetError(kErrUnitParentheses);
    return false;
  }
  // Strips the pair that EnclosePrefixOfFirstGroup puts around the first piece. The count of one
  // matters: without it (a)/(b) would lose two parentheses that do not belong together.
  if (g.size() >= 2 && g.front() == '(' && g.back() == ')' && opens == 1) {
    g = g.substr(1, g.size() - 2);
  }
  // Has to run before the loop, which takes each "(" it finds as the start of a group and would
  // mistake the one in "^(" for it.
  if (!RewriteFractionalPowers(g)) return false;
  UnitProduct group;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t open = g.find('(', pos);
    if (open == std::string::npos) break;
    const std::size_t close = UnitExpressionMatchingClose(g, open);
    // Equal counts do not prove proper nesting: ")(" has one of each and still no close for its
    // "(".
    if (close == std::string_view::npos) {
      SetError(kErrUnitParentheses);
      return false;
    }
    std::string prefix(TrimBlanksAndControls(g.substr(pos, open - pos)));
    // With a "/" in front, the content is parsed as a term of its own and would forget the
    // division. For /(ft3/lbm) it becomes /ft3/lbm, so ft3 divides and lbm multiplies.
    const bool content_below =
        !prefix.empty() && (prefix.front() == '/' || prefix.back() == '/');
    if (!prefix.empty() && (prefix.front() == '-' || prefix.front() == '*')) {
      prefix.erase(0, 1);
    }
    if (!ParseTerm(prefix, group)) return false;
    std::string content(
        TrimBlanksAndControls(g.substr(open + 1, close - open - 1)));
    if (content_below) {
      KYV_GCC12_STRING_WARNINGS_OFF
      content.insert(0, "/");
      KYV_GCC12_STRING_WARNINGS_ON
      if (content.starts_with("//")) content.erase(0, 1);
    }
    if (!ParseTerm(content, group)) return false;
    pos = close + 1;
    if (pos < g.size() && g[pos] == '^') {
      if (!ApplyGroupPower(std::string_view(g).substr(pos + 1), group)) {
        return false;
      }
      // The piece is gathered in its own product and joined to acc after the power is applied, so
      // the power cannot reach earlier pieces.
      MultiplyIn(acc, group);
      return true;  // what follows the power is ignored
    }
  }
  if (!ParseTerm(std::string_view(g).substr(pos), group)) return false;
  MultiplyIn(acc, group);
  return true;
}

// "*" becomes "-" unless it stands between ")" and "(".
static void StarsToHyphens(std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '*') continue;
    const bool between_groups =
        i > 0 && s[i - 1] == ')' && i + 1 < s.size() && s[i + 1] == '(';
    if (!between_groups) s[i] = '-';
  }
}

// a/(b...) becomes (a)/(b...) and a-(b...) becomes (a)*(b...), so that the
// text before the first group is a piece of its own.
static void EnclosePrefixOfFirstGroup(std::string& s) {
  // kJ/(kg-K) becomes (kJ)/(kg-K), the character before "(" being taken as the operator. The split
  // matters for powers: in a/(b)^2 the a would otherwise share a piece with b and be squared too.
  const std::size_t p = s.find('(');
  if (p == std::string::npos || p < 1 || s[p - 1] == '^') return;
  KYV_GCC12_STRING_WARNINGS_OFF
  s = "(" + s.substr(0, p - 1) + ")" + s.substr(p - 1);
  KYV_GCC12_STRING_WARNINGS_ON
}

// Where the piece starting at `pos` ends; `next` is where the next starts.
static std::size_t PieceEnd(std::string_view s, std::size_t pos,
                            std::size_t& next) {
  int depth = 0;
  for (std::size_t i = pos; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // The piece runs on until the outermost group closes, then takes in a power behind it:
      // (a)^2/(b) gives "(a)^2" and then "/(b)".
      if (--depth > 0) continue;
      std::size_t end = i + 1;
      if (end < s.size() && s[end] == '^') {
        ++end;
        while (end < s.size() && s[end] != '*' && s[end] != '(' &&
               s[end] != '/') {
          ++end;
        }
      }
      next = end;
      return end;
    } else if (c == '*' && depth <= 0) {
      // A "*" outside parentheses is dropped between pieces. Directly after a group this yields an
      // empty piece, which ParseGroup accepts as 1.
      next = i + 1;
      return i;
    }
  }
  next = s.size();
  return s.size();
}

// Two "/" in one stretch that no "(" interrupts and that does not return
// to the top level between them.
static bool HasTwoDivisionsInStretch(std::string_view rest) {
  int depth = 0;
  int divisions = 0;
  for (const char c : rest) {
    if (c == '(') {
      ++depth;
      divisions = 0;
    } else if (c == ')') {
      // Returning to the top level starts a new count, so (a/b)/(c/d) passes although it holds
      // three divisions.
      if (--depth <= 0) {
        depth = 0;
        divisions = 0;
      }
    } else if (c == '/' && ++divisions >= 2) {
      return true;
    }
  }
  return false;
}

static std::string ShowMarkerMinus(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), kUnaryMinusMark, '-');
  return s;
}

// Drops an enclosing "[" "]", the quotes, and makes "*" a "-".
static std::string CleanConversionText(std::string_view text) {
  std::string s(text);
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
    s = s.substr(1, s.size() - 2);
  }
  s = DeleteQuotes(s);
  StarsToHyphens(s);
  return s;
}

static int FactorDecimals(Real magnitude) {
  // Larger factors get fewer decimals: for 25.4, 3.2347 / 2.3025 is 1.405, and trunc(9 - 1.405)
  // gives 7.
  const Real d =
      std::trunc(kMaxFactorDecimals - std::log(magnitude) / kLn10Rounded);
  // Written as a negated range test so that a NaN also ends in the maximum and never reaches the
  // cast. Small factors land here as well: 0.01 computes 11 and gets 9.
  if (!(d >= 0.0L && d <= kMaxFactorDecimals)) return kMaxFactorDecimals;
  return static_cast<int>(d);
}

// 1.50000E+07 gives 1.5E07: zeros before "E", a bare point and "+" go.
static std::string ScientificFactorText(Real x) {
  std::string text = FormatNumber(kScientificFactorForm, x);
  for (std::size_t at = text.find("0E"); at != std::string::npos;
       at = text.find("0E")) {
    text.erase(at, 1);
  }
  // This and the next two steps depend on their order: "E+0" must be tested while the "+" is still
  // there, and the point touches the "E" once the zeros are gone. 2.00000E+07 goes through 2.E+07
  // and 2E+07 to 2E07.
  if (text.ends_with("E+0")) text.erase(text.size() - 3);
  ReplaceAllAnsi(std::string{G().DecimalSeparator, 'E'}, "E", text);
  ReplaceAllAnsi("E+", "E", text);
  return text;
}

static bool IsTemperatureLetter(std::string_view s) {
  return s.size() == 1 &&
         std::string_view("CKFR").find(s[0]) != std::string_view::npos;
}

// A temperature in scale `from` in scale `to`, offsets included.
static Real UnitExpressionConvertTemperature(char from, char to, Real x) {
  // Expects two upper-case letters from C, K, F and R. In each case the last return serves the one
  // scale not tested before it, so another letter would be silently converted as if it were valid.
  if (from == to) return x;
  switch (from) {
    case 'C':
      if (to == 'K') return x + kKelvinAtZeroC;
      if (to == 'F') return x * 9.0L / 5.0L + kFahrenheitAtZeroC;
      return (x + kKelvinAtZeroC) * kRankinePerKelvin;
    case 'K':
      if (to == 'C') return x - kKelvinAtZeroC;
      if (to == 'F')
        return (x - kKelvinAtZeroC) * kRankinePerKelvin + kFahrenheitAtZeroC;
      return x * kRankinePerKelvin;
    case 'F':
      if (to == 'C') return (x - kFahrenheitAtZeroC) / kRankinePerKelvin;
      if (to == 'K')
        return (x - kFahrenheitAtZeroC) / kRankinePerKelvin + kKelvinAtZeroC;
      return x + kRankineAtZeroF;
    default:  // R
      if (to == 'C') return x / kRankinePerKelvin - kKelvinAtZeroC;
      if (to == 'K') return x / kRankinePerKelvin;
      return x - kRankineAtZeroF;
  }
}

}  // namespace kyv

kyv::Real kyv::ParseUnitExpression(std::string_view text, UnitDims& dims) {
  std::string s = StripBackslashAndBraces(text);
  RemoveRedundantParens(s);
  StarsToHyphens(s);
  std::replace(s.begin(), s.end(), kUnitExpressionMiddleDot, '-');
  // Products before a group become "*", where PieceEnd can split. Hyphens from stars and middle
  // dots must exist by now, so this follows both replacements.
  ReplaceAllAnsi("-(", "*(", s);
  std::replace(s.begin(), s.end(), kUnaryMinusMark, '-');
  EnclosePrefixOfFirstGroup(s);
  UnitProduct acc;
  bool ok = true;
  for (std::size_t pos = 0; ok && pos < s.size();) {
    // Tests the whole remaining text before each piece, so a/b/c is refused before any of it is
    // multiplied in.
    if (HasTwoDivisionsInStretch(std::string_view(s).substr(pos))) {
      RaiseWithMessageAsText(kErrUnitDivisions);
      ok = false;
      break;
    }
    std::size_t next = pos;
    const std::size_t end = PieceEnd(s, pos, next);
    ok = ParseGroup(s.substr(pos, end - pos), acc);
    // PieceEnd sets next beyond pos on every path, which is what ends this loop.
    pos = next;
  }
  if (ok && CountOf(s, '(') > CountOf(s, ')')) SetError(kErrUnitParentheses);
  dims = acc.dims;
  return acc.factor;
}

// The found flag is dropped, so a caller tells an unknown name from a dimensionless one by the
// error state.
kyv::Real kyv::LookupUnit(std::string_view name, UnitDims& dims) {
  Real factor = 1.0L;
  (void)FindUnitFactor(name, factor, dims);
  return factor;
}

bool kyv::CompareUnitDims(std::string_view text1, const UnitDims& dims1,
                          std::string_view text2, const UnitDims& dims2) {
  if (UnitDimsAgree(dims1, dims2)) return true;
  SetError(kErrInconsistentUnits, ShowMarkerMinus(text1), DimensionText(dims1),
           ShowMarkerMinus(text2), DimensionText(dims2));
  G().NextHelpContext = kHelpInconsistentUnits;
  return false;
}

void kyv::GetUnitConversionFactor(std::string_view from, std::string_view to,
                                  Real& factor, std::string& factor_text) {
  Globals& g = G();
  if (HasError(g)) return;
  const std::string a = CleanConversionText(from);
  const std::string b = CleanConversionText(to);
  if (HasError(g)) return;
  UnitDims d1{};
  UnitDims d2{};
  Real f1 = ParseUnitExpression(a, d1);
  if (HasError(g)) return;
  Real f2 = ParseUnitExpression(b, d2);
  if (HasError(g)) return;
  // With a name defined twice, try its later definition for the first
  // unit, then for both.
  if (!CompareUnitDims(a, d1, b, d2)) {
    // The second unit keeps its first reading for one comparison and is parsed in the new
    // direction only if that fails. The old error must be cleared first, or the checks that follow
    // would take it for a new one.
    g.UnitSearchBackward = !g.UnitSearchBackward;
    ClearError(g);
    f1 = ParseUnitExpression(a, d1);
    if (!HasErrorOrWarning(g) && !CompareUnitDims(a, d1, b, d2)) {
      ClearError(g);
      f2 = ParseUnitExpression(b, d2);
      if (!HasErrorOrWarning(g)) (void)CompareUnitDims(a, d1, b, d2);
    }
  }
  if (IsError(g, kErrInconsistentUnits)) {
    factor = 1.0L;
    KYV_GCC12_STRING_WARNINGS_OFF
    factor_text = "1";
    KYV_GCC12_STRING_WARNINGS_ON
    return;
  }
  if (HasError(g)) return;
  // Both factors lead to base units, so their quotient goes from one unit to the other: with
  // 0.3048 for ft and 0.0254 for in, ft to in gives 12.
  factor = f1 / f2;
  factor_text = StripThousandSep(FormatConversionFactor(factor));
}

std::string kyv::FormatConversionFactor(Real x) {
  const Real magnitude = std::fabs(x);
  DecForm form{DecStyle::FixedDecimal, 1};
  // The negated test sends a NaN to FactorDecimals, which copes with it, while 0 keeps the single
  // decimal.
  if (!(magnitude <= kTinyFactor)) form.Digits = FactorDecimals(magnitude);
  std::string text = FormatNumber(form, x);
  TrimFractionZeros(text, G().DecimalSeparator);
  if (magnitude > kFixedFactorHigh || magnitude < kFixedFactorLow) {
    text = ScientificFactorText(x);
  }
  return text;
}

kyv::Real kyv::ConvertUnitValue(std::string_view from_in,
                                std::string_view to_in, Real value) {
  if (value >= kNoValue) return kNoValue;
  std::string from(TrimBlanksAndControls(from_in));
  std::string to(TrimBlanksAndControls(to_in));
  if (to.empty()) return 0.0L;
  if (from.empty()) {
    SetError(kErrFreeText);
    G().ErrorText = "No units were given to convert from.";
    return 0.0L;
  }
  if (from.front() == '[') from.erase(0, 1);
  if (!from.empty() && from.back() == ']') from.pop_back();
  from = UpperAscii(from);
  to = UpperAscii(to);
  if (!from.empty() && from.front() == kUnitExpressionDegreeSign)
    from.erase(0, 1);
  if (to.front() == kUnitExpressionDegreeSign) to.erase(0, 1);
  // Offsets apply when both sides are bare scale letters. Otherwise the conversion is a pure
  // factor, which suits temperature differences inside compound units.
  if (IsTemperatureLetter(from) && IsTemperatureLetter(to)) {
    return UnitExpressionConvertTemperature(from[0], to[0], value);
  }
  Real factor = 1.0L;
  std::string factor_text;
  GetUnitConversionFactor(from, to, factor, factor_text);
  // After a failed conversion factor is still 1, so the value comes back unchanged and the error
  // state alone tells that it was not converted.
  return factor * value;
}

void kyv::RemoveRedundantParens(std::string& text) {
  std::replace(text.begin(), text.end(), kUnaryMinusMark, '-');
  // Each removal shortens the text, so the loop ends.
  for (bool removed = true; removed;) {
    removed = false;
    std::vector<std::size_t> opens;
    for (std::size_t i = 0; i < text.size() && !removed; ++i) {
      if (text[i] == '(') {
        opens.push_back(i);
        continue;
      }
      if (text[i] != ')' || opens.empty()) continue;
      const std::size_t open = opens.back();
      opens.pop_back();
      const bool nested = !opens.empty();
      const bool keep_open = open == 0 || text[open - 1] == '/';
      const bool keep_close =
          i + 1 == text.size() || text[i + 1] == '/' || text[i + 1] == '^';
      // For a/((b)-c) the inner pair is nested and touches neither "/" nor "^", so a/(b-c)
      // remains. A pair before "^" must stay because the power covers its whole content.
      if (!nested || keep_open || keep_close) continue;
      // The closing one goes first, since erasing the opening one would shift its position. The
      // scan then restarts, as the positions in opens no longer fit the text.
      text.erase(i, 1);
      text.erase(open, 1);
      removed = true;
    }
  }
}
