// Identifiers.cpp - names in rewritten statement text: calls, named
// constants, system values and variables.
#include "compiler/Identifiers.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <new>

#include "compiler/ArrayRanges.h"
#include "compiler/BuiltinCalls.h"
#include "compiler/CallArguments.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/PropertyCalls.h"
#include "compiler/VariableNames.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "units/NamedConstants.h"

namespace kyv {

// Reads one name of a rewritten statement and turns it into operand tokens or into changed text
// that the translator reads on from. ReadIdentifier scans the name with its subscript, then offers
// it to a fixed row of readers; the first to accept it or report an error ends the search, and a
// name left over becomes a variable, local inside a routine. The call readers here rewrite the
// text and leave `next` at the name's old start, whereas constants, system values and ordinary
// variables append to CurrentEqn and leave `next` behind the name. The error state is cleared on
// entry and then steers each step.
inline constexpr std::int32_t kNameHelpContext = 2;
inline constexpr std::int32_t kUndefinedFunctionHelpContext = 84;
// theFuncNo of the call reference of an external function.
inline constexpr std::int32_t kExternalFunctionNo = -3;
// Where the first name of a rewritten statement "(" lhs ... stands.
inline constexpr std::size_t kFirstNameIndex = 1;

// Routines whose first argument names a material, quoted if need be.
inline constexpr std::array<std::string_view, 10> kMaterialFunctionNames = {
    "ALPHA_", "BETA_", "C_",  "DELTAL\\L_293_", "E_", "K_", "MU_",
    "NU_",    "PV_",   "RHO_"};

static bool ComplexBlock() {
  const BlockRec* block = BlockBeingCompiled();
  return block && block->doComplex;
}

// The rewritten text has a "(" in front that the editor lacks, hence the - 1: with StmtStart 120
// and no correction, index 1 gives 120. Index 0 would give 119 and is raised to 120. A negative
// StmtStart means no position, returned as -1.
std::int32_t EditorPosition(std::size_t index) {
  const Compilation& comp = CompilationState();
  if (comp.StmtStart < 0) return -1;
  const std::int32_t p = comp.StmtStart + static_cast<std::int32_t>(index) - 1 +
                         comp.TextOffsetCorrection;
  return std::max(p, comp.StmtStart);
}

// ------------------------------------------------------------ the scan

// After a subscript the name must end, except for a complex part suffix.
static bool SubscriptEndsName(std::string_view text, std::size_t& i) {
  if (i >= text.size() || IsDelimiter(text[i])) return true;
  // Accepts X[1]_r and X[1]_i when a delimiter or the end of the text follows, and moves i behind
  // the suffix so that it belongs to the name. Outside complex mode, current or held, the suffix
  // makes the subscript an error.
  const bool suffix =
      i + 1 < text.size() && text[i] == '_' &&
      (UpperAscii(text[i + 1]) == 'R' || UpperAscii(text[i + 1]) == 'I') &&
      (i + 2 == text.size() || IsDelimiter(text[i + 2]));
  const BlockRec* block = BlockBeingCompiled();
  if (suffix && block && (block->doComplex || block->holdDoComplex)) {
    i += 2;
    return true;
  }
  return false;
}

// Scans the name from `start`; false after an error or when the subscript
// turned the statement into generated equations.
static bool ScanName(std::string& text, std::size_t start, IdentifierRec& id) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  std::size_t i = start;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '[') {
      // A byte of 192 or more ends the name just as a delimiter does; 128 to 191 is refused as an
      // illegal character.
      if (IsDelimiter(c) || Byte(c) >= 192) break;
      if (Byte(c) >= 128) {
        SetError(kErrIllegalName, std::string(1, c));
        g.NextHelpContext = kNameHelpContext;
        return false;
      }
      ++i;
      continue;
    }
    bool has_name = false;
    // This call can change the text and moves i, so the name is copied only after the loop, when
    // both are settled.
    const std::int32_t result = NormalizeSubscripts(text, i, has_name);
    if (result == kErrFreeText900 || result == kArrayAssignmentDone)
      return false;
    if (has_name) MarkNotReusable();
    // Inside a routine an index name may have no value during translation, so a bad subscript is
    // tolerated there if it contains a name. Elsewhere only a subscript not yet set is, and not in
    // a stand-alone translation. The error is then cleared and the element is looked up at run
    // time.
    const bool routine_index =
        comp.CurrentRoutine != 0 && result == kErrBadSubscript;
    id.RunTimeSubscript =
        has_name &&
        ((result == kErrSubscriptNotSet && !comp.StandAloneTranslation) ||
         routine_index);
    if (id.RunTimeSubscript) ClearError(g);
    if (HasError(g)) return false;
    // In a routine i can stand on a separator within the subscript; the jump to "]" makes the name
    // cover all indices.
    if (comp.CurrentRoutine != 0 && i < text.size() &&
        text[i] == g.ArgSeparator)
      i = std::min(text.find(']', i), text.size());
    ++i;
    if (!SubscriptEndsName(text, i)) {
      SetError(kErrBadSubscript);
      return false;
    }
    break;
  }
  id.Start = start;
  id.End = i;
  id.Typed = text.substr(start, i - start);
  id.Upper = UpperAscii(id.Typed);
  id.Next = i < text.size() ? text[i] : '\0';
  return true;
}

void ReadIdentifier(std::string& text, std::size_t& next) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  ClearError(g);
  IdentifierRec id;
  if (!ScanName(text, next, id)) return;
  using Reader = bool (*)(std::string&, std::size_t&, IdentifierRec&);
  // The order settles who gets a name that several readers would accept: a built-in call goes
  // before a user's function, and a named constant before a system value. The readers also see
  // names without "(", and each has to reject those it does not handle by returning false with no
  // error set.
  static constexpr std::array<Reader, 8> kReaders = {
      ReadExternalProcedureCall, ReadBuiltinCall,
      ReadExternalFunctionCall,  ReadPropertyCall,
      ReadBlockFunctionCall,     ReadUserFunctionCall,
      ReadNamedConstant,         ReadSystemValue};
  for (Reader reader : kReaders) {
    if (reader(text, next, id) || HasError(g)) return;
  }
  if (id.Next == '(') {
    // In the first pass the error is provisional, since NeedSecondPass asks for another one. In a
    // later pass, or with DoLastCompile set, the same name is reported as an undefined function.
    if (comp.CompilePass == 1 && !comp.DoLastCompile) {
      // A FUNCTION defined further down is known in the second pass.
      SetError(kErrFunctionNotYetKnown);
      MarkNotReusable();
      g.NeedSecondPass = true;
      return;
    }
    SetError(kErrNotDefined, "Function " + id.Typed);
    g.NextHelpContext = kUndefinedFunctionHelpContext;
    return;
  }
  if (comp.CurrentRoutine != 0) {
    ReadLocalVariable(text, next, id);
  } else {
    ReadVariable(text, next, id);
  }
}

// ------------------------------------------------------------ calls

bool ReadExternalFunctionCall(std::string& text, std::size_t& next,
                              IdentifierRec& id) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (id.Next != '(') return false;
  const auto& list = g.External.Functions;
  const auto found = std::find_if(
      list.begin(), list.end(),
      [&](const ExternalFunctionRec& f) { return f.UCName == id.Upper; });
  if (found == list.end()) return false;
  const char sep = g.ArgSeparator;
  // Lets ReadVariable and ReadLocalVariable expand a range such as X[1..3] when the arguments are
  // translated later.
  comp.RangeArgsInFunction = true;
  if (!found->Name.empty())
    ApplyNameCase(id.Typed, found->Name, EditorPosition(id.Start),
                  NameKind::UserRoutine);
  FunctionRefRec* ref = nullptr;
  try {
    auto made = NewFunctionRef(CutText(id.Typed, kNameCapacity),
                               kExternalFunctionNo, kFuncRefArgBytes);
    // The equation owns the record after the move; the plain pointer is kept so that the argument
    // scan can still fill it.
    ref = made.get();
    AppendFunctionRef(std::move(made));
  } catch (const std::bad_alloc&) {
    SetError(kErrStackError);
  }
  // True after an error means that the name is dealt with, so no other reader tries it.
  if (HasError(g)) return true;
  CallScanRec scan;
  std::int32_t count =
      ScanCallArguments(text, id.End, /*quoted_first=*/true, ref, scan);
  if (HasError(g)) return true;
  // The quoted text or string variable is passed as an argument of its own.
  if (scan.StringNo != -1) ++count;
  // Inserts from the back to the front, so that the earlier positions stay valid. With routine
  // number 4, separator "," and a count of 2, Foo(x,y) ends as the token character followed by
  // (4,x,y,2). With string number 9 as well, the list is (4,9,x,y,3).
  text.insert(scan.Close, std::string(1, sep) + std::to_string(count));
  std::string lead = std::to_string(found->RoutineNumber) + sep;
  if (scan.StringNo != -1) lead += std::to_string(scan.StringNo) + sep;
  text.insert(id.End + 1, lead);
  text.replace(id.Start, id.End - id.Start, 1,
               static_cast<char>(kTokExternalFunction));
  next = id.Start;
  g.CurrentEqn->CallsFunction = true;
  return true;
}

// Shrinks only the name to one token character and leaves the argument list as written. An empty
// ExternalCallName switches this reader off.
bool ReadExternalProcedureCall(std::string& text, std::size_t& next,
                               IdentifierRec& id) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (id.Next != '(' || comp.ExternalCallName.empty() ||
      id.Upper != comp.ExternalCallName)
    return false;
  text.replace(id.Start, id.End - id.Start, 1,
               static_cast<char>(kTokExternalProcOutput));
  next = id.Start;
  g.CurrentEqn->CallsFunction = true;
  return true;
}

bool ReadBlockFunctionCall(std::string& text, std::size_t& next,
                           IdentifierRec& id) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (id.Next != '(') return false;
  // Slot 0 is not searched; the index found is kept in CallBlockNo, so it must stay the block's
  // place in BlockList.
  for (std::size_t b = 1; b < g.BlockList.size(); ++b) {
    const BlockRec* block = g.BlockList[b].get();
    if (!block || !block->inUse || block->UCName != id.Upper) continue;
    text.replace(id.Start, id.End - id.Start, 1,
                 static_cast<char>(kTokSubprogramOutput));
    // A name of 5 characters shrinks to 1, so whatever follows sits 4 places lower in the text;
    // adding 4 keeps EditorPosition on the typed place.
    comp.TextOffsetCorrection += static_cast<std::int32_t>(id.Typed.size()) - 1;
    g.CurrentEqn->CallBlockNo = static_cast<std::int32_t>(b);
    next = id.Start;
    return true;
  }
  return false;
}

// K_(Copper, T=300) reads as K_('Copper',300).
static void QuoteMaterialArgument(std::string& text, const IdentifierRec& id) {
  const auto& names = kMaterialFunctionNames;
  if (std::find(names.begin(), names.end(), id.Upper) == names.end()) return;
  const char sep = G().ArgSeparator;
  const std::size_t open = id.End;
  const std::size_t close = MatchingParen(text, open);
  if (close == std::string::npos) return;
  std::size_t first_end = text.find(sep, open + 1);
  if (first_end == std::string::npos || first_end > close) first_end = close;
  // K_(Copper,T=300) loses the two characters after the first separator and becomes
  // K_(Copper,300). From here on `close` no longer matches the text and must not be used.
  if (first_end + 2 < close && UpperAscii(text[first_end + 1]) == 'T' &&
      text[first_end + 2] == '=')
    text.erase(first_end + 1, 2);
  // This is a view into `text`, so the tests on it have to be finished before the inserts below,
  // which may move the characters.
  const std::string_view first(text.data() + open + 1, first_end - open - 1);
  if (first.empty() || first.front() == '\'' || IsStringVarName(first)) return;
  // The closing quote goes in first; an insert at open + 1 would shift first_end by one.
  text.insert(first_end, 1, '\'');
  text.insert(open + 1, 1, '\'');
}

// Records one argument text of a user-function call; a range X[a..b]
// records its elements (the first with the range's string number).
static void RecordUserArgument(std::string_view arg, FunctionRefRec& ref,
                               std::int32_t& count, bool& has_range) {
  if (arg.find('[') == std::string_view::npos ||
      arg.find("..") == std::string_view::npos) {
    AddFuncRefArgument(ref, 0);
    ++count;
    return;
  }
  has_range = true;
  std::string range(arg);
  ReplaceAllAnsi("..", std::string(1, kRangeMark), range);
  ArgumentList list;
  std::string name;
  std::int32_t string_no = 0;
  // Takes the first element and leaves the rest in the list. X[1..3] thus records the range's
  // string number and then -1 twice: three arguments counted, but one actual argument opened.
  NextArgument(list, name, kNameCapacity, string_no, range);
  if (HasError()) return;
  AddFuncRefArgument(ref, string_no);
  ++count;
  for (; !list.empty(); ++count) {
    TakeFirstListItem(list);
    AddFuncRefArgument(ref, -1);
  }
}

// Counts and records the arguments of the call whose "(" is at `open`;
// `close` receives the position of its ")". Error 7 when the list does
// not close.
static std::int32_t ScanUserFunctionArgs(std::string& text, std::size_t open,
                                         FunctionRefRec& ref,
                                         std::size_t& close, bool& has_range) {
  const char sep = G().ArgSeparator;
  int depth = 1;
  int brackets = 0;
  std::int32_t count = 0;
  std::size_t arg_start = open + 1;
  for (std::size_t i = open + 1; i < text.size() && !HasError(); ++i) {
    const char c = text[i];
    // Quoted text is skipped whole, so separators and parentheses within it do not count. An
    // unclosed quote runs to the end of the text and so ends in the argument error.
    if (c == '\'') {
      i = std::min(text.find('\'', i + 1), text.size());
      continue;
    }
    if (c == '[') ++brackets;
    if (c == ']') --brackets;
    if (c == '(') ++depth;
    // The depth falls to 0 only at the call's own ")". In f(X[1,2],g(a,b)) the commas inside the
    // brackets and inside g are passed over, which leaves two arguments.
    const bool closes = c == ')' && --depth == 0;
    const bool separates = c == sep && depth == 1 && brackets == 0;
    if (!closes && !separates) continue;
    RecordUserArgument(std::string_view(text).substr(arg_start, i - arg_start),
                       ref, count, has_range);
    arg_start = i + 1;
    if (!closes) continue;
    close = i;
    ref.NIns = ref.NArgs;
    return count;
  }
  if (!HasError()) SetError(kErrArgumentCount);
  return count;
}

// The FUNCTION or PROCEDURE slot that a call of `id` names; 0 when none,
// -1 after an error.
static std::int32_t FindCalledRoutine(const IdentifierRec& id) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const auto slots = static_cast<std::int32_t>(g.FuncProcTable.size());
  // Slot 0 is not searched, which leaves 0 free to mean that no routine was found.
  for (std::int32_t n = 1; n <= g.NFuncProcs && n < slots; ++n) {
    FuncProcRec* r = g.FuncProcTable[n].get();
    if (!r || r->UCName != id.Upper) continue;
    if (n == comp.CurrentRoutine) {
      // Its own name on the left is the routine's result.
      if (id.Start == kFirstNameIndex) {
        r->NameAssigned = true;
        continue;
      }
      SetError(kErrRecursion);
      return -1;
    }
    // NOuts of 0 stands for a FUNCTION here: a complex block may not call one, while a PROCEDURE
    // passes.
    if (ComplexBlock() && r->NOuts == 0) {
      SetError(kErrFunctionInComplex);
      return -1;
    }
    return n;
  }
  return 0;
}

bool ReadUserFunctionCall(std::string& text, std::size_t& next,
                          IdentifierRec& id) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // Stands before the test for "(" because the result is normally assigned to the bare name,
  // without parentheses.
  if (FuncProcRec* compiling = RoutineBeingCompiled();
      compiling && compiling->UCName == id.Upper)
    compiling->NameAssigned = true;
  if (id.Next != '(') return false;
  const std::int32_t n = FindCalledRoutine(id);
  if (n < 0) return true;
  if (n == 0) return false;
  FuncProcRec& routine = *g.FuncProcTable[n];
  // The first call of a routine in a compile makes its statement not reusable; in complex mode
  // every call does.
  if (!(routine.CalledInCompile && !g.FormatInfo.doComplex)) {
    routine.CalledInCompile = true;
    MarkNotReusable();
  }
  QuoteMaterialArgument(text, id);
  text.erase(id.Start, id.End - id.Start);
  // The name goes completely, so the full length is added here, where a call that keeps one token
  // character adds the length less one.
  comp.TextOffsetCorrection += static_cast<std::int32_t>(id.Typed.size());
  const std::size_t open = id.Start;
  try {
    comp.PendingFunctionRefs.push_back(
        NewFunctionRef(CutText(id.Typed, kNameCapacity), n, kFuncRefArgBytes));
  } catch (const std::bad_alloc&) {
    SetError(kErrStackError);
    return true;
  }
  FunctionRefRec& ref = *comp.PendingFunctionRefs.back();
  std::size_t close = 0;
  bool has_range = false;
  const std::int32_t count =
      ScanUserFunctionArgs(text, open, ref, close, has_range);
  if (HasError(g)) return true;
  // Only a FUNCTION is checked here. A count other than NIns still passes if the routine's FuncRef
  // has the same number of actual arguments, since a range such as X[1..3] counts as three but is
  // one actual argument.
  if (count != routine.NIns && routine.NOuts == 0 &&
      (!routine.FuncRef || ref.NActualArgs != routine.FuncRef->NActualArgs)) {
    SetError(kErrArgumentCount);
    return true;
  }
  // The range's elements are read as variables one after another.
  if (has_range) comp.RangeArgsInFunction = true;
  const std::string routine_arg =
      std::string(1, g.ArgSeparator) + std::to_string(n);
  // The token goes behind the list, so the call reads as an operator applied to it. For slot 3,
  // F(a,b) has become (a,b) with `close` at 4; ",3" goes in at 4 and the token at 4 + 2 + 1 = 7,
  // right after the ")" of (a,b,3).
  text.insert(close, routine_arg);
  text.insert(close + routine_arg.size() + 1, 1,
              static_cast<char>(kTokUserFunction));
  next = open;
  g.CurrentEqn->CallsFunction = true;
  return true;
}

// ------------------------------------------------------------ operands

bool ReadNamedConstant(std::string&, std::size_t& next, IdentifierRec& id) {
  const std::string& upper = id.Upper;
  if (!upper.ends_with('#') && !upper.ends_with("#$")) return false;
  // A name ending in "#" that is not in the list is turned down without an error, so TABLERUN# and
  // LOOP# still reach ReadSystemValue.
  const std::int32_t k = ConstantNumber(upper);
  if (k < 0) return false;
  AppendToken(kTokNamedConstant);
  AppendToken(k);
  next = id.End;
  return true;
}

// "\" after a folder, as documents write paths.
static std::string FolderText(const std::string& path) {
  if (path.empty()) return {};
  std::string folder = path;
  // Cuts at the last slash of either kind, so "/docs/a.txt" gives "/docs\". A caller that already
  // has a folder appends "/" first, or its last part would be cut off like a file name.
  const std::size_t cut = folder.find_last_of("/\\");
  if (cut != std::string::npos) folder.erase(cut);
  return folder + "\\";
}

// Date or time of the clock in a fixed numeric form, so the text never
// depends on the C locale.
static std::string ClockText(bool date) {
  const std::time_t seconds =
      static_cast<std::time_t>(G().clock->UnixSeconds());
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[32];
  const char* format = date ? "%Y-%m-%d" : "%H:%M:%S";
  // Returns the length without the terminating null; the two formats need 10 and 8 characters for
  // a four-digit year, so the buffer has room.
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, n);
}

// The text of a string system value, or false when `upper` names none.
static bool SystemText(const std::string& upper, std::string& text) {
  const Globals& g = G();
  if (upper == "KYVFILEDIR$") {
    // In a distributable program the program's folder takes the place of the document's folder,
    // and the document name is empty.
    text = DistributableProgram() ? FolderText(g.ProgramFolder.string() + "/")
                               : FolderText(g.DocumentFileName);
  } else if (upper == "KYVFILENAME$") {
    text = DistributableProgram() ? std::string() : g.DocumentFileName;
  } else if (upper == "KYVPROGRAMDIR$") {
    text = FolderText(g.ProgramFolder.string() + "/");
  } else if (upper == "DATE$") {
    text = ClockText(/*date=*/true);
  } else if (upper == "TIME$") {
    text = ClockText(/*date=*/false);
  } else {
    return false;
  }
  return true;
}

bool ReadSystemValue(std::string& text, std::size_t& next, IdentifierRec& id) {
  Globals& g = G();
  const std::string& upper = id.Upper;
  std::string value;
  if (upper == "TABLERUN#") {
    AppendToken(kTokTableRunNo);
    g.CurrentEqn->UsesTableRunNo = true;
    if (FuncProcRec* routine = RoutineBeingCompiled())
      routine->UsesTableRunNo = true;
  } else if (upper == "TABLENAME$") {
    // Looks through the whole statement for an assignment to this name, which is refused because
    // the name is reserved for the system value.
    if (UpperAscii(text).find("(TABLENAME$)=") != std::string::npos) {
      SetError(kErrExistingName, "TABLENAME$", "string function");
      return true;
    }
    AppendToken(kTokTableName);
  } else if (upper == "LOOP#") {
    AppendToken(kTokLoopCount);
  } else if (upper == "PIXELSPERINCH#") {
    AppendToken(kTokPixelsPerInch);
  } else if (SystemText(upper, value)) {
    // The text is fixed as a string during translation. Without the mark below, a later compile
    // could take over the kept record with an outdated time or file name.
    const std::int32_t string_no = StoreStringValue(value);
    if (HasError(g)) return true;
    AddStringOperand(string_no);
    MarkNotReusable();
  } else {
    return false;
  }
  next = id.End;
  return true;
}

// ------------------------------------------------------------ variables

// X[i,j] becomes ARRAYELMT('!X',i,j), which looks the element up when the
// equation runs.
static void MakeArrayElementCall(std::string& text, std::size_t& next,
                                 IdentifierRec& id) {
  const char sep = G().ArgSeparator;
  const std::size_t open = id.Typed.find('[');
  const std::size_t close = id.Typed.rfind(']');
  id.RunTimeSubscript = false;
  if (open == std::string::npos || close == std::string::npos || close < open) {
    SetError(kErrBadSubscript);
    return;
  }
  const std::string call = "ARRAYELMT('!" + id.Typed.substr(0, open) + "'" +
                           sep + id.Typed.substr(open + 1, close - open - 1) +
                           ")";
  // Replaces the name up to and including "]"; a part suffix behind it stays in the text. Setting
  // `next` back overrides the id.End set by the caller, so that ARRAYELMT is read next, as a call.
  text.replace(id.Start, close + 1, call);
  next = id.Start;
}

// With IndexVarsByValue, each subscript index that is a name is replaced by
// the value of that main-program variable.
static bool IndexVariablesByValue(std::string& name) {
  Globals& g = G();
  const std::size_t open = name.find('[');
  const std::size_t close = name.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open)
    return true;
  std::string out = name.substr(0, open + 1);
  std::string rest = name.substr(open + 1, close - open - 1);
  while (true) {
    const std::size_t sep = rest.find(g.ArgSeparator);
    const std::string index = rest.substr(0, sep);
    // An index that starts with a digit is copied as it is. With i equal to 2, X[i,3] becomes
    // X[2,3]. The value comes from MainBlock even when another block is being compiled.
    if (!index.empty() && !IsAsciiDigit(index[0])) {
      const std::string key = UpperAscii(CutText(index, kNameCapacity));
      const BlockRec& main = *g.MainBlock;
      const std::int32_t slot = FindVarHashSlot(main, key);
      const std::int32_t n = slot > 0 ? main.VarNameHashHndl[slot] : 0;
      const auto value =
          n > 0 ? RoundToInt32(main.Variable[n - 1]->Value) : std::nullopt;
      // An unknown name and a value that does not convert to a 32-bit integer both end here.
      if (!value) {
        SetError(kErrFreeText);
        g.ErrorText = "Index of variable " + index + " is not defined.";
        return false;
      }
      out += std::to_string(*value);
    } else {
      out += index;
    }
    if (sep == std::string::npos) break;
    out += g.ArgSeparator;
    rest.erase(0, sep + 1);
  }
  name = out + name.substr(close);
  return true;
}

// More than two characters are required so that something stands before the "_": X_R is a part, _R
// alone is not.
static bool EndsWithPart(std::string_view upper, char part) {
  return upper.size() > 2 && upper[upper.size() - 2] == '_' &&
         upper.back() == part;
}

// Complex mode: a name_R and name_I variable know each other.
static void LinkComplexPartner(std::int32_t n, std::string_view name,
                               bool imaginary) {
  BlockRec& block = *BlockBeingCompiled();
  VariableRec& v = *block.Variable[n - 1];
  v.EType = imaginary ? RealImagType::imagPart : RealImagType::realPart;
  if (v.PVarNo != 0) return;
  std::string partner(name.substr(0, name.size() - 1));
  partner += imaginary ? 'r' : 'i';
  // Either part may come first. When x_r is read before x_i exists, nothing is linked; when x_i is
  // read later, it finds x_r and both numbers are set at once.
  const std::int32_t p = GetVarNo(*BlockBeingCompiled(), partner);
  if (p <= 0) return;
  v.PVarNo = p;
  block.Variable[p - 1]->PVarNo = n;
}

// Returns the variable's number, or 0 when no tokens were appended: after an error, or when a
// run-time subscript was turned into a call. Callers must test for 0 before they index Variable
// with n - 1.
std::int32_t EmitVariable(std::string& text, std::size_t& next,
                          IdentifierRec& id, std::string_view name_in) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (id.RunTimeSubscript) {
    MakeArrayElementCall(text, next, id);
    return 0;
  }
  std::string name(name_in);
  if (comp.IndexVarsByValue && !IndexVariablesByValue(name)) return 0;
  const std::int32_t n = FindOrAddVariable(name, EditorPosition(id.Start));
  if (HasError(g) || n <= 0) return 0;
  std::int32_t token = kTokVariable;
  if (ComplexBlock()) {
    const std::string upper = UpperAscii(name);
    const bool imaginary = EndsWithPart(upper, 'I');
    if (imaginary || EndsWithPart(upper, 'R'))
      LinkComplexPartner(n, name, imaginary);
    if (imaginary) token = kTokImagPart;
  }
  AppendToken(token);
  AppendToken(n);
  return n;
}

// Emits each element of the array range X[a..b] in `name`, no separator
// tokens between them.
static void ExpandVariableRange(std::string& text, std::size_t& next,
                                IdentifierRec& id, std::string_view name) {
  std::string marked(name);
  ReplaceAllAnsi("..", std::string(1, kRangeMark), marked);
  ArgumentList list;
  ExpandRangeToList(marked, list);
  while (!list.empty() && !HasError())
    EmitVariable(text, next, id, TakeFirstListItem(list));
}

static void ReadComplexVariable(std::string& text, std::size_t& next,
                                IdentifierRec& id) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // Tested before anything else, so in complex mode this single letter is never read as a
  // variable.
  if (id.Upper.size() == 1 && id.Upper[0] == UpperAscii(g.ImagUnitChar)) {
    AppendToken(kTokImagUnit);
    return;
  }
  const bool part = EndsWithPart(id.Upper, 'R') || EndsWithPart(id.Upper, 'I');
  const bool string_name = IsStringVarName(id.Typed);
  // A plain z stands for two variables and gives four words: variable token, number of z_r,
  // imaginary token, number of z_i. While RangeArgsInCall is set only z_r is emitted. A string
  // name is not split.
  if (!part && !string_name) {
    EmitVariable(text, next, id, id.Typed + "_r");
    if (HasError(g) || comp.RangeArgsInCall) return;
    EmitVariable(text, next, id, id.Typed + "_i");
    return;
  }
  // Has to be read before EmitVariable appends its tokens: only while the code is still empty is
  // this name the first operand, on the left of the equation.
  const bool left_side = g.CurrentEqn->PolArray.empty();
  const std::int32_t n = EmitVariable(text, next, id, id.Typed);
  if (n <= 0) return;
  VariableRec& v = *BlockBeingCompiled()->Variable[n - 1];
  if (string_name) v.isStringVar = true;
  if (!left_side || !part) return;
  if (v.EType == RealImagType::imagPart) {
    g.CurrentEqn->ImagonLeft = true;
  } else {
    g.CurrentEqn->RealonLeft = true;
  }
}

void ReadVariable(std::string& text, std::size_t& next, IdentifierRec& id) {
  Compilation& comp = CompilationState();
  // Set before the variable is emitted, because a run-time subscript moves `next` back to the
  // start of the name.
  next = id.End;
  if (ComplexBlock()) {
    ReadComplexVariable(text, next, id);
    return;
  }
  if (id.Typed.size() > kNameCapacity) {
    SetError(kErrNameTooLong, CutText(id.Typed, kNameCapacity));
    return;
  }
  // A range is expanded only where an argument list allows it; elsewhere the text with ".." goes
  // on to EmitVariable as a single name.
  if ((comp.RangeArgsInCall || comp.RangeArgsInFunction) &&
      id.Typed.find("..") != std::string::npos) {
    ExpandVariableRange(text, next, id, id.Typed);
    return;
  }
  EmitVariable(text, next, id, id.Typed);
}

// Counterpart of EmitVariable for routines: the number comes from the routine's own variables, the
// token is kTokParameter throughout, and names are not split into complex parts.
static void EmitLocalVariable(std::string_view name, std::int32_t position) {
  const std::int32_t k = FindOrAddLocalVariable(name, position);
  if (HasError()) return;
  AppendToken(kTokParameter);
  AppendToken(k);
}

void ReadLocalVariable(std::string& text, std::size_t& next,
                       IdentifierRec& id) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  next = id.End;
  if (id.RunTimeSubscript) {
    MakeArrayElementCall(text, next, id);
    return;
  }
  // Computed once and used for every element of a range, since they all come from the same typed
  // name.
  const std::int32_t position = EditorPosition(id.Start);
  if ((comp.RangeArgsInCall || comp.RangeArgsInFunction) &&
      id.Typed.find("..") != std::string::npos) {
    std::string marked = id.Typed;
    ReplaceAllAnsi("..", std::string(1, kRangeMark), marked);
    ArgumentList list;
    ExpandRangeToList(marked, list);
    while (!list.empty() && !HasError(g))
      EmitLocalVariable(TakeFirstListItem(list), position);
    return;
  }
  EmitLocalVariable(id.Typed, position);
}

}  // namespace kyv
