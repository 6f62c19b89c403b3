// PropertyCalls.cpp - property function calls in statement text: the
// substance argument, the lettered inputs, the call site's object and its
// probe in checking mode.
#include "compiler/PropertyCalls.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "compiler/Compilation.h"
#include "compiler/EquationOperands.h"
#include "compiler/VariableNames.h"
#include "core/catalog/PropertyFunctionTable.h"
#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "properties/framework/PropertyDispatch.h"
#include "properties/framework/PropertyFactory.h"

namespace kyv {

static constexpr std::int32_t kHelpPropertyCall = 129;
static constexpr std::size_t kSubstanceNameCapacity = 30;
// The input letters; a letter's code is its 1-based position. The second V
// is never reached.
static constexpr std::string_view kPropertyInputLetters = "TPHUSVXCKVBDWR";
static constexpr std::int32_t kMoistAirNo = 2;
static constexpr std::int32_t kAmmoniaWaterNo = 158;

namespace {
// The substance of one call as ReadSubstanceArg leaves it.
struct SubstanceArg {
  std::int32_t number = -1;
  std::string text;  // what stands for the substance in the call
  std::int32_t string_no = 0;
  bool inputs_follow = false;  // a separator, not ")", ended the name
};
}  // namespace

static bool IsStringVariableName(std::string_view name) {
  if (!name.empty() && name.back() == '$') return true;
  return !name.empty() && name.back() == ']' &&
         name.find("$[") != std::string_view::npos;
}

// The end (exclusive) of the substance name that starts at `a`, or npos
// after error 27.
static std::size_t SubstanceEnd(const std::string& text, std::size_t a,
                                const PropertyFunctionRec& entry) {
  const char sep = G().ArgSeparator;
  std::size_t e = std::string::npos;
  if (a < text.size() && text[a] == '\'') {
    e = text.find('\'', a + 1);
    return e == std::string::npos ? e : e + 1;
  }
  if (entry.NInputs != 0) e = text.find(sep, a);
  if (e == std::string::npos && entry.NInputs > 0) return e;
  if (e == std::string::npos) e = text.find(')', a);
  if (e == std::string::npos) return e;
  // Names such as R1233zd(E) hold a parenthesis.
  const std::string_view name(text.data() + a, e - a);
  if (name.find('(') != std::string_view::npos &&
      name.find(')') == std::string_view::npos) {
    const std::size_t close = text.find(')', e);
    if (close == std::string::npos) return close;
    e = close + 1;
  }
  return e;
}

// The substance number of a name of the substance table or the NASA data
// base (which adds it); -1 after an error.
static std::int32_t LookUpSubstance(const std::string& name) {
  Globals& g = G();
  const std::string upper = UpperAscii(name);
  if (!g.SubstanceTable.empty() && g.SubstanceTable[0].UpperName == upper)
    return 0;
  const std::int32_t before = g.NSubstances;
  const std::int32_t n = FindOrAddSubstance(upper);
  if (n < 0 && IsError(kErrUnknownSubstance))
    SetError(kErrUnknownSubstance, name);
  if (n > before) g.NeedSecondPass = true;
  return n;
}

// Whether `name` (any case) is an entry of the substance table.
static bool InSubstanceTable(const std::string& name) {
  const Globals& g = G();
  const std::string upper = UpperAscii(name);
  const auto size = static_cast<std::int32_t>(g.SubstanceTable.size());
  for (std::int32_t i = 0; i <= g.NSubstances && i < size; ++i)
    if (g.SubstanceTable[i].UpperName == upper) return true;
  return false;
}

// Reads the substance argument after "(" at `open`, removes it and its
// separator (and the "(" of a call without inputs) from `text`.
static SubstanceArg ReadSubstanceArg(std::string& text, std::size_t open,
                                     const PropertyFunctionRec& entry,
                                     const IdentifierRec& id) {
  SubstanceArg arg;
  const std::size_t a = open + 1;
  const std::size_t e = SubstanceEnd(text, a, entry);
  if (e == std::string::npos || e - a > kSubstanceNameCapacity + 2) {
    SetError(kErrPropertySyntax);
    G().NextHelpContext = kHelpPropertyCall;
    return arg;
  }
  std::string name = text.substr(a, e - a);
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
    name = name.substr(1, name.size() - 2);
  if (IsStringVariableName(name)) {
    arg.number = 0;
    arg.text = name;
  } else {
    const bool table_solid = UpperAscii(name) == "K2CO3" &&
                             UpperAscii(text).find("C=") == std::string::npos;
    const std::int32_t position =
        table_solid || !InSubstanceTable(name) ? FindIncompressible(name) : 0;
    arg.number = table_solid || position > 0 ? kIncompressibleSubstanceNo
                                             : LookUpSubstance(name);
    if (arg.number < 0) return arg;
    if (arg.number == kIncompressibleSubstanceNo) arg.string_no = position;
    if (arg.number > 0 && arg.number != kIncompressibleSubstanceNo) {
      const SubstanceRec& entry_rec = G().SubstanceTable[arg.number];
      ApplyNameCase(name, entry_rec.Name, EditorPosition(id.Start),
                    NameKind::Keyword);
      arg.text = "'" + entry_rec.Name + "'";
      arg.string_no = StoreStringValue(entry_rec.Name);
    } else {
      arg.text = arg.number == 0 ? "'" + name + "'" : "0";
    }
  }
  // The name and the separator or ")" after it.
  arg.inputs_follow = e < text.size() && text[e] == G().ArgSeparator;
  text.erase(a, std::min(e + 1, text.size()) - a);
  return arg;
}

// The input code of `letter` for substance `n`; 0 after error 28.
static std::int32_t InputCode(char letter, std::int32_t n, bool first,
                              char before, std::int32_t read) {
  const Globals& g = G();
  const std::size_t pos = kPropertyInputLetters.find(letter);
  const bool real = n >= 1 && n <= kIncompressibleSubstanceNo;
  const bool brine = n >= 1 &&
                     n < static_cast<std::int32_t>(g.SubstanceTable.size()) &&
                     g.SubstanceTable[n].Kind == kKindBrine;
  const bool psych_letter =
      letter == 'B' || letter == 'D' || letter == 'W' || letter == 'R';
  const bool refused =
      before != (first ? '(' : g.ArgSeparator) ||
      pos == std::string_view::npos || (real && letter == 'K') ||
      (real && letter == 'C' && !brine && n != kAmmoniaWaterNo) ||
      (psych_letter && n != 0 && n != kMoistAirNo) || read >= 3;
  if (refused) {
    SetError(kErrPropertyIndicator);
    if (pos == std::string_view::npos) G().NextHelpContext = kHelpPropertyCall;
    return 0;
  }
  if (letter == 'C' && brine) return kInBrineC;
  if (letter == 'C' && n == kAmmoniaWaterNo) return kInAmmoniaX;
  return static_cast<std::int32_t>(pos) + 1;
}

// Reads the lettered inputs from `start` (just after the "("), removing
// each letter and its "=", and puts ", substance" before the closing ")".
static void ReadPropertyInputs(std::string& text, std::size_t start,
                               PropertyObject& object,
                               const std::string& substance_text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  int depth = 1;
  std::size_t i = start;
  for (; i < text.size() && depth > 0 && !HasError(g); ++i) {
    const char c = text[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c != '=' || depth != 1 || i < start + 1) continue;
    char letter = UpperAscii(text[i - 1]);
    if (object.SubstanceNo == kAmmoniaWaterNo && letter == 'X') letter = 'C';
    if (object.SubstanceNo == kAmmoniaWaterNo && letter == 'Q') letter = 'X';
    const char before = i >= 2 ? text[i - 2] : '\0';
    const std::int32_t code =
        InputCode(letter, object.SubstanceNo, object.NIndVar == 0, before,
                  object.NIndVar);
    if (code == 0) return;
    object.VarType[object.NIndVar++] = code;
    text.erase(i - 1, 2);
    comp.TextOffsetCorrection += 1;
    i -= 2;
  }
  if (depth != 0 || object.NIndVar == 0) {
    SetError(kErrPropertySyntax);
    g.NextHelpContext = kHelpPropertyCall;
    return;
  }
  // i is one past the closing ")".
  text.insert(i - 1, std::string(1, g.ArgSeparator) + substance_text);
}

// Token and sub-code pairs the compiler probes in checking mode.
static bool IsProbed(std::int32_t token, std::int32_t sub, std::int32_t n) {
  switch (token) {
    case kTokVolume:
      return sub == 1 || sub == 2;
    case kTokStateFunction:
      return (sub >= 1 && sub <= 4) || sub == 11;
    case kTokSubstanceConstant:
      return (sub >= 1 && sub <= 8) || sub == 12 || sub == 14;
    case kTokSaturation:
      return sub == 1;
    case kTokSolidLiquidBrine:
      return sub >= 1 && sub <= 9 && n >= 1;
    default:
      return token >= kTokTemperature && token <= kTokQuality;
  }
}

static void Probe(PropertyObject& object, std::int32_t token,
                  std::int32_t sub) {
  if (!IsProbed(token, sub, object.SubstanceNo)) return;
  const PropertyConversion unconverted(false);
  object.Checking = true;
  const PropInfoItems ones{1.0L, 1.0L, 1.0L};
  if (token == kTokSubstanceConstant) {
    (void)CallConstantOperation(object, sub == 12 ? 5 : sub);
  } else {
    (void)CallStateOperation(object, token, sub, ones);
  }
  object.Checking = false;
}

}  // namespace kyv

bool kyv::ReadPropertyCall(std::string& text, std::size_t& next,
                           IdentifierRec& id) {
  if (id.Next != '(') return false;
  const PropertyFunctionRec* entry = FindPropertyFunction(id.Upper, id.Next);
  if (entry == nullptr) return false;
  Globals& g = G();
  Compilation& comp = CompilationState();
  ApplyNameCase(id.Typed, entry->Name, EditorPosition(id.Start),
                NameKind::Function);
  text.replace(id.Start, id.End - id.Start, 1, static_cast<char>(entry->Token));
  comp.TextOffsetCorrection += static_cast<std::int32_t>(id.End - id.Start) - 1;
  const std::size_t open = id.Start + 1;
  const SubstanceArg arg = ReadSubstanceArg(text, open, *entry, id);
  if (HasError(g) || arg.number < 0) return true;
  std::unique_ptr<PropertyObject> made = CreatePropertyObject(arg.number);
  MarkNotReusable();
  if (HasError(g) || !made || g.CurrentEqn == nullptr) return true;
  PropertyObject& object = *made;
  object.ExternalStrNo = arg.string_no;
  object.CodeCharNo = entry->Token;
  object.NIndVar = 0;
  object.VarType = {};
  g.CurrentEqn->PropFuncs.push_back(std::move(made));
  if (entry->NInputs != 0 && arg.inputs_follow) {
    ReadPropertyInputs(text, open + 1, object, arg.text);
  } else {
    // No inputs, or inputs that may be and were left out: the substance
    // is the only argument.
    text.replace(open, 1, "(" + arg.text + ")");
  }
  if (HasError(g)) return true;
  Probe(object, entry->Token, entry->SubCode);
  if (HasError(g)) return true;
  if (entry->SubCode > 0)
    text.insert(open + 1, std::to_string(entry->SubCode) +
                              std::string(1, g.ArgSeparator));
  next = id.Start;
  return true;
}
