// DuplicateLoops.cpp - collection and expansion of DUPLICATE loops.
#include "compiler/DuplicateLoops.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/IfRewrite.h"
#include "compiler/IndexExpressions.h"
#include "compiler/MainPass.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/SumProduct.h"
#include "compiler/VariableNames.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/model/VariableRec.h"
#include "core/text/WholeWord.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "solver/TokenWalk.h"

namespace kyv {

namespace {

// Help context of the DUPLICATE messages.
constexpr std::int32_t kDuplicateHelp = 102;
// Stands in a parent's body for the loop nested there.
constexpr std::string_view kNestedMarker = "DUPLICATE";
constexpr std::string_view kHeadWord = "DUPLICATE";
// DuplicateInd of the code made for a loop in a routine: the index set to
// its start, the loop's own statements, and the label that ends it.
constexpr std::int32_t kLoopStartInd = 1;
constexpr std::int32_t kLoopCodeInd = -1;
constexpr std::int32_t kLoopEndInd = 2;

DuplicateRec& Loop(std::size_t k) {
  return CompilationState().DuplicateLoops[k];
}

bool IsEndOfLoop(std::string_view text) {
  return StartsWithUpper(text, "END") && (text.size() == 3 || text[3] == ' ');
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

// A variable of the current block that this pass has met; records of
// earlier compiles linger unused.
bool IsVariableInUse(const std::string& name) {
  const std::int32_t n = GetVarNo(*BlockBeingCompiled(), name);
  if (n <= 0) return false;
  const VariableRec* v = VariableAt(*BlockBeingCompiled(), n);
  return v && v->InUse != 0;
}

// Error 158 for an index named like a variable of the block, 224 for one
// named like the index of an enclosing loop.
void CheckLoopVariable(const std::string& name) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  CheckVariableName(name);
  if (!HasError(g) && comp.CurrentRoutine == 0 && IsVariableInUse(name))
    SetError(kErrLoopVarExists, name);
  if (HasError(g)) return;
  const std::string upper = UpperAscii(name);
  for (std::int32_t k = 0; k < comp.DuplicateDepth; ++k) {
    const DuplicateRec& open = Loop(static_cast<std::size_t>(k));
    if (UpperAscii(open.LoopVar) != upper) continue;
    SetError(kErrDuplicateIndexInSum, open.LoopVar, open.LoopVar,
             "Duplicate statement");
    g.NextHelpContext = kDuplicateHelp;
    return;
  }
}

// A "[" preceded by a blank is met, scanning back from `pos`, before any
// "]": the text there is a units bracket.
bool IsInsideSpacedBracket(std::string_view text, std::size_t pos) {
  for (std::size_t i = pos; i-- > 0;) {
    if (text[i] == ']') return false;
    if (text[i] == '[') return i > 0 && text[i - 1] == ' ';
  }
  return false;
}

// Replaces every whole word `name` (upper case) of `text` outside a units
// bracket by `value`, in one pass; true when there was one. A value ends
// in a digit, as the name it replaces ends in a letter or digit, so the
// words after it are told apart as they were in the text as written.
static bool ReplaceLoopName(std::string& text, const std::string& name,
                            const std::string& value,
                            std::string_view delimiters) {
  const std::string upper = UpperAscii(text);
  std::string out;
  std::size_t copied = 0;
  bool replaced = false;
  for (std::size_t p = upper.find(name); p != std::string::npos;) {
    if (!IsWholeWordAt(name, upper, p, delimiters) ||
        IsInsideSpacedBracket(upper, p)) {
      p = upper.find(name, p + 1);
      continue;
    }
    if (!replaced) out.reserve(text.size() + value.size() * 4);
    out.append(text, copied, p - copied);
    out += value;
    copied = p + name.size();
    replaced = true;
    p = upper.find(name, copied);
  }
  if (!replaced) return false;
  out.append(text, copied);
  text = std::move(out);
  return true;
}

// Writes the current index of every loop of the nest into `text`.
// `first_iteration` stays true while each loop is at its first index.
std::string SubstituteLoopIndex(std::string text, bool& first_iteration) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  first_iteration = true;
  for (DuplicateRec& loop : comp.DuplicateLoops) {
    if (HasError(g)) break;
    const std::string value = std::to_string(loop.CurrentIndex);
    if (loop.FirstIndex < loop.CurrentIndex) first_iteration = false;
    loop.didInsert = ReplaceLoopName(text, UpperAscii(loop.LoopVar), value,
                                     g.DelimiterChars);
  }
  return text;
}

std::int32_t EvalDuplicateLimit(const DuplicateRec& loop,
                                const std::string& limit) {
  bool first_iteration = true;
  const std::string text = SubstituteLoopIndex(limit, first_iteration);
  if (HasError()) return -1;
  return EvalLoopLimit(text, loop.LoopVar);
}

// Selects the DUPLICATE statement for an error of its limits.
void RestoreLoopPosition(const DuplicateRec& loop) {
  Compilation& comp = CompilationState();
  comp.LineNo = loop.LineNo;
  comp.StmtStart = loop.StartPos;
  comp.StmtEnd = loop.EndPos;
}

void SelectStatement(const LoopStmtRec& s) {
  Compilation& comp = CompilationState();
  comp.StmtStart = s.Start;
  comp.StmtEnd = s.End;
  comp.LineNo = s.LineNo;
}

// While it lives a statement is translated on its own, outside the
// block's equations (the single-statement mode); at its end the compile's
// state and error are as they were.
class StandAloneTemplateScope {
 public:
  StandAloneTemplateScope()
      : error_(ErrorState()),
        eqn_(G().CurrentEqn),
        before_(G().EqnBeforeCurrent),
        stand_alone_eqn_(G().StandAloneEqn),
        single_(G().SingleStatementMode),
        stand_alone_(CompilationState().StandAloneTranslation),
        start_(CompilationState().StmtStart),
        end_(CompilationState().StmtEnd),
        line_(CompilationState().LineNo) {
    G().CurrentEqn = nullptr;
    G().StandAloneEqn = nullptr;
    G().SingleStatementMode = true;
    CompilationState().StandAloneTranslation = true;
  }
  ~StandAloneTemplateScope() {
    Globals& g = G();
    Compilation& comp = CompilationState();
    const bool stopped = g.UserStop;
    ErrorState() = error_;
    g.UserStop = stopped;
    g.CurrentEqn = eqn_;
    g.EqnBeforeCurrent = before_;
    g.StandAloneEqn = stand_alone_eqn_;
    g.SingleStatementMode = single_;
    comp.StandAloneTranslation = stand_alone_;
    comp.StmtStart = start_;
    comp.StmtEnd = end_;
    comp.LineNo = line_;
  }
  StandAloneTemplateScope(const StandAloneTemplateScope&) = delete;
  StandAloneTemplateScope& operator=(const StandAloneTemplateScope&) = delete;

 private:
  const ErrorStateRec error_;
  EquationRec* const eqn_;
  EquationRec* const before_;
  EquationRec* const stand_alone_eqn_;
  const bool single_;
  const bool stand_alone_;
  const std::int32_t start_;
  const std::int32_t end_;
  const std::int32_t line_;
};

// The statement as written in the loop, translated on its own for the
// formatted equations: names it meets first become records of the block
// that no equation uses, kept from the purge (inStatus) because the
// record refers to them. Nil when it cannot be translated so.
EquationRec* TranslateLoopTemplate(const LoopStmtRec& s) {
  Globals& g = G();
  if (StartsWithUpper(TrimLeft(s.Text), "CALL ")) return nullptr;
  EquationRec* templ = nullptr;
  {
    StandAloneTemplateScope scope;
    std::string text = s.Text;
    // No source range: the editor's names keep the case the copies gave.
    TranslateStatement(text, -1, -1, s.LineNo);
    templ = g.CurrentEqn;
    if (templ) std::erase(g.MacroEquations, templ);
    if (HasError(g)) DisposeEquationRec(templ);
  }
  if (!templ) return nullptr;
  templ->SelBeg = s.Start;
  templ->SelEnd = s.End;
  templ->LineNo = s.LineNo;
  templ->DoCheckUnits = s.DoCheckUnits;
  ForEachVariableOperand(*templ, [&](std::int32_t n) {
    VariableRec* v = VariableAt(*BlockBeingCompiled(), n);
    if (v && v->InUse == 0) v->inStatus = true;
  });
  return templ;
}

// The loop nest as the first equation of an expansion describes it, with
// the statement as written in the loop.
void AttachLoopInfo(EquationRec& eqn, const LoopStmtRec& s) {
  auto info = std::make_unique<LoopEqnRec>();
  info->TemplateText = s.Text;
  info->LoopEqnHndl = TranslateLoopTemplate(s);
  std::unique_ptr<LoopIndexRec>* tail = &info->LoopIndexInfo;
  for (const DuplicateRec& loop : CompilationState().DuplicateLoops) {
    auto index = std::make_unique<LoopIndexRec>();
    index->LoopVar = loop.LoopVar;
    index->LowLoopS = loop.LowLoopS;
    index->HighLoopS = loop.HighLoopS;
    index->didInsert = loop.didInsert;
    *tail = std::move(index);
    tail = &(*tail)->next;
  }
  eqn.LoopEqnInfo = std::move(info);
}

// Translates one unrolled statement as the classifier translates a kept
// statement, keeping the units of its comment for every index value.
void TranslateUnrolled(const LoopStmtRec& s, const std::string& text,
                       bool first_iteration) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  BlockRec& block = *BlockBeingCompiled();
  EquationRec* before = block.LastEqnHndl;
  const std::string units = comp.StmtUnits;
  const std::int32_t units_line = comp.StmtUnitsLine;
  comp.StmtUnits = s.Units;
  comp.StmtUnitsLine = s.UnitsLine;
  SelectStatement(s);
  const bool check_units = comp.CheckUnitsOn;
  comp.CheckUnitsOn = s.DoCheckUnits;
  TranslateKeptStatement(text);
  comp.CheckUnitsOn = check_units;
  comp.StmtUnits = units;
  comp.StmtUnitsLine = units_line;
  if (HasError(g) || g.UserStop) {
    SelectStatement(s);
    return;
  }
  EquationRec* const first = before ? before->NextEqn : block.FirstEqnHndl;
  for (EquationRec* e = first; e; e = e->NextEqn) {
    e->IsLoopEqn = true;
    DisposeLoopEqnInfo(e);
  }
  if (first && first_iteration) AttachLoopInfo(*first, s);
}

bool IsNestedMarker(const LoopStmtRec& s) {
  return s.Text == kNestedMarker && s.Start == 0 && s.End == 0;
}

// The statements of loop k's own body that a round translates.
std::int64_t OwnStatements(const DuplicateRec& loop) {
  std::int64_t n = 0;
  for (const LoopStmtRec& s : loop.Body)
    if (!IsNestedMarker(s) && !s.Text.empty()) ++n;
  return n;
}

// Whether a round of loop k, its nested loops included, translates
// anything at all.
bool NestTranslatesStatements(std::size_t k) {
  const auto& loops = CompilationState().DuplicateLoops;
  for (std::size_t j = k; j < loops.size(); ++j)
    if (OwnStatements(loops[j]) > 0) return true;
  return false;
}

void ExpandDuplicate(std::size_t k, std::int64_t& expanded);

// One round of loop k's body at its current index. `expanded` counts the
// statements the nest has taken on so far.
void ExpandBody(std::size_t k, std::int64_t& expanded) {
  Globals& g = G();
  for (const LoopStmtRec& s : Loop(k).Body) {
    if (HasError(g) || g.UserStop) return;
    if (IsNestedMarker(s)) {
      ExpandDuplicate(k + 1, expanded);
      Loop(k + 1).CurrentIndex = Loop(k + 1).FirstIndex;
      continue;
    }
    if (s.Text.empty()) continue;
    bool first_iteration = true;
    const std::string text = SubstituteLoopIndex(s.Text, first_iteration);
    if (HasError(g)) return;
    TranslateUnrolled(s, text, first_iteration);
  }
}

void ExpandDuplicateAsCode(std::size_t k);

// Error 1320 when the rounds of loop k would take the nest past
// kMaxExpansion statements; otherwise counts them in `expanded`.
bool TakeOnRounds(std::size_t k, std::int64_t rounds, std::int64_t& expanded) {
  const std::int64_t own = OwnStatements(Loop(k));
  if (own > 0 && rounds > (kMaxExpansion - expanded) / own) {
    SetError(kErrExpansionTooLarge, "DUPLICATE loop",
             std::to_string(kMaxExpansion), "statements");
    G().NextHelpContext = kDuplicateHelp;
    RestoreLoopPosition(Loop(k));
    return false;
  }
  expanded += rounds * own;
  return true;
}

void ExpandDuplicate(std::size_t k, std::int64_t& expanded) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (comp.CurrentRoutine != 0) {
    ExpandDuplicateAsCode(k);
    return;
  }
  const std::int32_t first = EvalDuplicateLimit(Loop(k), Loop(k).LowLoopS);
  if (HasError(g)) {
    RestoreLoopPosition(Loop(k));
    return;
  }
  Loop(k).FirstIndex = first;
  const std::int32_t last = EvalDuplicateLimit(Loop(k), Loop(k).HighLoopS);
  if (HasError(g)) {
    RestoreLoopPosition(Loop(k));
    return;
  }
  // Counted in 64 bits, so an upper limit at the top of the range ends.
  const std::int64_t rounds = std::max<std::int64_t>(
      std::int64_t{last} - first + 1, 0);
  if (!TakeOnRounds(k, rounds, expanded)) return;
  // Rounds that translate nothing are alike: one stands for all of them
  // (and still evaluates the limits of the loops nested in it).
  const std::int64_t end =
      NestTranslatesStatements(k) ? last : std::min(last, first);
  for (std::int64_t i = first; i <= end && !HasError(g) && !g.UserStop; ++i) {
    CheckUserAbort();
    Loop(k).CurrentIndex = static_cast<std::int32_t>(i);
    ExpandBody(k, expanded);
  }
}

// Translates a statement of a loop in a routine body; block IFs are
// rewritten into jumps as in the body itself.
void TranslateLoopStatement(std::string text, const LoopStmtRec& s,
                            bool rewrite_if) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  SelectStatement(s);
  const bool check_units = comp.CheckUnitsOn;
  comp.CheckUnitsOn = s.DoCheckUnits;
  bool handled = false;
  if (rewrite_if) RewriteIfStatement(text, handled);
  g.CurrentEqn = nullptr;
  if (!handled && !HasError(g))
    TranslateStatement(text, s.Start, s.End, s.LineNo);
  comp.CheckUnitsOn = check_units;
  if (g.CurrentEqn) g.CurrentEqn->IsLoopEqn = false;
}

void MarkCode(std::int32_t ind) {
  EquationRec* eqn = G().CurrentEqn;
  if (eqn && !HasError()) eqn->DuplicateInd = ind;
}

// The loop as code: i := low - 1; L: IF round(i) >= round(high) THEN GOTO
// L+1; i := i + 1; body; GOTO L; L+1:
void ExpandDuplicateAsCode(std::size_t k) {
  Globals& g = G();
  FuncProcRec* routine = RoutineBeingCompiled();
  if (!routine) return;
  const DuplicateRec loop = Loop(k);
  LoopStmtRec head;
  head.Start = loop.StartPos;
  head.End = loop.EndPos;
  head.LineNo = loop.LineNo;
  const LoopStmtRec& first = loop.Body.empty() ? head : loop.Body.front();
  TranslateLoopStatement(loop.LoopVar + ":=" + loop.LowLoopS + "-1", first,
                         false);
  if (HasError(g)) return;
  if (EquationRec* eqn = g.CurrentEqn) {
    eqn->DuplicateInd = kLoopStartInd;
    eqn->LoopEqnInfo = std::make_unique<LoopEqnRec>();
    auto index = std::make_unique<LoopIndexRec>();
    index->LoopVar = loop.LoopVar;
    index->LowLoopS = loop.LowLoopS;
    index->HighLoopS = loop.HighLoopS;
    eqn->LoopEqnInfo->LoopIndexInfo = std::move(index);
  }
  const std::int32_t label = kDuplicateLabelBase + ++routine->LabelCount;
  const std::string top = std::to_string(label);
  const std::string out = std::to_string(label + 1);
  ++routine->LabelCount;
  TranslateLoopStatement(top + ":", first, false);
  MarkCode(kLoopCodeInd);
  TranslateLoopStatement("IF (ROUND(" + loop.LoopVar + ")>=ROUND(" +
                             loop.HighLoopS + ")) THEN GOTO " + out,
                         first, false);
  MarkCode(kLoopCodeInd);
  TranslateLoopStatement(loop.LoopVar + ":=" + loop.LoopVar + "+1", first,
                         false);
  MarkCode(kLoopCodeInd);
  for (const LoopStmtRec& s : loop.Body) {
    if (HasError(g)) return;
    if (IsNestedMarker(s)) {
      ExpandDuplicateAsCode(k + 1);
      continue;
    }
    if (!s.Text.empty()) TranslateLoopStatement(s.Text, s, true);
  }
  if (HasError(g)) return;
  const LoopStmtRec& last = loop.Body.empty() ? head : loop.Body.back();
  TranslateLoopStatement("GOTO " + top, last, false);
  MarkCode(kLoopCodeInd);
  TranslateLoopStatement(out + ":", last, false);
  MarkCode(kLoopEndInd);
}

// A DUPLICATE head: a new loop behind the innermost one of the nest.
void OpenLoop(std::string_view text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  ApplyNameCase(text.substr(0, kHeadWord.size()), kHeadWord, comp.StmtStart,
                NameKind::Keyword);
  const std::string rest = WithoutBlanks(text.substr(kHeadWord.size()));
  const std::size_t eq = rest.find('=');
  const std::string separator(1, g.ArgSeparator);
  if (eq == std::string::npos) {
    SetErrorWithHelp(kErrDuplicateSyntax, kDuplicateHelp, separator);
    return;
  }
  const std::string name = rest.substr(0, eq);
  CheckLoopVariable(name);
  if (HasError(g)) return;
  if (comp.DuplicateDepth > 0 && comp.DuplicateClosed) {
    SetErrorWithHelp(kErrDuplicateNesting, kDuplicateHelp);
    return;
  }
  const std::string limits = rest.substr(eq + 1);
  const std::size_t split = limits.find(g.ArgSeparator);
  if (split == std::string::npos) {
    SetErrorWithHelp(kErrDuplicateSyntax, kDuplicateHelp, separator);
    return;
  }
  if (comp.DuplicateDepth == 0) {
    DisposeDuplicateChain();
    comp.DuplicateClosed = false;
  } else {
    comp.DuplicateLoops.back().Body.push_back({std::string(kNestedMarker),
                                               0,
                                               0,
                                               comp.LineNo,
                                               comp.CheckUnitsOn,
                                               {},
                                               0});
  }
  DuplicateRec loop;
  loop.LoopVar = CutText(name, kNameCapacity);
  loop.LowLoopS = limits.substr(0, split);
  loop.HighLoopS = limits.substr(split + 1);
  loop.StartPos = comp.StmtStart;
  loop.EndPos = comp.StmtEnd;
  loop.LineNo = comp.LineNo;
  comp.DuplicateChain.push_back(UpperAscii(loop.LoopVar));
  comp.DuplicateLoops.push_back(std::move(loop));
  ++comp.DuplicateDepth;
  comp.DuplicateOpen = true;
}

void CloseLoop(std::string_view text) {
  Compilation& comp = CompilationState();
  ApplyNameCase(text.substr(0, 3), "END", comp.StmtStart, NameKind::Keyword);
  comp.DuplicateClosed = true;
  if (--comp.DuplicateDepth > 0) return;
  comp.DuplicateOpen = false;
  std::int64_t expanded = 0;
  ExpandDuplicate(0, expanded);
  DisposeDuplicateChain();
}

void AddLoopStatement(std::string_view text) {
  Compilation& comp = CompilationState();
  LoopStmtRec s{std::string(text),
                comp.StmtStart,
                comp.StmtEnd,
                comp.LineNo,
                comp.CheckUnitsOn,
                {},
                0};
  if (comp.StmtUnitsLine != 0 && comp.StmtUnitsLine == comp.LineNo) {
    s.Units = comp.StmtUnits;
    s.UnitsLine = comp.StmtUnitsLine;
    comp.StmtUnitsLine = 0;
  }
  Loop(static_cast<std::size_t>(comp.DuplicateDepth - 1))
      .Body.push_back(std::move(s));
}

}  // namespace

bool DuplicateStatement(std::string& stmt) {
  Compilation& comp = CompilationState();
  const std::string_view text = TrimSpaces(stmt);
  if (StartsWithUpper(text, kHeadWord) && text.size() > kHeadWord.size() &&
      text[kHeadWord.size()] == ' ') {
    OpenLoop(text);
    return true;
  }
  if (comp.DuplicateDepth == 0) return false;
  if (IsEndOfLoop(text)) {
    CloseLoop(text);
  } else {
    AddLoopStatement(text);
  }
  return true;
}

void DisposeDuplicateChain() {
  Compilation& comp = CompilationState();
  comp.DuplicateLoops.clear();
  comp.DuplicateChain.clear();
  comp.DuplicateDepth = 0;
  comp.DuplicateOpen = false;
}

}  // namespace kyv
