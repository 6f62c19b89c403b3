// FormattedWalk.cpp - the typesetter's walk over one equation: the
// statement-level rules of routines (labels, If, Else, EndIf, Repeat,
// Until, DUPLICATE), then the token code with a stack of item chains.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DisplayCallRecords.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/SettingsArea.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "typeset/FormattedChain.h"
#include "typeset/FormattedLayout.h"
#include "typeset/FormattedWalk.h"
#include "units/NamedConstants.h"

namespace kyv {

namespace {

// Equations whose text starts with one of these two prefixes show their right side alone; Binary
// blanks the left side and the sign.
constexpr std::string_view kPrintPrefix = "PRINT@=";
constexpr std::string_view kRoutinePrintPrefix = "PRINT@:=";
constexpr std::int32_t kLastElseLabel = 32000;   // jumps up to it are If's
constexpr std::int32_t kFirstShownJump = 30001;  // jumps from here hide
// Labels from here to kLastIfLabel belong to If blocks, and higher ones open a Repeat.
// LabelStatement tells them apart.
constexpr std::int32_t kFirstInternalLabel = 30001;
constexpr std::int32_t kLastIfLabel = 31999;
constexpr std::int32_t kConstantDigits = 6;

// Comparison texts by condition code, as written and negated (block IFs
// and UNTIL store the negated test).
constexpr std::string_view kConditionText[] = {
    "", " < ", " > ", " <= ", " >= ", " = ", " <> ", " and ", " or "};
// Indexed by the same code as the table above, so a stored >= reads as < again and a stored or
// reads as and. Entry 0 is the empty text for an unknown code.
constexpr std::string_view kNegatedConditionText[] = {
    "", " >= ", " <= ", " > ", " < ", " <> ", " = ", " or ", " and "};

// The label a GOTO equation jumps to, 0 when it is no jump.
std::int32_t JumpLabel(const EquationRec* eqn) {
  // A jump is recognised by its first token alone, and its label is the word behind it. Null and
  // too short code give 0, which callers read as no jump.
  if (!eqn || eqn->PolArray.size() < 2 || eqn->PolArray[0] != kTokGoto)
    return 0;
  return eqn->PolArray[1];
}

bool IsFunctionToken(std::int32_t token) {
  // Operator hands these tokens to CallLayout. A token that is neither one of these nor one of its
  // own cases is passed over without effect.
  return token == kTokSum || token == kTokProduct ||
         token == kTokErrorWarning || token >= kTokBessel;
}

// An equation-based integral whose limits or step hold a division: the
// fractions of the equation are written inline so the small limits stay
// readable. Looked for after the second argument separator of an
// INTEGRAL call, at the call's own parenthesis level.
bool HasDividedIntegralLimit(const EquationRec& eqn) {
  const IntegralRec* first = eqn.FirstIntegral;
  // The form of the first integral decides for the whole equation.
  if (!first || first->IsTableForm) return false;
  // A copy in capitals makes the search independent of how the call was typed.
  std::string text = eqn.PEqn;
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t at = text.find("INTEGRAL"); at != std::string::npos;
       at = text.find("INTEGRAL", at + 1)) {
    std::size_t k = at + 8;
    while (k < text.size() && text[k] == ' ') ++k;
    // A name that merely contains the word is not followed by a parenthesis here, so the search
    // goes on behind it.
    if (k >= text.size() || text[k] != '(') continue;
    int depth = 0;
    int separators = 0;
    for (; k < text.size(); ++k) {
      const char c = text[k];
      if (c == '(' || c == '[') ++depth;
      if (c == ')' || c == ']') {
        if (--depth == 0) break;
      }
      // Commas inside inner parentheses or brackets belong to other calls and are not counted, but
      // a slash counts at any depth once two separators have passed. INTEGRAL(y, x, 0, a/2) is
      // found and INTEGRAL(y/2, x, 0, 1) is not.
      if (depth == 1 && c == ',') ++separators;
      if (c == '/' && separators >= 2) return true;
    }
  }
  return false;
}

}  // namespace

// Built by appending: GCC 12 misreads "'" + text + "'" as an overlapping
// copy.
std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('\'');
  out.append(text);
  out.push_back('\'');
  return out;
}

// Makes a line that is plain words, with its indent in pixels. opens_block is stored in
// IsIForELSE, which doFormatEqn also sets for an If line.
SItemChain FormattedTypesetter::Statement(std::string_view text,
                                          bool opens_block, int indent) {
  SItemChain item = NewSItem(text, FontSize, kItemStylePlain);
  item->IsIForELSE = opens_block;
  item->IFIndent = indent;
  return item;
}

// Turns a label the compiler made into the word it stands for. For an If with Else, a hidden jump
// to 30004 sets PendingElseLabel; label 30003 is then odd with an Else pending and gives Else;
// label 30004 clears it and, being even, gives EndIf. The equations must therefore be typeset in
// their order.
SItemChain FormattedTypesetter::LabelStatement(EquationRec& eqn, bool& done) {
  const std::int32_t label = eqn.EqnLabel;
  const int level = (IfLevel + DuplicateLevel) * IndentIf;
  done = true;
  if (label == kHiddenLabel) return nullptr;
  // The word stands at the present level, and the level rises for what follows. The matching Until
  // lowers it again in IfFrame.
  if (label > kLastIfLabel) {
    SItemChain s = Statement("Repeat", true, level);
    ++IfLevel;
    return s;
  }
  if (label >= kFirstInternalLabel) {
    // Once its own label is reached the Else part is over. Without the reset, a later odd label
    // would be shown as another Else.
    if (label == PendingElseLabel) PendingElseLabel = 0;
    if (label % 2 == 0 && IfLevel > 0) {
      // Lowered before the indent is worked out, so that EndIf stands under its If.
      --IfLevel;
      return Statement("EndIf", true, (IfLevel + DuplicateLevel) * IndentIf);
    }
    // Half a step back from the block's contents, without a change of level: at level 1 with a
    // step of 20 it stands at 10.
    if (PendingElseLabel > 0)
      return Statement("Else", true, level - IndentIf / 2);
    // An odd label with no Else pending closes the block without a word of its own. As done
    // becomes false below, the equation that carries it is still typeset.
    IfLevel = std::max(IfLevel - 1, 0);
  }
  done = false;
  return nullptr;
}

// Handles lines that are not typeset from token code. With done true the result is final, and a
// null result then means that nothing is shown; with done false doFormatEqn goes on to the token
// walk.
SItemChain FormattedTypesetter::ProceduralStatement(EquationRec& eqn,
                                                    int OpenFunction,
                                                    bool& done) {
  done = true;
  switch (eqn.DuplicateInd) {
    case -1:
      eqn.LineNo = -1;
      return nullptr;
    case 1: {
      DidInvalidate = true;
      std::string text = "Duplicate ";
      if (eqn.LoopEqnInfo && eqn.LoopEqnInfo->LoopIndexInfo) {
        const LoopIndexRec& i = *eqn.LoopEqnInfo->LoopIndexInfo;
        text += i.LoopVar + "=" + i.LowLoopS + SettingsState().ArgSeparator +
                i.HighLoopS;
      }
      // The indent is taken before the level rises, so the Duplicate line stands outside its own
      // contents.
      SItemChain s = Statement(text, true,
                               (IfLevel + DuplicateLevel) * IndentIf);
      ++DuplicateLevel;
      eqn.LineNo = -1;
      return s;
    }
    case 2:
      DidInvalidate = true;
      // Stores the level of the block being closed, before it is lowered: at level 2 LineNo
      // becomes -2 and End is indented for level 1.
      eqn.LineNo = -DuplicateLevel;
      DuplicateLevel = std::max(DuplicateLevel - 1, 0);
      return Statement("End", false, (IfLevel + DuplicateLevel) * IndentIf);
    default:
      break;
  }
  if (eqn.isArrayAssignment != 0) {
    SItemChain s = NewSItem("", FontSize, kItemStylePlain);
    s->SpecialChar = kItemLongText;
    // The item points to the equation's own text, so the equation must outlive the item. The same
    // holds for the template text below.
    s->LongS = &eqn.ArrayAssignmentEqn;
    return s;
  }
  if (eqn.IsLoopEqn) {
    if (!eqn.LoopEqnInfo) return nullptr;
    // The statement as the compiler translated it is typeset below.
    if (eqn.LoopEqnInfo->LoopEqnHndl) {
      done = false;
      return nullptr;
    }
    // Without it the statement's text stands for the unrolled copies.
    SItemChain s = NewSItem("", FontSize, kItemStylePlain);
    s->SpecialChar = kItemLongText;
    s->LongS = &eqn.LoopEqnInfo->TemplateText;
    // The item was made with empty text, so its width has to be measured from the template.
    // AppendLoopSuffix would otherwise start on top of it.
    s->Width = MeasureWidth(eqn.LoopEqnInfo->TemplateText, FontSize,
                            kItemStylePlain) + 3 * ScaleX;
    s->Box.Right = s->Box.Left + s->Width;
    AppendLoopSuffix(s, eqn);
    return formatted_chain::Group(std::move(s), FontNo);
  }
  (void)OpenFunction;
  if (eqn.EqnLabel > kLastUserLabel) return LabelStatement(eqn, done);
  done = false;
  return nullptr;
}

// Writes the loop's range behind the statement, for example: for i = 1 to 5. A second index
// follows after the argument separator with a for of its own.
void FormattedTypesetter::AppendLoopSuffix(SItemChain& chain,
                                           const EquationRec& eqn) {
  if (!eqn.LoopEqnInfo) return;
  auto add = [&](std::string_view text, int special) {
    SItemChain item = NewSItem(text, FontSize, kItemStylePlain);
    item->SpecialChar = special;
    item->IsinDuplicate = true;
    // The left edge is read from the chain afresh for each piece, so the pieces line up in the
    // order they are added.
    const int left = GetWidth(chain.get());
    item->Box.Left = left;
    item->Box.Right = left + item->Width;
    const int top = formatted_chain::ChainUnion(chain.get()).Top;
    // Moves the box to the top of the chain at its old height. The bottom has to come first, since
    // it still needs the old top.
    item->Box.Bottom = item->Box.Bottom - item->Box.Top + top;
    item->Box.Top = top;
    formatted_chain::Append(chain, std::move(item));
  };
  add("        ", kItemText);
  bool first = true;
  for (const LoopIndexRec* i = eqn.LoopEqnInfo->LoopIndexInfo.get(); i;
       i = i->next.get()) {
    // The first index is shown in any case, the later ones only when didInsert is set.
    if (!i->didInsert && !first) continue;
    if (!first) add(std::string(1, SettingsState().ArgSeparator), kItemText);
    first = false;
    add("for ", kItemBreakable);
    add(" ", kItemText);
    add(i->LoopVar, kItemText);
    add(" = ", kItemText);
    add(i->LowLoopS + "  to  " + i->HighLoopS, kItemText);
  }
}

// Typesets one equation into a single chain that the caller owns. Fixed statements are settled
// first, then the token code is walked and must leave one chain on the stack. Null stands both for
// an equation that shows nothing and for a failure, which the error state tells apart. The levels
// and pending labels live on in the typesetter from one equation to the next.
SItemChain FormattedTypesetter::doFormatEqn(EquationRec* EqnHndl, int vPos,
                                            int OpenFunction) {
  if (!EqnHndl) return nullptr;
  EquationRec& eqn = *EqnHndl;
  GlobalDuplicateInd = eqn.DuplicateInd;
  vpos_ = vPos;
  bool done = false;
  // Comes before the walk because it also keeps the levels of the blocks up to date.
  SItemChain statement = ProceduralStatement(eqn, OpenFunction, done);
  if (done) return statement;
  SItemChain label;
  if (eqn.EqnLabel >= kFirstUserLabel && eqn.EqnLabel <= kLastUserLabel)
    label = NewSItem(std::to_string(eqn.EqnLabel) + ":", FontSize,
                     kItemStyleUnderlined);
  // A loop equation shows the statement as written in the loop.
  const LoopEqnRec* loop = eqn.IsLoopEqn ? eqn.LoopEqnInfo.get() : nullptr;
  // From here on code is the equation that is typeset, while eqn remains the one that carries the
  // label and the loop's indexes.
  EquationRec& code = loop ? *loop->LoopEqnHndl : eqn;
  Walk w(code);
  w.open_function = OpenFunction;
  // Set anew for each equation walked. Integral clears it at the equation's last integral, so
  // fractions behind that one are stacked.
  EqnBasedIntegral = HasDividedIntegralLimit(code);
  // When the branch taken is a jump, the stored test says when to skip the block. The negated
  // texts turn it back into the condition as written.
  if (code.TestHndl && JumpLabel(code.TestHndl->ThenEqnHndl) != 0)
    w.negated_test = true;
  // The shown link of a module call shows the call.
  if (code.CallBlockNo == 0) {
    // The first reference to a block call settles the whole line: its layout is returned without
    // walking the token code.
    for (const FunctionRefRec* r = code.FirstFuncRefHndl; r; r = r->next) {
      if (r->theFuncNo != kBlockCallFuncNo) continue;
      if (!CallLayout(*this, w).ModuleCall(*r)) return nullptr;
      return w.Pop();
    }
  }
  if (code.CallBlockNo < 0) {
    // The code before the end mark is passed over, and the walk starts at the mark.
    while (w.pos < code.PolArray.size() && code.PolArray[w.pos] != kTokEnd)
      ++w.pos;
  }
  // A hidden equation is a jump of an If or a loop. Its label has been noted by then, so nothing
  // is lost by showing no line.
  if (!RunWalk(w) || w.hidden) return nullptr;
  // A label statement of its own shows the label alone.
  if (w.stack.empty() && label) w.Push(std::move(label));
  if (w.stack.empty()) return nullptr;
  // Well-formed code leaves exactly one chain; more means that an operator did not take its
  // operands.
  if (w.stack.size() > 1) {
    SetError(kErrSyntaxNameBlank);
    return nullptr;
  }
  SItemChain result = w.Pop();
  if (label) {
    formatted_chain::ShiftRight(result.get(), label->Width + ScaleX);
    formatted_chain::Append(label, std::move(result));
    result = formatted_chain::Group(std::move(label), FontNo);
  }
  if (loop) AppendLoopSuffix(result, eqn);
  // A size of -1 is taken as the sign of a finished group, so that a result is not grouped twice.
  if (result->Size != -1)
    result = formatted_chain::Group(std::move(result), FontNo);
  result->IsIForELSE = w.opens_block;
  if (OpenFunction > 0) {
    // IfFrame has already raised IfLevel for the block, so the If line itself goes one step back:
    // from level 0 it becomes 1, and 1 - 1 gives indent 0.
    int steps = IfLevel + DuplicateLevel;
    if (w.opens_block) --steps;
    result->IFIndent = steps * IndentIf;
  }
  return result;
}

// The code is in postfix order: negative tokens are operands and push a chain, the others are
// operators and replace chains on the stack. A handler must leave w.pos on the last word it used,
// because the loop then steps on by one.
bool FormattedTypesetter::RunWalk(Walk& w) {
  const std::size_t n = w.eqn.PolArray.size();
  for (; w.pos < n && !HasError(); ++w.pos) {
    const std::int32_t token = w.eqn.PolArray[w.pos];
    if (token < 0) {
      if (!Operand(w, token)) return false;
      continue;
    }
    if (!Operator(w, token)) return false;
    // Ends the walk early but successfully; doFormatEqn looks at hidden itself.
    if (w.hidden || w.finished) return true;
  }
  return !HasError();
}

bool FormattedTypesetter::Operand(Walk& w, std::int32_t token) {
  EquationRec& eqn = w.eqn;
  switch (token) {
    case kTokConstant: {
      // The token carries no index: constants are taken from ConArray in the order in which they
      // occur. Code that skips tokens must therefore count them, as SkipExpansion does.
      const std::size_t k = w.next_constant++;
      const Real value = k < eqn.ConArray.size() ? eqn.ConArray[k] : 0.0L;
      const std::int32_t units =
          k < eqn.ConUnitsArray.size() ? eqn.ConUnitsArray[k] : 0;
      // The number is pushed along with its chain, because conditions, table codes and integral
      // records are read from it later.
      w.Push(NumberItem(value, units), value);
      return true;
    }
    case kTokVariable:
    case kTokImagPart: {
      // Read before the early return, so that the variable's number is not met as the next token.
      const std::int32_t var_no = w.Word();
      if (token == kTokImagPart && !eqn.ImagonLeft) return true;
      const BlockRec* block = BlockShown();
      const VariableRec* v = block ? VariableAt(*block, var_no) : nullptr;
      std::string name = v ? v->Name : "?";
      // The real or imaginary suffix of a complex block's names.
      if (block && block->doComplex && !eqn.RealonLeft && !eqn.ImagonLeft &&
          name.size() > 2)
        name.resize(name.size() - 2);
      w.Push(NameItem(name, v ? v->Units : "", true));
      return true;
    }
    case kTokParameter: {
      // A negative number means a variable of the main block, so -7 is its variable 7. Otherwise
      // it counts along the routine's parameters from 0. If nothing is found the name stays a
      // question mark.
      const std::int32_t n = w.Word();
      std::string name = "?";
      std::string units;
      if (n < 0) {
        const BlockRec* main = G().MainBlock;
        if (const VariableRec* v = main ? VariableAt(*main, -n) : nullptr) {
          name = v->Name;
          units = v->Units;
        }
      } else if (w.open_function > 0 &&
                 w.open_function <
                     static_cast<int>(G().FuncProcTable.size()) &&
                 G().FuncProcTable[w.open_function]) {
        const ParRec* p = G().FuncProcTable[w.open_function]->FirstParHndl;
        for (std::int32_t i = 0; p && i < n; ++i) p = p->next;
        if (p) {
          name = p->Name;
          units = p->Units;
        }
      }
      w.Push(NameItem(name, units, true));
      return true;
    }
    case kTokGoto: {
      const std::int32_t label = w.Word();
      // Jumps made for If and loop blocks are not shown, but their labels are kept: LabelStatement
      // needs the pending one to tell Else from EndIf.
      if (label >= kFirstShownJump) {
        if (label <= kLastElseLabel)
          PendingElseLabel = label;
        else
          PendingLoopLabel = label;
        w.hidden = true;
        return true;
      }
      SItemChain go = NewSItem("GoTo", FontSize, kItemStylePlain);
      SItemChain number =
          NewSItem(std::to_string(label), FontSize, kItemStyleUnderlined);
      formatted_chain::ShiftRight(number.get(), go->Box.Right + 6 * ScaleX);
      formatted_chain::Append(go, std::move(number));
      w.Push(formatted_chain::Group(std::move(go), FontNo));
      w.hidden = false;
      return true;
    }
    case kTokString: {
      const std::size_t k = w.next_string++;
      std::string text =
          k < eqn.StrArray.size() ? StringTableText(eqn.StrArray[k]) : "";
      // The first _dot, in upper or lower case, becomes a backslash and a point, so m_dot is shown
      // as m\. in quotes. The place found in the capitals copy fits the text because both have the
      // same length.
      const std::size_t dot = UpperAscii(text).find("_DOT");
      if (dot != std::string::npos) text.replace(dot, 4, "\\.");
      w.Push(NewSItem(Quoted(text), FontSize, kItemStylePlain));
      return true;
    }
    case kTokTableRunNo:
      w.Push(NewSItem("TableRun#", FontSize, kItemStylePlain));
      return true;
    case kTokTableName:
      w.Push(NewSItem("TableName$", FontSize, kItemStylePlain));
      return true;
    case kTokLoopCount:
      w.Push(NewSItem("Loop#", FontSize, kItemStylePlain));
      return true;
    case kTokPixelsPerInch:
      w.Push(NewSItem("PixelsperInch#", FontSize, kItemStylePlain));
      return true;
    case kTokNamedConstant: {
      const std::int32_t n = w.Word();
      const auto& list = G().ConstantList;
      if (n < 0 || n >= static_cast<std::int32_t>(list.size())) {
        w.Push(NewSItem("?", FontSize, kItemStylePlain));
        return true;
      }
      std::string units;
      const Real value = ConstantValue(list[static_cast<std::size_t>(n)],
                                       units);
      // For a name ending in a dollar sign the value is a number in the string table, and the text
      // found there is shown in quotes.
      if (list[static_cast<std::size_t>(n)].Name.ends_with('$')) {
        w.Push(NewSItem(
            Quoted(StringTableText(static_cast<std::int32_t>(value))),
            FontSize, kItemStylePlain));
        return true;
      }
      SItemChain item = NewSItem(AutoStyleText(value, kConstantDigits),
                                 FontSize, kItemStylePlain);
      const std::string shown =
          ShowConstantUnits ? TypesetUnitsText(units) : std::string();
      w.Push(JoinUnits(std::move(item), shown, true));
      return true;
    }
    case kTokImagUnit:
      w.Push(NewSItem(SettingsState().FormatInfo.Usingj ? "j" : "i", FontSize,
                      kItemStylePlain));
      return true;
    case kTokDegToRad:
    case kTokRadToDeg: {
      if (w.stack.empty()) return true;
      // The conversion adds no chain. Its mark is joined to the last item of the chain on top of
      // the stack, as in 30 with a degree sign.
      SItemRec* top = formatted_chain::Last(w.stack.back().get());
      const std::string mark =
          token == kTokDegToRad ? std::string(1, kDegreeSign) : "rad";
      if (token == kTokDegToRad) {
        const int extra = MeasureWidth(mark, top->Size, top->Style);
        top->Width += extra;
        top->Box.Right += extra;
      }
      top->S = top->S + mark;
      if (top->S.size() > 30) top->S.resize(30);
      return true;
    }
    case kTokModuleSeparator:
      // Calls of blocks are laid out with the function calls.
      SetError(kErrSyntaxNameBlank);
      return false;
    default:
      return true;  // -21 and other marks carry no operand
  }
}

bool FormattedTypesetter::Operator(Walk& w, std::int32_t token) {
  switch (token) {
    case kTokPlus:
    case kTokMinus:
    case kTokEquals:
    case kTokTimes: {
      // Two operands are needed. The equation's text must be there as well, since Binary looks in
      // it for the print prefixes.
      if (w.stack.size() < 2 || w.eqn.PEqn.empty()) {
        SetError(kErrSyntax);
        return false;
      }
      // The right operand was pushed last and so comes off first. The other two-operand cases pop
      // in the same order.
      SItemChain R = w.Pop();
      SItemChain L = w.Pop();
      SItemChain r = Binary(w, token, std::move(L), std::move(R));
      if (!r) return false;
      w.Push(std::move(r));
      return true;
    }
    case kTokDivide: {
      if (w.stack.size() < 2) {
        SetError(kErrSyntax);
        return false;
      }
      SItemChain D = w.Pop();
      SItemChain N = w.Pop();
      // a / b / c shows as a over b * c.
      const bool in_routine = w.open_function > 0;
      // Looks ahead for a further operand that is divided at once. For a / b / c the code runs a,
      // b, divide, c, divide: with b as D, the c and the second divide are used up here and D
      // becomes b * c. A variable has an index word behind it, so its divide is at 3; for a
      // constant it is at 2.
      for (;;) {
        const std::int32_t t = w.Peek(1);
        const bool var = (t == kTokVariable ||
                          (in_routine && t == kTokParameter)) &&
                         w.Peek(3) == kTokDivide;
        const bool con = t == kTokConstant && w.Peek(2) == kTokDivide;
        if (!var && !con) break;
        ++w.pos;
        if (!Operand(w, t)) return false;
        ++w.pos;  // the division
        SItemChain next = w.Pop();
        // Binary puts a sum in parentheses, so the joined denominator keeps its meaning.
        D = Binary(w, kTokTimes, std::move(D), std::move(next));
        if (!D) return false;
      }
      // Two single digits, as in 1/2, stay on the line, and so do the fractions of an equation
      // with a divided integral limit.
      const bool inline_form =
          EqnBasedIntegral || (IsSingleDigitChain(N.get()) &&
                               IsSingleDigitChain(D.get()));
      w.Push(Fraction(std::move(N), std::move(D), inline_form));
      return true;
    }
    case kTokNegate: {
      if (w.stack.empty()) {
        SetError(kErrSyntax);
        return false;
      }
      // Read before Pop takes the value off. The negated number is pushed with the chain, so a
      // minus before a constant does not lose its value.
      const std::optional<Real> value = w.values.back();
      w.Push(UnaryMinus(w.Pop()),
             value ? std::optional<Real>(-*value) : std::nullopt);
      return true;
    }
    case kTokPower: {
      if (w.stack.size() < 2) {
        SetError(kErrSyntax);
        return false;
      }
      SItemChain E = w.Pop();
      SItemChain B = w.Pop();
      w.Push(Power(std::move(B), std::move(E)));
      return true;
    }
    case kTokCondition:
      return Condition(w);
    case kTokSqrt:
    case kTokAbs: {
      if (w.stack.empty()) {
        SetError(kErrSyntax);
        return false;
      }
      SItemChain arg = w.Pop();
      w.Push(token == kTokSqrt ? Radical(std::move(arg))
                               : AbsoluteValue(std::move(arg)));
      return true;
    }
    default:
      break;
  }
  if (IsFunctionToken(token)) return CallLayout(*this, w).Lay(token);
  return true;
}

bool FormattedTypesetter::Condition(Walk& w) {
  // Below the two operands lies the number of the comparison, hence three entries.
  if (w.stack.size() < 3) {
    SetError(kErrBooleanOperator);
    return false;
  }
  SItemChain R = w.Pop();
  SItemChain L = w.Pop();
  // Taken from the values before the Pop below discards the entry, whose chain is not shown.
  const std::optional<Real> code_value = w.values.back();
  w.Pop();
  int code = code_value ? static_cast<int>(*code_value) : 0;
  // Codes out of range become 0, which keeps the index inside both tables and shows no operator.
  if (code < kCondLess || code > kCondOr) code = 0;
  const std::string_view text = w.negated_test ? kNegatedConditionText[code]
                                               : kConditionText[code];
  SItemChain op = NewSItem(text, FontSize, kItemStylePlain);
  const int w_left = GetWidth(L.get()) + ScaleX;
  op->Box.Left = w_left;
  op->Box.Right = w_left + op->Width;
  AlignTo(op.get(), L.get());
  formatted_chain::ShiftRight(R.get(), op->Box.Right + ScaleX - R->Box.Left);
  AlignTo(R.get(), op.get());
  formatted_chain::Append(L, std::move(op));
  formatted_chain::Append(L, std::move(R));
  SItemChain result = formatted_chain::Group(std::move(L), FontNo);
  // Comparisons are put in parentheses, the joining words are not: a < b and c > d reads (a < b)
  // and (c > d).
  if (code >= kCondLess && code < kCondAnd)
    result = Parenthesize(std::move(result));
  w.Push(std::move(result));
  return true;
}

SItemChain FormattedTypesetter::Binary(Walk& w, std::int32_t token,
                                       SItemChain L, SItemChain R) {
  const int sX = ScaleX;
  // In a test equation the left operand is the condition itself. The right one is dropped, and the
  // condition is framed as If or Until.
  if (token == kTokEquals && w.eqn.TestHndl) return IfFrame(w, std::move(L));
  SItemChain op;
  switch (token) {
    case kTokArgSeparator:
      op = NewSItem(std::string(1, SettingsState().ArgSeparator) + " ",
                    FontSize, kItemStylePlain);
      break;
    case kTokPlus:
      op = NewSItem(" + ", FontSize, kItemStylePlain);
      op->Width += sX;
      op->SpecialChar = kItemBreakable;
      break;
    case kTokMinus:
      op = NewSItem(std::string{' ', kEnDash, ' '}, FontSize, kItemStylePlain);
      op->Width += 3 * sX;
      op->SpecialChar = kItemBreakable;
      // Only the right side needs this: a - (b + c) would change its meaning without the
      // parentheses, (a + b) - c would not.
      if (PassesSumTestChain(R.get())) R = Parenthesize(std::move(R));
      break;
    case kTokEquals:
      op = NewSItem(w.open_function > 0 ? " := " : "  =  ", FontSize,
                    kItemStylePlain);
      break;
    default:
      // The default is the multiplication, which Operator's divide case also asks for when it
      // joins denominators. Sums on either side are put in parentheses.
      op = NewSItem(std::string{' ', kMiddleDot, ' '}, FontSize, kItemStylePlain);
      op->Width += sX;
      op->SpecialChar = kItemBreakable;
      if (PassesSumTestChain(L.get())) L = Parenthesize(std::move(L));
      if (PassesSumTestChain(R.get())) R = Parenthesize(std::move(R));
      break;
  }
  int left = GetWidth(L.get()) + sX;
  const std::string upper = UpperAscii(w.eqn.PEqn);
  // For a print line the left side is emptied and the position goes back to 0, so PRINT@=x+1 shows
  // just x + 1 near the left edge.
  if (token == kTokEquals && (upper.starts_with(kPrintPrefix) ||
                              upper.starts_with(kRoutinePrintPrefix))) {
    for (SItemRec* p = L.get(); p; p = p->next.get()) p->S.clear();
    op->S.clear();
    op->Width = 0;
    left = 0;
  }
  op->Operator = token;
  op->Box.Left = left + sX;
  op->Box.Right = op->Box.Left + op->Width;
  AlignTo(op.get(), L.get());
  const int op_width = op->Width;
  // This is the operator's right edge: with left 50, sX 1 and an operator 10 wide, the operator
  // fills 51 to 61 and the right side starts at 61.
  formatted_chain::ShiftRight(R.get(), left + op_width + sX - R->Box.Left);
  AlignTo(R.get(), op.get());
  formatted_chain::Append(L, std::move(op));
  formatted_chain::Append(L, std::move(R));
  return formatted_chain::Group(std::move(L), FontNo);
}

SItemChain FormattedTypesetter::IfFrame(Walk& w, SItemChain condition) {
  const EquationRec* then_eqn = w.eqn.TestHndl->ThenEqnHndl;
  // A jump above kLastElseLabel leads back to a Repeat, so the line is an Until. No jump, or a
  // null equation, gives label 0 and falls through to If.
  if (JumpLabel(then_eqn) > kLastElseLabel) {
    SItemChain until = NewSItem("Until ", FontSize, kItemStylePlain);
    formatted_chain::ShiftRight(condition.get(),
                                until->Box.Right - condition->Box.Left);
    AlignTo(until.get(), condition.get());
    formatted_chain::Append(until, std::move(condition));
    // Lowered before doFormatEqn computes the indent, so Until stands level with its Repeat.
    IfLevel = std::max(IfLevel - 1, 0);
    return formatted_chain::Group(std::move(until), FontNo);
  }
  SItemChain open = NewSItem("If  ", FontSize, kItemStylePlain);
  formatted_chain::ShiftRight(condition.get(),
                              open->Box.Right - condition->Box.Left);
  AlignTo(open.get(), condition.get());
  SItemChain then = NewSItem("  Then", FontSize, kItemStylePlain);
  // Measured after the condition has been moved behind the If, so Then starts at the condition's
  // new right edge.
  const int right = GetWidth(condition.get());
  then->Box.Left = right;
  then->Box.Right = right + then->Width;
  AlignTo(then.get(), condition.get());
  formatted_chain::Append(open, std::move(condition));
  formatted_chain::Append(open, std::move(then));
  ++IfLevel;
  // Tells doFormatEqn to take one step off the indent, because the level has just been raised for
  // the lines inside the block.
  w.opens_block = true;
  return formatted_chain::Group(std::move(open), FontNo);
}

}  // namespace kyv
