// FormattedCalls.cpp - the typesetter's rules for calls of built-in
// functions: names in bold with their arguments in parentheses, the
// families whose member is chosen by a sub-code, IF, UnitSystem, the
// functions of lists, array elements with computed indices, CONVERT as a
// unit fraction, ERROR and WARNING, and the property functions of fluids.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalog/FunctionTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/PropertyObject.h"
#include "core/model/SettingsArea.h"
#include "core/model/SubstanceRec.h"
#include "core/model/Tokens.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NameDisplay.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "typeset/FormattedChain.h"
#include "typeset/FormattedLayout.h"
#include "typeset/FormattedWalk.h"

namespace kyv {

namespace {

// One member of a function family: the sub-code that picks it and the name it is drawn with.
// NameIn searches the tables below by code, so their rows may have gaps. For calls laid out by
// SubCoded a gap is filled from the catalogue; for a property function it is an error.
struct NamedCode {
  std::int32_t code;
  std::string_view name;
};

constexpr NamedCode kBesselNames[] = {{1, "I_0"}, {2, "I_1"}, {3, "J_0"},
                                      {4, "J_1"}, {5, "K_0"}, {6, "K_1"},
                                      {7, "Y_0"}, {8, "Y_1"}};
constexpr NamedCode kComplexNames[] = {
    {1, "real"},     {2, "imag"},     {3, "magnitude"}, {4, "angle"},
    {5, "angleDeg"}, {6, "angleRad"}, {7, "conj"},      {8, "cis"}};
// Some names double as keys. SubCoded compares against "GAMMA" to switch to a Greek letter, and
// ShowSpecialArguments compares against "UnitsOf$" to show a variable's name, so respelling such a
// row here turns its special treatment off. Code 7 has no row and goes to the catalogue.
constexpr NamedCode kOneArgNames[] = {{1, "Round"},
                                      {2, "Trunc"},
                                      {3, "arccosh"},
                                      {4, "arcsinh"},
                                      {5, "arctanh"},
                                      {6, "StringVal"},
                                      {8, "Erf"},
                                      {9, "Erfc"},
                                      {10, "Step"},
                                      {11, "lowercase$"},
                                      {12, "UPPERCASE$"},
                                      {13, "StringLen"},
                                      {14, "NLookupRows"},
                                      {15, "GAMMA"},
                                      {16, "FLOOR"},
                                      {17, "SIGN"},
                                      {18, "DIAGRAMWIDTH#"},
                                      {19, "DIAGRAMHEIGHT#"},
                                      {20, "NLookupColumns"},
                                      {21, "Factorial"},
                                      {22, "ShortFileName$"},
                                      {23, "UnitsOf$"},
                                      {24, "TRIM$"},
                                      {25, "CHR$"},
                                      {26, "Ceil"},
                                      {27, "NArrayColumns"},
                                      {28, "NArrayRows"},
                                      {29, "NFileRows"},
                                      {30, "UnitSystem$"},
                                      {31, "TimeStamp$"},
                                      {32, "TimeStamp"},
                                      {33, "FileExists"},
                                      {34, "LookupTabName$"},
                                      {35, "TableTabName$"}};
// "CHI_SQUARE" and "INTEGRALVALUE" are also matched by spelling further down, while UncertaintyOf
// is matched by its code 5 in ShownArgCount. Changing a spelling or a code here needs the same
// change there.
constexpr NamedCode kTwoArgNames[] = {{1, "CONCAT$"},
                                      {2, "STRINGPOS"},
                                      {3, "INTEGRALVALUE"},
                                      {4, "MOD"},
                                      {5, "UncertaintyOf"},
                                      {6, "LOOKUPCOLNAME$"},
                                      {7, "CHI_SQUARE"},
                                      {8, "STRING$"},
                                      {11, "J"},
                                      {12, "Y"},
                                      {13, "I"},
                                      {14, "K"}};
// ConvertTemp, RANDOM and RANDG are recognised by these spellings in ShowSpecialArguments, which
// rewrites their arguments.
constexpr NamedCode kThreeArgNames[] = {
    {1, "COPY$"}, {2, "ConvertTemp"}, {3, "RANDOM"}, {4, "RGB"}, {5, "RANDG"}};
constexpr NamedCode kTableStatNames[] = {
    {1, "SumParametric"}, {2, "AvgParametric"},    {3, "SumLookup"},
    {4, "AvgLookup"},     {5, "StdDevParametric"}, {6, "StdDevLookup"},
    {7, "MinParametric"}, {8, "MaxParametric"},    {9, "MinLookup"},
    {10, "MaxLookup"},    {21, "Uncert.ParDif"},   {22, "Uncert.Percent"},
    {101, "Probability"}};
// Unlike the families of SubCoded, a list function with a code missing here is not looked up in
// the catalogue: ListCall draws it with an empty name.
constexpr NamedCode kListNames[] = {{1, "Min"},  {2, "Max"},     {3, "Average"},
                                    {4, "Sum"},  {5, "Product"}, {6, "StdDev"},
                                    {9, "Print"}};
// Codes 1 and 8 share the name "Cp"; that does no harm, since the lookup goes from code to name
// and not back. The one-letter name "b" is drawn as a Greek letter because kGreekPropertyNames
// contains it.
constexpr NamedCode kStateNames[] = {{1, "Cp"},
                                     {2, "Visc"},
                                     {3, "k"},
                                     {4, "Pr"},
                                     {5, "SoundSpeed"},
                                     {6, "SurfaceTension"},
                                     {7, "b"},
                                     {8, "Cp"},
                                     {9, "Cv"},
                                     {10, "Fugacity"},
                                     {11, "Phase$"},
                                     {12, "Z"},
                                     {13, "k_s"},
                                     {14, "ThermalDiffusivity"},
                                     {15, "KinematicViscosity"}};
constexpr NamedCode kConstantNames[] = {{1, "MolarMass"},
                                        {2, "T_Crit"},
                                        {3, "P_Crit"},
                                        {4, "v_Crit"},
                                        {5, "isIdealGas"},
                                        {6, "AcentricFactor"},
                                        {7, "T_triple"},
                                        {8, "Dipole"},
                                        {9, "Enthalpy_fusion"},
                                        {10, "ek_LJ"},
                                        {11, "sigma_LJ"},
                                        {12, "FluidType$"},
                                        {13, "NormalBoilingPt"},
                                        {14, "Db"},
                                        {15, "Enthalpy_formation"},
                                        {16, "HigherHeatingValue"},
                                        {17, "LowerHeatingValue"}};
constexpr NamedCode kSaturationNames[] = {{1, "T_sat"}, {2, "P_sat"}};
// "r" is listed in kGreekPropertyNames, so Property draws it in the Greek style, while "v" stays
// bold.
constexpr NamedCode kVolumeNames[] = {{1, "v"}, {2, "r"}};
constexpr NamedCode kSolidNames[] = {{1, "FreezingPt"},
                                     {2, "ElectricalResistivity"},
                                     {3, "a"},
                                     {4, "TotalThermalExp"},
                                     {5, "YoungsModulus"},
                                     {6, "PoissonsRatio"},
                                     {7, "UltimateStress"},
                                     {8, "YieldStress"},
                                     {9, "epsilon"},
                                     {10, "Enthalpy_vaporization"},
                                     {11, "MolarMass_soln"},
                                     {12, "IntK"},
                                     {13, "MassFraction"}};
// Elementary indexes this with token - kTokExp, so the order must follow the token numbers from
// kTokExp to kTokTan.
constexpr std::string_view kElementaryNames[] = {"exp", "log", "ln",
                                                 "sin", "cos", "tan"};
// Indexed with token - kTokArcSin, so the order must follow the token numbers from kTokArcSin to
// kTokTanh.
constexpr std::string_view kInverseNames[] = {"arcsin", "arccos", "arctan",
                                              "sinh",   "cosh",   "tanh"};

// Letters of property inputs by input code 1 to 15.
constexpr std::string_view kInputLetters = "TPhusvxCVKBDwRQ";
// FormattedCallsInputLetter maps this input code to 8, whose letter is "C".
constexpr std::int32_t kBrineConcentrationCode = 102;
// For this substance number the input codes 7 and kSpecialQualityCode show other letters than
// usual: 7 gives "Q" and 103 gives "x".
constexpr std::int32_t kSpecialInputSubstance = 158;
constexpr std::int32_t kSpecialQualityCode = 103;

// Style of a Greek name: the Symbol font's letters stand for them.
constexpr std::string_view kGreekPropertyNames = "rwba";
constexpr std::string_view kUnknownFluid = "?";
// A third argument of RANDOM and RANDG that was not given.
constexpr std::string_view kNoSeedText = "99999";
// Messages of ERROR longer than this are cut to kMessageCut and "..".
constexpr std::size_t kMessageLimit = 30;
// With the two dots a cut message has 28 characters, which stays within kMessageLimit.
constexpr std::size_t kMessageCut = 26;
// Multiplied by the horizontal scale in ArrayElement, whereas kEnDashSpacing is added as it is.
constexpr int kArrayIndexSpacing = 6;  // an operator's spacing [pixels]
constexpr int kEnDashSpacing = 4;
// The last row of a table statistic without a row range.
constexpr Real kDefaultLastRow = 999999.0L;

// An empty result means the code has no row. Callers tell this apart from a name and choose
// between the catalogue, an error and an empty name.
std::optional<std::string_view> NameIn(std::span<const NamedCode> table,
                                       std::int32_t code) {
  for (const NamedCode& n : table)
    if (n.code == code) return n.name;
  return std::nullopt;
}

// The catalogue's name of a member the tables above leave out.
std::optional<std::string_view> CatalogueName(std::int32_t token,
                                              std::int32_t code) {
  for (const BuiltinFunctionRec& f : BuiltinFunctionTable())
    if (f.Token == token && f.SubCode == code) return f.Name;
  return std::nullopt;
}

// A token without a table gets an empty span, so NameIn finds nothing and the caller takes its
// path for a missing name.
std::span<const NamedCode> FamilyNames(std::int32_t token) {
  switch (token) {
    case kTokBessel:
      return kBesselNames;
    case kTokComplex:
      return kComplexNames;
    case kTokOneArgFamily:
      return kOneArgNames;
    case kTokTwoArgFamily:
      return kTwoArgNames;
    case kTokThreeArgFamily:
      return kThreeArgNames;
    case kTokTableStatistics:
      return kTableStatNames;
    case kTokStateFunction:
      return kStateNames;
    case kTokSubstanceConstant:
      return kConstantNames;
    case kTokSaturation:
      return kSaturationNames;
    case kTokVolume:
      return kVolumeNames;
    case kTokSolidLiquidBrine:
      return kSolidNames;
    default:
      return {};
  }
}

// Operands the compiler writes above the member of a family.
std::size_t CompiledArgCount(std::int32_t token) {
  // The counts must match what lies on the stack, because SubCoded pops the sub-code straight
  // after the arguments. One too few and an argument would be read as the code; one too many and
  // the code would be taken as an argument. The default of 1 serves the Bessel, complex and
  // one-argument families.
  switch (token) {
    case kTokTwoArgFamily:
    case kTokPolarToRect:
      return 2;
    case kTokThreeArgFamily:
    case kTokTableValue:
      return 3;
    case kTokTableStatistics:
      return 4;
    default:
      return 1;
  }
}

// Of those, the ones shown: the variable numbers behind UncertaintyOf and
// the uncertainty functions, and a statistic's default row range, go.
std::size_t ShownArgCount(std::int32_t token, std::int32_t code,
                          const std::vector<std::optional<Real>>& values) {
  // 99 stands for no limit, as the caller takes the smaller of this and the real number of
  // arguments. A statistic over rows 1 to 999999 shows 2 arguments; over rows 1 to 10 it shows all
  // 4.
  if (token == kTokTwoArgFamily && code == 5) return 1;
  if (token != kTokTableStatistics || code == kSubProbability) return 99;
  if (code == kSubUncertParDif || code == kSubUncertPercent) return 2;
  const bool default_rows =
      values.size() == 4 && values[2] == 1.0L && values[3] == kDefaultLastRow;
  return default_rows ? 2 : 99;
}

std::string ArgSeparatorText() {
  return std::string(1, SettingsState().ArgSeparator) + " ";
}

bool IsPropertyToken(std::int32_t token) {
  return token >= kFirstPropertyToken && token <= kLastPropertyToken;
}

// These tokens have a sub-code on the stack beneath their inputs, and FamilyNames has a table for
// each of them. A token added to one place and not the other would leave its code on the stack or
// find no name for it.
bool HasPropertySubCode(std::int32_t token) {
  return token == kTokVolume || token == kTokStateFunction ||
         token == kTokSubstanceConstant || token == kTokSaturation ||
         token == kTokSolidLiquidBrine;
}

// The array is indexed by the distance from kTokTemperature, so the empty strings hold the places
// of tokens without a fixed name and keep later ones in step. Property reports an error when it
// gets an empty name from here.
std::string_view PropertyName(std::int32_t token) {
  constexpr std::string_view kPlain[] = {"T", "P", "h", "u", "s",
                                         "",  "x", "",  "",  ""};
  if (token >= kTokTemperature && token <= kTokQuality)
    return kPlain[token - kTokTemperature];
  switch (token) {
    case kTokWetBulb:
      return "WB";
    case kTokDewPoint:
      return "DP";
    case kTokHumRat:
      return "w";
    case kTokRelHum:
      return "RH";
    default:
      return "";
  }
}

// Turns an input's code into the letter before its equals sign. Codes count from 1, so 1 gives "T"
// and 3 gives "h". For substance 158, code 7 becomes 15 and shows "Q", and 103 becomes 7 and shows
// "x"; for other substances 7 shows "x" and 103 shows "?". Code 102 becomes 8, "C", whatever the
// substance.
char FormattedCallsInputLetter(std::int32_t code, std::int32_t substance) {
  if (substance == kSpecialInputSubstance && code == 7)
    code = 15;
  else if (substance == kSpecialInputSubstance && code == kSpecialQualityCode)
    code = 7;
  if (code == kBrineConcentrationCode) code = 8;
  if (code < 1 || code > static_cast<std::int32_t>(kInputLetters.size()))
    return '?';
  return kInputLetters[static_cast<std::size_t>(code - 1)];
}

// Items with a Size of 0 or less carry no text to draw, and TextOf skips them too. When no item is
// drawn the head of the chain comes back, so the result is null only for a null chain.
SItemRec* FirstDrawn(SItemRec* chain) {
  for (SItemRec* p = chain; p; p = p->next.get())
    if (p->Size > 0) return p;
  return chain;
}

}  // namespace

// ------------------------------------------------------------ operands

CallLayout::Args CallLayout::PopArgs(std::size_t n) {
  // A request for more operands than the stack holds is cut down, so callers that need an exact
  // number must check the size of the result.
  n = std::min(n, w_.stack.size());
  Args args(n);
  // values_ runs parallel to the returned arguments and is overwritten by the next PopArgs. A
  // caller that needs it beyond that must copy it first; PopCode leaves it alone.
  values_.assign(n, std::nullopt);
  // The last argument lies on top, so the slots are filled from the back: with a, b, c on the
  // stack and c on top, two arguments come out as b, c. The value is read before Pop removes the
  // operand.
  for (std::size_t k = n; k > 0; --k) {
    values_[k - 1] = w_.values.back();
    args[k - 1] = w_.Pop();
  }
  return args;
}

// Empty both when the stack of values is empty and when the top operand is not a number constant.
// It describes the operand still on the stack, so it has to be read before Pop.
std::optional<Real> CallLayout::TopValue() const {
  if (w_.values.empty()) return std::nullopt;
  return w_.values.back();
}

// The integer an operand holds: its value when it is a number constant,
// else what its text reads as.
std::optional<std::int32_t> CallLayout::PopCode() {
  if (w_.stack.empty()) return std::nullopt;
  // The value and the text are both taken before the operand is popped. The operand is used up
  // even when it holds no integer, so what lies beneath is next in either case.
  const std::optional<Real> value = TopValue();
  const std::string text = TextOf(w_.stack.back().get());
  w_.Pop();
  if (value) return RoundToInt32(*value);
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // The whole text must be a number: "12" gives 12 and "12a" gives nothing. Empty text needs its
  // own test, since strtol then stops at the terminator just as it does after a full number.
  if (text.empty() || *end != '\0') return std::nullopt;
  return static_cast<std::int32_t>(n);
}

std::string CallLayout::TextOf(const SItemRec* chain) {
  std::string text;
  for (const SItemRec* p = chain; p; p = p->next.get())
    if (p->Size > 0) text += p->S;
  return text;
}

SItemChain CallLayout::Item(std::string_view text, int style) {
  return ts_.NewSItem(text, ts_.FontSize, style);
}

// A null chain puts nothing on the stack. That counts as success unless an error is pending, so a
// layout step that failed further down is reported here.
bool CallLayout::Push(SItemChain chain) {
  if (!chain) return !HasError();
  w_.Push(std::move(chain));
  return true;
}

// ------------------------------------------------------------- joining

SItemChain CallLayout::Join(Args args, std::string_view separator, int kind,
                            const std::vector<bool>& separated) {
  SItemChain list;
  // The head item of the argument placed last. Its Box stands for the extent of that whole
  // argument when the next piece is set against its right edge.
  SItemRec* prev = nullptr;
  for (std::size_t k = 0; k < args.size(); ++k) {
    SItemChain arg = std::move(args[k]);
    if (!arg) continue;
    if (!prev) {
      prev = arg.get();
      list = std::move(arg);
      continue;
    }
    // Without a separator the argument is set flush against the one before. Positions past the end
    // of `separated` get a separator, so callers that pass no flags get one between all arguments.
    if (k < separated.size() && !separated[k]) {
      formatted_chain::ShiftRight(arg.get(), prev->Box.Right - arg->Box.Left);
      ts_.AlignTo(arg.get(), prev);
      prev = arg.get();
      formatted_chain::Append(list, std::move(arg));
      continue;
    }
    // A third argument left empty keeps its place without a separator.
    const bool empty = k == 2 && !arg->next && arg->S.empty();
    // Such an argument comes from ShowSpecialArguments, which blanks the seed of RANDOM and RANDG
    // when none was given. The separator turns into a space and the item becomes one pixel wide. k
    // counts argument positions, so 2 is the third.
    if (empty) {
      arg->Width = 1;
      arg->Box.Right = arg->Box.Left + 1;
    }
    SItemChain sep = Item(empty ? std::string_view(" ") : separator);
    sep->SpecialChar = kind;
    // The separator starts where the last argument ends, and the new argument where the separator
    // ends. With a right edge at 40 and a separator 8 wide, the separator covers 40 to 48 and the
    // argument is shifted to begin at 48.
    const int left = prev->Box.Right;
    sep->Box.Right = left + sep->Width;
    sep->Box.Left = left;
    ts_.AlignTo(sep.get(), prev);
    formatted_chain::ShiftRight(arg.get(), sep->Box.Right - arg->Box.Left);
    ts_.AlignTo(arg.get(), sep.get());
    prev = arg.get();
    formatted_chain::Append(list, std::move(sep));
    formatted_chain::Append(list, std::move(arg));
  }
  // No arguments give null and a single item is returned as it is; only a longer chain is bound
  // into a group. PlainCall relies on the null to leave out the parentheses.
  if (!list || !list->next) return list;
  return formatted_chain::Group(std::move(list), ts_.FontNo);
}

// The name takes over the left edge of the list, and the list moves right by the name's padded
// width. With a list starting at 10 and a name 30 wide, the name covers 10 to 40 and the list
// starts at 40. Without a list the name alone is returned, so its right edge is set here to match
// the padding.
SItemChain CallLayout::Named(SItemChain name, SItemChain list) {
  name->Width += 2 * ts_.ScaleX;
  if (!list) {
    name->Box.Right = name->Box.Left + name->Width;
    return name;
  }
  name->Box.Left = list->Box.Left;
  name->Box.Right = name->Box.Left + name->Width;
  ts_.AlignTo(name.get(), list.get());
  formatted_chain::ShiftRight(list.get(), name->Width);
  formatted_chain::Append(name, std::move(list));
  return formatted_chain::Group(std::move(name), ts_.FontNo);
}

SItemChain CallLayout::PlainCall(std::string_view name, int style, Args args,
                                 bool unary) {
  // A call without arguments shows its name alone, with no empty parentheses. The unary flag is
  // set on the head before Named joins it to the list, while `head` still points to the name's own
  // item.
  SItemChain list = Join(std::move(args), ArgSeparatorText(), kItemText);
  if (list) list = ts_.Parenthesize(std::move(list));
  SItemChain head = Item(name, style);
  head->UnaryFunction = unary;
  return Named(std::move(head), std::move(list));
}

// ------------------------------------------------------------ dispatch

bool CallLayout::Lay(std::int32_t token) {
  // The property and elementary tokens are recognised by range before the switch is reached. A
  // result of false means an error was set; a token that is no call returns true and leaves the
  // stack as it was.
  if (IsPropertyToken(token)) return Property(token);
  if ((token >= kTokExp && token <= kTokTan) ||
      (token >= kTokArcSin && token <= kTokTanh))
    return Elementary(token);
  switch (token) {
    case kTokBessel:
    case kTokComplex:
    case kTokOneArgFamily:
    case kTokTwoArgFamily:
    case kTokThreeArgFamily:
    case kTokTableStatistics:
    case kTokTableValue:
      return SubCoded(token);
    case kTokPolarToRect:
      return PolarToRect();
    case kTokIf:
      return IfCall();
    case kTokUnitSystem:
      return UnitSystem();
    case kTokListFunction:
      return ListCall();
    case kTokArrayElmt:
      return ArrayElement();
    case kTokConvert:
      return Convert();
    case kTokErrorWarning:
      return ErrorCall();
    case kTokLookup:
    case kTokLookupCol:
    case kTokLookupRow:
      return Lookup(token);
    case kTokInterpolate:
    case kTokInterpolate2D:
      return Interpolate(token);
    case kTokIntegral:
      return Integral();
    case kTokSum:
    case kTokProduct:
      return SumProduct(token);
    case kTokUserFunction:
      return UserRoutine();
    case kTokSubprogramOutput:
      return SubprogramOutput();
    case kTokExternalFunction:
      return ExternalFunction();
    case kTokExternalProcOutput:
      return ExternalProcedureOutput();
    default:
      return true;  // no call: nothing to show
  }
}

// ---------------------------------------------------- built-in families

bool CallLayout::Elementary(std::int32_t token) {
  // The token is not checked here. Lay lets through only the two ranges the arrays cover, and a
  // token from outside them would index past their ends.
  const std::string_view name = token <= kTokTan
                                    ? kElementaryNames[token - kTokExp]
                                    : kInverseNames[token - kTokArcSin];
  return Push(PlainCall(name, kItemStyleBold, PopArgs(1), /*unary=*/true));
}

// Shows table entry `code` of a column argument of the 243 family and
// TableValue: above 65532 a variable or parameter by its excess, from
// 32767 the program's table names.
static std::optional<std::string> CodedColumn(const BlockRec* block,
                                              std::int32_t code,
                                              int open_function) {
  // The variable codes lie above the string codes, so they must be tested first; otherwise each of
  // them would be taken for a string entry.
  if (code > kColumnVariableCode) {
    const std::int32_t n = code - kColumnVariableCode;
    if (open_function > 0 &&
        open_function < static_cast<int>(G().FuncProcTable.size()) &&
        G().FuncProcTable[static_cast<std::size_t>(open_function)]) {
      const ParRec* p =
          G().FuncProcTable[static_cast<std::size_t>(open_function)]
              ->FirstParHndl;
      // Moves n records on from the first, so an excess of 1 names the second record of the list.
      // The first is not reached, because n is at least 1 here. A list that ends too soon gives
      // "?".
      for (std::int32_t i = 0; p && i < n; ++i) p = p->next;
      return p ? p->Name : std::string("?");
    }
    // Outside an open function, or when the function has no table entry, the excess is the number
    // of a variable in the block.
    const VariableRec* v = block ? VariableAt(*block, n) : nullptr;
    return v ? v->Name : std::string("?");
  }
  if (code > kColumnStringCode)
    return Quoted(StringTableText(code - kColumnStringCode));
  // A plain column or row number: the caller keeps the argument's own text.
  return std::nullopt;
}

bool CallLayout::SubCoded(std::int32_t token) {
  // The arguments lie above the sub-code and must come off first. TableValue has no sub-code, so
  // nothing more is popped for it. An unreadable code becomes -1, which is in none of the name
  // tables.
  Args args = PopArgs(CompiledArgCount(token));
  const std::int32_t code =
      token == kTokTableValue ? 0 : PopCode().value_or(-1);
  std::optional<std::string_view> name =
      token == kTokTableValue ? std::optional<std::string_view>("TableValue")
                              : NameIn(FamilyNames(token), code);
  if (!name) name = CatalogueName(token, code);
  if (!name) {
    SetError(kErrSyntaxNameBlank);
    return false;
  }
  std::string_view shown = *name;
  int style = kItemStyleBold;
  // In the Greek style "G" is drawn as a capital gamma and the "c" of "c2" as a chi. The original
  // name stays in `name`, because the argument rules compare against that and not against the
  // drawn letters.
  if (shown == "GAMMA") {
    shown = "G";
    style = kItemStyleBoldGreek;
  } else if (shown == "CHI_SQUARE") {
    shown = "c2";
    style = kItemStyleBoldGreek;
  }
  ShowSpecialArguments(token, *name, args);
  // The smaller number is taken so that resize can only drop arguments and not add null ones. The
  // test for default rows reads values_, which the rewriting of the texts above does not touch. A
  // call cut to one argument, such as UncertaintyOf, then counts as unary.
  args.resize(std::min(args.size(), ShownArgCount(token, code, values_)));
  const bool unary = args.size() == 1;
  return Push(PlainCall(shown, style, std::move(args), unary));
}

// A new item in place of an argument, with the argument's place.
void CallLayout::Retext(SItemChain& arg, std::string text) {
  // The left edge and the line stay as they were, while the right edge follows the width of the
  // new text. The old item is replaced last, since AlignTo still needs it. Arguments further right
  // are not moved; Join places them later.
  SItemChain item = Item(text);
  const Rect32 at = arg->Box;
  item->Box.Left = at.Left;
  item->Box.Right = at.Left + item->Width;
  ts_.AlignTo(item.get(), arg.get());
  arg = std::move(item);
}

void CallLayout::ShowSpecialArguments(std::int32_t token, std::string_view name,
                                      Args& args) {
  // Works on the values_ left by the PopArgs of SubCoded, so `args` must be that same set, still
  // at full length and in the same order.
  const BlockRec* block = ts_.BlockShown();
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::optional<Real> v = values_[k];
    const std::string text = TextOf(args[k].get());
    if ((name == "UnitsOf$" || name == "INTEGRALVALUE") && v) {
      const VariableRec* var =
          block ? VariableAt(*block, RoundToInt32(*v).value_or(0)) : nullptr;
      // The constant is a variable's number in the block shown. If there is no such variable the
      // argument keeps its text.
      if (var) Retext(args[k], var->Name);
    } else if (name == "ConvertTemp" && v && *v >= kUnitTextCode) {
      // The part of the value above kUnitTextCode is the string table entry of the unit. Smaller
      // values are left as they are.
      Retext(args[k], UpperAscii(StringTableText(
                          RoundToInt32(*v - kUnitTextCode).value_or(0))));
    } else if ((name == "RANDOM" || name == "RANDG") && k == 2 &&
               text == kNoSeedText) {
      args[k] = Item("");
    } else if (v && (name == "TableValue" || token == kTokTableStatistics)) {
      // Runs over all the arguments of the call. Those that are plain numbers give nothing back
      // and are skipped.
      std::optional<std::string> shown =
          CodedColumn(ts_.BlockShown(), RoundToInt32(*v).value_or(0),
                      w_.open_function);
      if (!shown) continue;
      // With subscripts on, a name such as T[1] becomes T_1 followed by the character A0 in place
      // of the closing bracket. This is done for TableValue and not for the table statistics.
      if (name == "TableValue" && SettingsState().FormatInfo.ShowSubscripts) {
        std::replace(shown->begin(), shown->end(), '[', '_');
        std::replace(shown->begin(), shown->end(), ']', '\xA0');
      }
      Retext(args[k], *shown);
    }
  }
}

bool CallLayout::PolarToRect() {
  // Shown without name or parentheses: the two arguments are joined with the special character
  // between spaces. The sub-code beneath them must be 1; anything else, or none, is an error.
  Args args = PopArgs(2);
  const std::optional<std::int32_t> sub = PopCode();
  if (sub.value_or(0) != 1) {
    SetError(kErrSyntaxNameBlank);
    return false;
  }
  return Push(Join(std::move(args), std::string{' ', '\xD0', ' '}, kItemText));
}

bool CallLayout::IfCall() {
  // IF has no count and no sub-code on the stack, just its five operands. They are folded from the
  // left through Binary with the separator token, the first two and then each further one, instead
  // of being set by Join.
  Args args = PopArgs(5);
  SItemChain list;
  for (SItemChain& a : args) {
    list = list
               ? ts_.Binary(w_, kTokArgSeparator, std::move(list), std::move(a))
               : std::move(a);
  }
  if (list) list = ts_.Parenthesize(std::move(list));
  return Push(Named(Item("If ", kItemStyleBold), std::move(list)));
}

bool CallLayout::UnitSystem() {
  const std::optional<std::int32_t> n = PopCode();
  const auto codes = UnitSystemCodes();
  std::string_view keyword = "?";
  // The number counts from 1, so 1 picks codes[0]. A missing or out-of-range number shows "?". The
  // whole call is one text item, with no argument list of its own.
  if (n && *n >= 1 && *n <= static_cast<std::int32_t>(codes.size()))
    keyword = codes[static_cast<std::size_t>(*n - 1)];
  std::string text = "UnitSystem('";
  text += keyword;
  text += "')";
  return Push(Item(text, kItemStyleBold));
}

void FormattedTypesetter::FixArrayDotDot(SItemRec* item,
                                         std::int32_t ArrayStrInd) {
  // An entry of 0 or below -1 leaves the item alone. -1 marks an element swallowed by a range: it
  // stays in the chain, emptied and with no width, so the other arguments keep their positions. A
  // positive entry is the string table number of the range's text.
  if (!item || ArrayStrInd == 0 || ArrayStrInd < -1) return;
  if (ArrayStrInd == -1) {
    item->S.clear();
    item->Width = 0;
    item->Box.Right = item->Box.Left;
    return;
  }
  std::string name = StringTableText(ArrayStrInd);
  if (name.size() > 30) name.resize(30);
  // The range's brackets show as a subscript, as an element's do.
  if (SettingsState().FormatInfo.ShowSubscripts && name.ends_with(']')) {
    // X[1..5] becomes X_1..5: the closing bracket goes and the opening one turns into the
    // subscript mark.
    name.pop_back();
    const std::size_t open = name.find('[');
    if (open != std::string::npos) name[open] = '_';
  }
  bool greek = false;
  FormatVarName(name, 30, greek);
  item->S = name;
  const std::size_t us = name.find('_');
  if (us == std::string::npos) {
    // Measured, not kept: the range is wider than the element it replaces.
    item->Width = 3 * ScaleX + MeasureWidth(name, item->Size, item->Style);
    item->Box.Right = item->Box.Left + item->Width;
    return;
  }
  // The width is worked out here because the stored text holds marks that are not drawn as they
  // stand. The accent marks are removed from a copy for measuring; item->S keeps them.
  std::string before = name.substr(0, us);
  for (std::string_view marker : {"\\.", "\\_", "\\^", "\\:"}) {
    for (std::size_t at = before.find(marker); at != std::string::npos;
         at = before.find(marker))
      before.erase(at, marker.size());
  }
  // The subscript is measured up to the character 0B, or to the end if there is none.
  const std::size_t end = name.find('\x0B', us + 1);
  const std::string after = name.substr(
      us + 1, end == std::string::npos ? std::string::npos : end - us - 1);
  // The subscript counts at 0.8 of its full-size width: a name of 20 with a subscript of 40 gives
  // 20 + 32 = 52.
  item->Width = MeasureWidth(before, item->Size, item->Style) +
                static_cast<int>(std::lround(
                    0.8 * MeasureWidth(after, item->Size, item->Style)));
  item->Box.Right = item->Box.Left + item->Width;
}

// Entries of a call record for `n` operands, 0 where it has none.
static std::vector<std::int32_t> EntriesOf(const FunctionRefRec* ref,
                                           std::size_t n) {
  // Starting from 0 makes a missing record, or one shorter than the call, harmless: FixArrayDotDot
  // leaves items with entry 0 unchanged, and SeparatorsFor counts them as shown.
  std::vector<std::int32_t> entries(n, 0);
  if (!ref) return entries;
  const auto have = static_cast<std::size_t>(std::max(ref->NArgs, 0));
  for (std::size_t k = 0; k < n && k < have && k < ref->ArgArray.size(); ++k)
    entries[k] = ref->ArgArray[k];
  return entries;
}

// A separator goes before an argument only when it or a later one shows
// (an entry of 0 or more): the emptied elements of a range go without.
static std::vector<bool> SeparatorsFor(const std::vector<std::int32_t>& e) {
  std::vector<bool> separated(e.size(), false);
  bool shown_after = false;
  // Goes from the back so that each place knows whether anything shows from there on. Entries 0,
  // 5, -1, -1 give true, true, false, false: the range gets its separator and the two emptied
  // elements after it get none.
  for (std::size_t k = e.size(); k > 0; --k) {
    shown_after = shown_after || e[k - 1] >= 0;
    separated[k - 1] = shown_after;
  }
  return separated;
}

std::vector<bool> CallLayout::ApplyEntries(Args& args,
                                           const FunctionRefRec* ref) {
  // Must run before Join, because it changes widths that Join uses to place the arguments. An
  // argument can be a group, so the change goes to its first drawn item and not to the head of the
  // chain.
  const std::vector<std::int32_t> entries = EntriesOf(ref, args.size());
  for (std::size_t k = 0; k < args.size(); ++k)
    if (args[k]) ts_.FixArrayDotDot(FirstDrawn(args[k].get()), entries[k]);
  return SeparatorsFor(entries);
}

bool CallLayout::ListCall() {
  // From the top the stack holds the count, the arguments and the sub-code. An unreadable or
  // negative count is taken as 0.
  const std::optional<std::int32_t> count = PopCode();
  Args args = PopArgs(static_cast<std::size_t>(std::max(count.value_or(0), 0)));
  const std::optional<std::int32_t> sub = PopCode();
  const FunctionRefRec* ref = w_.list_ref;
  // Each list call uses up one record, so the calls must be laid out in the order of the records.
  // Not moving on here would give the next call the ranges of this one.
  if (ref) w_.list_ref = ref->next;
  std::vector<bool> separated = ApplyEntries(args, ref);
  const std::string_view name =
      NameIn(kListNames, sub.value_or(0)).value_or("");
  const bool print = sub.value_or(0) == kSubPrint;
  // Print does not show its first argument. It is dropped after ApplyEntries, which needs the full
  // list to match the record's entries, and its flag goes with it so that the rest still line up.
  if (print && !args.empty()) {
    args.erase(args.begin());
    separated.erase(separated.begin());
  }
  SItemChain list =
      Join(std::move(args), ArgSeparatorText(), kItemText, separated);
  if (list && !print) list = ts_.Parenthesize(std::move(list));
  SItemChain head = Item(name, kItemStyleBold);
  // Print has no parentheses, so the list is moved right by one scale unit to stand clear of the
  // name.
  if (print && list) formatted_chain::ShiftRight(list.get(), ts_.ScaleX);
  return Push(Named(std::move(head), std::move(list)));
}

bool CallLayout::ArrayElement() {
  const std::optional<std::int32_t> count = PopCode();
  // The count includes the array's name, so 3 means a name and two indices, and less than 2 leaves
  // no index.
  if (count.value_or(0) < 2) {
    SetError(kErrSyntax);
    return false;
  }
  Args indices = PopArgs(static_cast<std::size_t>(*count - 1));
  Args name_arg = PopArgs(1);
  (void)PopCode();  // every member is laid out as the first
  // PopArgs returns fewer operands when the stack runs short, so both lists are tested before
  // front() is used.
  if (name_arg.empty() || indices.empty()) {
    SetError(kErrSyntax);
    return false;
  }
  SItemChain name = std::move(name_arg.front());
  const int sX = ts_.ScaleX;
  const int sY = ts_.ScaleY;
  const Real zoom = static_cast<Real>(sX);
  SItemChain joined =
      Join(std::move(indices), std::string(1, SettingsState().ArgSeparator),
           kItemText);
  // A subscript is never broken across lines.
  for (SItemRec* p = joined.get(); p; p = p->next.get())
    if (p->SpecialChar == kItemBreakable) p->SpecialChar = kItemText;
  // The name keeps the width it had with its quotes.
  SItemRec* n = FirstDrawn(name.get());
  if (n->S.size() >= 1 && n->S.front() == '\'') n->S.erase(0, 1);
  if (!n->S.empty() && n->S.back() == '\'') n->S.pop_back();
  if (!n->S.empty() && n->S.front() == '!') n->S.front() = ' ';
  n->Box.Right = n->Box.Left + n->Width;
  ts_.AlignTo(joined.get(), name.get());
  const int N = n->Size;
  for (SItemRec* p = joined.get(); p; p = p->next.get()) {
    if (p->Size <= 0) continue;
    int c = 0;
    // An operator between spaces, such as " + ", keeps just its middle character. c is the room
    // given up by that, which is later taken from the position of what follows.
    if (p->S.size() == 3 && p->S.front() == ' ' && p->S.back() == ' ') {
      p->S = p->S.substr(1, 1);
      c = static_cast<int>(std::lround(kArrayIndexSpacing * zoom));
      if (p->S.front() == kEnDash) c += kEnDashSpacing;
    }
    // Widths shrink by the ratio of N - 2 to N, while the font size drops by 3. With a name of
    // size 12, an item 24 wide becomes 20 wide at size 9, and d is -4.
    const int width = static_cast<int>(
        std::lround(static_cast<double>(N - 2) * p->Width / N));
    const int d = width - p->Width;
    p->Width = width;
    p->Size = N - 3;
    formatted_chain::ShiftDown(p, 0);
    p->Box.Top += (N / 2 + 2) * sY;
    p->Box.Bottom += (N / 2 + 2) * sY;
    p->Box.Right = p->Box.Left + p->Width;
    if (d < 0) formatted_chain::ShiftRight(p, d);
    p->Box.Bottom = n->Box.Bottom;
    // What follows is pulled left by the lost width and the operator's spacing. With a scale of 1,
    // an operator whose d is -4 and c is 6 moves the rest by -10.
    if (d - c < 0 && p->next) formatted_chain::ShiftRight(p->next.get(), d - c);
  }
  // The items have moved and shrunk one by one, so the head's box is taken anew before the shift
  // below measures from its left edge.
  joined->Box = formatted_chain::ChainUnion(joined.get());
  // The subscript starts 5 scale units left of the name's right edge, since the name still has the
  // width it had with its quotes. With a scale of 1 and a right edge at 60 it starts at 55.
  formatted_chain::ShiftRight(joined.get(),
                              n->Box.Right - 2 * sX -
                                  static_cast<int>(std::lround(3 * zoom)) -
                                  joined->Box.Left);
  // The name's box grows to cover the subscript before both are bound into one group.
  formatted_chain::Unite(n->Box, joined->Box);
  formatted_chain::Append(name, std::move(joined));
  return Push(formatted_chain::Group(std::move(name), ts_.FontNo));
}

bool CallLayout::Convert() {
  Args units = PopArgs(2);
  const std::vector<std::optional<Real>> v = values_;
  // Gives the string table entry of a unit, or nothing when the operand is missing, not a constant
  // or below kUnitTextCode. The fraction form needs both units as entries; otherwise the call is
  // shown by name.
  auto entry = [&](std::size_t k) -> std::optional<std::int32_t> {
    if (k >= v.size() || !v[k] || *v[k] < kUnitTextCode) return std::nullopt;
    return RoundToInt32(*v[k] - kUnitTextCode);
  };
  const bool as_fraction = units.size() == 2 && entry(0) && entry(1);
  SItemChain below = w_.stack.empty() ? nullptr : w_.Pop();
  if (!as_fraction) {
    for (std::size_t k = 0; k < units.size(); ++k)
      if (entry(k)) Retext(units[k], Quoted(StringTableText(*entry(k))));
    return Push(PlainCall("Convert", kItemStyleBold, std::move(units),
                          /*unary=*/false));
  }
  const std::string from = StringTableText(*entry(0));
  const std::string to = StringTableText(*entry(1));
  // The target unit goes on top and the source unit below, so converting from ft to m shows m over
  // ft. A source of "1" leaves the target unit alone, and an empty one is shown as "1".
  SItemChain fraction = Item(TypesetUnitsText(to));
  if (from != "1")
    fraction = ts_.Fraction(std::move(fraction),
                            Item(from.empty() ? "1" : TypesetUnitsText(from)),
                            /*inline_form=*/false);
  // `below` is the operand under the two units and becomes the left factor of the product. Without
  // one the fraction stands alone.
  SItemChain product =
      below ? ts_.Binary(w_, kTokTimes, std::move(below), std::move(fraction))
            : std::move(fraction);
  // The flag is on for this one call of Parenthesize and must be cleared afterwards, or later
  // parentheses would be laid out under it as well.
  ts_.doConvertBars = true;
  product = ts_.Parenthesize(std::move(product));
  ts_.doConvertBars = false;
  return Push(std::move(product));
}

// The message of ERROR and WARNING from its string-value entry.
static std::string MessageText(std::int32_t n) {
  // Entries count from 1, so smaller numbers stand for no message and show an empty pair of
  // quotes.
  if (n < 1) return "''";
  std::string text = StringTableText(n);
  // A message of 30 characters is shown whole; one of 31 is cut to 26 and gets two dots. The
  // quotes come on top of that.
  if (text.size() > kMessageLimit) {
    text.resize(kMessageCut);
    text += "..";
  }
  std::string quoted(1, '\'');
  quoted += text;
  quoted += '\'';
  return quoted;
}

bool CallLayout::ErrorCall() {
  // The count, the arguments and the sub-code come off in this order. The name is taken from the
  // catalogue alone, as this family has no table above.
  const std::optional<std::int32_t> count = PopCode();
  Args args = PopArgs(static_cast<std::size_t>(std::max(count.value_or(0), 0)));
  const std::vector<std::optional<Real>> v = values_;
  const std::optional<std::int32_t> sub = PopCode();
  const std::optional<std::string_view> name =
      CatalogueName(kTokErrorWarning, sub.value_or(0));
  if (!name) {
    SetError(kErrSyntaxNameBlank);
    return false;
  }
  Args shown;
  const std::int32_t m =
      !v.empty() && v[0] ? RoundToInt32(*v[0]).value_or(0) : 0;
  std::size_t value_at = 1;
  // -1 as the first argument means the message is the next operand, and the value then follows at
  // position 2. Otherwise the first argument is the entry of a fixed text and the value is at
  // position 1. So -1, A$, x shows A$ and x, while 12, x shows the text of entry 12 and x.
  if (m == -1 && args.size() > 1) {
    shown.push_back(std::move(args[1]));
    value_at = 2;
  } else {
    shown.push_back(Item(MessageText(m)));
  }
  if (value_at < args.size()) shown.push_back(std::move(args[value_at]));
  SItemChain list = Join(std::move(shown), ArgSeparatorText(), kItemText);
  list = ts_.Parenthesize(std::move(list));
  std::string head = "Call ";
  head += *name;
  // The statement shows the call alone.
  while (!w_.stack.empty()) w_.Pop();
  w_.finished = true;
  return Push(Named(Item(head, kItemStyleBold), std::move(list)));
}

// ---------------------------------------------------- property functions

// The equation's object for a call of `token`: the next one, or the first
// that carries the token.
static const PropertyObjectRec* PropertyObjectFor(CallLayout::Walk& w,
                                                  std::int32_t token) {
  const auto& objects = w.eqn.PropFuncs;
  // The usual case: the objects are taken in turn, so two calls of the same function get two
  // different objects. CodeCharNo can be negative, hence the absolute value.
  if (w.next_object < objects.size() &&
      std::abs(objects[w.next_object]->CodeCharNo) == token)
    return objects[w.next_object++].get();
  // When the next object does not fit, the search starts again from the front, and the following
  // call goes on behind the object found. Null means that no object carries the token.
  for (std::size_t k = 0; k < objects.size(); ++k) {
    if (std::abs(objects[k]->CodeCharNo) != token) continue;
    w.next_object = k + 1;
    return objects[k].get();
  }
  return nullptr;
}

static std::string SubstanceName(const PropertyObjectRec& object) {
  const auto& table = G().SubstanceTable;
  const std::int32_t n = object.SubstanceNo;
  // Tested before the range check, because here the name comes from a different list. Its
  // positions count from 1, while SubstanceNo indexes the substance table directly and entry 0 is
  // not used.
  if (n == kIncompressibleSubstanceNo) {
    // Solids and liquids stored as tables are named by their list position.
    const auto& names = IncompressibleSubstances().names;
    const std::int32_t at = object.ExternalStrNo;
    if (at < 1 || at > static_cast<std::int32_t>(names.size()))
      return std::string(kUnknownFluid);
    return names[static_cast<std::size_t>(at - 1)];
  }
  if (n < 1 || n >= static_cast<std::int32_t>(table.size()))
    return std::string(kUnknownFluid);
  return table[static_cast<std::size_t>(n)].Name;
}

bool CallLayout::Property(std::int32_t token) {
  // The object comes first because it tells how many inputs to pop. The stack then holds, from the
  // top, the fluid, the inputs and, for the tokens of HasPropertySubCode, the sub-code.
  const PropertyObjectRec* object = PropertyObjectFor(w_, token);
  if (!object) {
    SetError(kErrNestedPropertyCalls);
    return false;
  }
  SItemChain fluid = w_.stack.empty() ? nullptr : w_.Pop();
  const auto n_inputs =
      static_cast<std::size_t>(std::clamp(object->NIndVar, 0, 3));
  Args inputs = PopArgs(n_inputs);
  std::int32_t sub = 0;
  if (HasPropertySubCode(token)) sub = PopCode().value_or(0);
  std::optional<std::string_view> name =
      HasPropertySubCode(token) ? NameIn(FamilyNames(token), sub)
                                : std::optional(PropertyName(token));
  // Covers a sub-code without a row in its table as well as a token for which PropertyName gives
  // empty text. The catalogue is not asked here.
  if (!name || name->empty()) {
    SetError(kErrSyntaxNameBlank);
    return false;
  }
  int style = kItemStyleBold;
  std::string shown(*name);
  if (shown == "epsilon") {
    shown = "e";
    style = kItemStyleGreek;
  } else if (shown.size() == 1 &&
             kGreekPropertyNames.find(shown[0]) != std::string_view::npos) {
    style = kItemStyleGreek;
  }
  SItemChain head = Item(shown, style);
  std::string fluid_text = fluid ? TextOf(fluid.get()) : std::string();
  // The text "0" means the operand does not name the fluid, so the name comes from the object's
  // substance number.
  if (fluid_text == "0") fluid_text = SubstanceName(*object);
  fluid_text = DeleteQuotes(fluid_text);
  if (HasError()) return false;
  const int sX = ts_.ScaleX;
  // The fluid is the first piece of the list and gets padding on the right. It is placed just
  // right of the head here, so the list needs no later shift as in Named.
  SItemChain list = Item(fluid_text);
  list->Width += 2 * sX;
  list->Box.Left = head->Box.Right + 2 * sX;
  list->Box.Right = list->Box.Left + list->Width;
  ts_.AlignTo(list.get(), head.get());
  SItemRec* last = list.get();
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    std::string label = ArgSeparatorText();
    // An input of code 1 gets the label "T = " behind the separator, so the list reads like Water,
    // T = 300, P = 100 when the separator is a comma.
    label += FormattedCallsInputLetter(object->VarType[k], object->SubstanceNo);
    label += " = ";
    SItemChain sep = Item(label);
    sep->Box.Left = last->Box.Right;
    sep->Box.Right = sep->Box.Left + sep->Width;
    ts_.AlignTo(sep.get(), last);
    SItemChain in = std::move(inputs[k]);
    // The input begins 6 pixels before the label's right edge, which closes up the space after the
    // equals sign.
    formatted_chain::ShiftRight(in.get(), sep->Box.Right - 6 - in->Box.Left);
    ts_.AlignTo(in.get(), sep.get());
    // Taken before `in` is moved into the list. The item itself stays where it is, so the pointer
    // remains good for placing the next label.
    last = in.get();
    formatted_chain::Append(list, std::move(sep));
    formatted_chain::Append(list, std::move(in));
  }
  if (list->next) list = formatted_chain::Group(std::move(list), ts_.FontNo);
  list = ts_.Parenthesize(std::move(list));
  formatted_chain::Append(head, std::move(list));
  return Push(formatted_chain::Group(std::move(head), ts_.FontNo));
}

}  // namespace kyv
