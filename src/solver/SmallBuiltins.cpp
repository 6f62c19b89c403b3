// SmallBuiltins.cpp - guarded trigonometry, AND/OR operands and the
// temperature conversion.
#include "solver/SmallBuiltins.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/catalog/TemperatureScales.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/EvalConstants.h"

namespace kyv {

// Evaluates single built-ins on plain numbers: inverse trigonometry with its end points cut off,
// logic on rounded operands, and temperature conversion. A temperature call first turns both unit
// operands into scales, through the string table and, for a "$" reference, through the document's
// routines or blocks. The value then goes to Kelvin and from there to the target scale. Bad
// operands set the shared error state and yield the failed result, so a caller has to look at the
// error, not just the number.
static constexpr std::int32_t kLogicalHelpContext = 176;
static constexpr std::int32_t kTemperatureHelpContext = 323;
// Position of a scale letter in this text selects its conversion.
static constexpr std::string_view kScaleLetters = "CFKR";

namespace {
// The order must match kScaleLetters, because a letter's position there is cast straight to this
// type: "K" at position 2 becomes Kelvin.
enum class Scale { Celsius, Fahrenheit, Kelvin, Rankine };
}  // namespace

// 0 or 1 as a truth value; nullopt for anything else.
static std::optional<bool> TruthValue(Real x) {
  // Rounding comes first, so 0.7 counts as true and 1.6, which rounds to 2, is rejected.
  const auto n = RoundToInt32(x);
  if (!n || (*n != 0 && *n != 1)) return std::nullopt;
  return *n == 1;
}

// A whole number from `text`, which it must fill entirely.
static std::optional<std::int32_t> SmallBuiltinsWholeNumber(
    std::string_view text) {
  std::int32_t n = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), n);
  // Comparing the end pointer rejects trailing characters such as "12a"; empty text and numbers
  // beyond 32 bits fail through the error code.
  if (ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return n;
}

// The text of the string number held in `value`; "??" when it is none.
static std::string StringOfValue(Real value) {
  const auto n = RoundToInt32(value);
  return n ? StringTableText(*n) : std::string("??");
}

// The string held by what "$n_m" names: parameter m of the routine when
// inside one, else variable m of block n. Empty when it names nothing.
static std::string ReferencedText(std::string_view reference,
                                  std::int32_t routine_no) {
  const std::size_t underscore = reference.find('_');
  if (underscore == std::string_view::npos) return {};
  const auto n = SmallBuiltinsWholeNumber(reference.substr(0, underscore));
  const auto m = SmallBuiltinsWholeNumber(reference.substr(underscore + 1));
  if (!n || !m) return {};
  // Inside a routine only m selects the value, though n must still parse. Outside, "3_12" reads
  // blocks[3] and Variable[11], as blocks count from 0 and variables from 1.
  if (routine_no > 0) {
    const auto& table = DocumentState().FuncProcTable;
    if (routine_no >= static_cast<std::int32_t>(table.size()) ||
        !table[routine_no])
      return {};
    for (const ParRec* p = table[routine_no]->FirstParHndl; p; p = p->next)
      if (p->ParVarNo == *m) return StringOfValue(p->Value);
    return {};
  }
  const auto& blocks = DocumentState().BlockList;
  if (*n < 0 || *n >= static_cast<std::int32_t>(blocks.size()) || !blocks[*n])
    return {};
  const BlockRec& block = *blocks[*n];
  if (*m < 1 || *m > static_cast<std::int32_t>(block.Variable.size()) ||
      !block.Variable[*m - 1])
    return {};
  return StringOfValue(block.Variable[*m - 1]->Value);
}

// The scale a unit operand names, nullopt when it names none.
static std::optional<Scale> ScaleOf(Real operand, std::int32_t routine_no) {
  const auto code = RoundToInt32(operand);
  if (!code) return std::nullopt;
  // Codes above kUnitTextCode carry the string number as an offset: 216018 means string 12.
  const std::int32_t number =
      *code > kUnitTextCode ? *code - kUnitTextCode : *code;
  std::string text = UpperAscii(StringTableText(number));
  // A reference is followed once only. If the text it yields is itself a reference, the length
  // test below turns it down.
  if (text.starts_with('$'))
    text = UpperAscii(
        ReferencedText(std::string_view(text).substr(1), routine_no));
  if (text.size() != 1) return std::nullopt;
  const std::size_t pos = kScaleLetters.find(text[0]);
  if (pos == std::string_view::npos) return std::nullopt;
  return static_cast<Scale>(pos);
}

// Going through Kelvin needs one formula per scale in each direction instead of one for every pair
// of scales.
static Real ToKelvin(Scale scale, Real t) {
  switch (scale) {
    case Scale::Celsius:
      return t + kKelvinAtZeroC;
    case Scale::Fahrenheit:
      return (t - kFahrenheitAtZeroC) / kRankinePerKelvin + kKelvinAtZeroC;
    case Scale::Kelvin:
      return t;
    case Scale::Rankine:
      return t / kRankinePerKelvin;
  }
  return t;
}

static Real FromKelvin(Scale scale, Real t) {
  switch (scale) {
    case Scale::Celsius:
      return t - kKelvinAtZeroC;
    case Scale::Fahrenheit:
      return (t - kKelvinAtZeroC) * kRankinePerKelvin + kFahrenheitAtZeroC;
    case Scale::Kelvin:
      return t;
    case Scale::Rankine:
      return t * kRankinePerKelvin;
  }
  return t;
}

}  // namespace kyv

kyv::Real kyv::GuardedTan(Real x) {
  // Only exact equality takes this branch; neighbouring values go through the division.
  if (x == kHalfPiReal) return kInfinity;
  return std::sin(x) / std::cos(x);
}

kyv::Real kyv::ArcSinGuarded(Real x) {
  // The limits keep the root away from zero and negative arguments. Inside them 0.5 gives
  // arctan(0.5 / 0.8660) = 0.5236, which is pi/6.
  if (x >= 1.0L) return kHalfPiReal;
  if (x <= -1.0L) return -kHalfPiReal;
  return std::atan(x / std::sqrt(1.0L - x * x));
}

kyv::Real kyv::ArcCosGuarded(Real x) {
  if (x >= 1.0L) return 0.0L;
  if (x <= -1.0L) return kPiReal;
  // A negative x makes the arctangent negative, which carries the result past pi/2: -0.5 gives
  // 1.5708 + 0.5236 = 2.0944.
  return kHalfPiReal - std::atan(x / std::sqrt(1.0L - x * x));
}

bool kyv::CheckLogicalOperands(Real a, Real b, bool& a_set, bool& b_set) {
  // Both operands are tested whatever the first one holds, so 0 AND 5 is an error, not 0. The
  // outputs are written only when both pass.
  const auto a_truth = TruthValue(a);
  const auto b_truth = TruthValue(b);
  if (!a_truth || !b_truth) {
    SetError(kErrLogicalOperand);
    ErrorState().NextHelpContext = kLogicalHelpContext;
    return false;
  }
  a_set = *a_truth;
  b_set = *b_truth;
  return true;
}

kyv::Real kyv::LogicalAnd(Real a, Real b) {
  bool a_set = false;
  bool b_set = false;
  if (!CheckLogicalOperands(a, b, a_set, b_set)) return kFailedResult;
  return a_set && b_set ? 1.0L : 0.0L;
}

kyv::Real kyv::LogicalOr(Real a, Real b) {
  bool a_set = false;
  bool b_set = false;
  if (!CheckLogicalOperands(a, b, a_set, b_set)) return kFailedResult;
  return a_set || b_set ? 1.0L : 0.0L;
}

kyv::Real kyv::ConvertTemperature(Real from, Real to, Real t,
                                  std::int32_t routine_no) {
  const auto from_scale = ScaleOf(from, routine_no);
  const auto to_scale = ScaleOf(to, routine_no);
  if (!from_scale || !to_scale) {
    SetError(kErrTemperatureScale);
    ErrorState().NextHelpContext = kTemperatureHelpContext;
    return kFailedResult;
  }
  return FromKelvin(*to_scale, ToKelvin(*from_scale, t));
}
