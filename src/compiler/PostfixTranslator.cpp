// PostfixTranslator.cpp - statement translation and the operator-precedence
// translator into postfix tokens.
#include "compiler/PostfixTranslator.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/CallStatements.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/FinishEquation.h"
#include "compiler/Identifiers.h"
#include "compiler/ProceduralStatements.h"
#include "compiler/StatementRewrite.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/PropertyObject.h"
#include "core/model/Tokens.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"

namespace kyv {

// Operators and open parentheses held at once; more is refused.
inline constexpr std::size_t kOperatorStackCapacity = 255;
inline constexpr unsigned char kStackBottom = ' ';
// Codes of stacked function tokens start here; 194 and 195 never stack.
inline constexpr std::int32_t kFirstStackedFunction = 196;

void AppendToken(std::int32_t token) {
  EquationRec* eqn = G().CurrentEqn;
  assert(eqn && "a token needs a current equation");
  if (!eqn) return;
  try {
    eqn->PolArray.push_back(token);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

void AttachPendingFunctionRef() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (comp.PendingFunctionRefs.empty()) {
    SetError(kErrStackError);
    return;
  }
  std::unique_ptr<FunctionRefRec> ref =
      std::move(comp.PendingFunctionRefs.back());
  comp.PendingFunctionRefs.pop_back();
  AppendFunctionRef(std::move(ref));
  if (HasError(g)) return;
  AppendToken(kTokUserFunction);
  g.CurrentEqn->CallsFunction = true;
}

// A character's token: itself from 194 on, else its operator position.
static std::int32_t TokenOf(unsigned char c) {
  if (c >= kTokContinuation) return c;
  return OperatorPosition(static_cast<char>(c));
}

// Precedence of a stacked character; a function token counts as its code.
static std::int32_t StackPrecedence(unsigned char c) {
  if (c >= kFirstStackedFunction) return c;
  return OperatorPosition(static_cast<char>(c));
}

static bool IsPropertyToken(std::int32_t t) {
  return t >= kFirstPropertyToken && t <= kLastPropertyToken;
}

static bool IsOperatorOrFunction(std::int32_t t) {
  return t == kTokEndMark || t == kTokArgSeparator ||
         (t >= kTokPlus && t <= kTokPower) ||
         (t >= kTokErrorWarning && t <= 207) ||
         (t >= kFirstPropertyToken && t <= kTokExternalFunction);
}

namespace {

// The state of one TranslateToPostfix call.
class PostfixRun {
 public:
  explicit PostfixRun(std::string text) : text_(std::move(text)) {
    stack_.reserve(kOperatorStackCapacity + 1);
    stack_.push_back(kStackBottom);
    if (G().CurrentEqn) first_object_ = G().CurrentEqn->PropFuncs.size();
  }

  void Run() {
    while (stack_.back() != Byte(kStatementEndMark) && MayGoOn() &&
           next_ < text_.size()) {
      Step(Byte(text_[next_]));
    }
    if (!MayGoOn()) return;
    if (stack_.back() == Byte(kStatementEndMark)) {
      PutObjectsInCallOrder();
      return;
    }
    // The text ended before its end mark: the code is incomplete and must
    // not pass for a translated statement.
    SetError(kErrSyntax);
  }

 private:
  // A pending warning (a negative number) is in the warnings list already
  // and does not stop the translation; an error does, and so does an array
  // assignment, whose generated equations replace the statement.
  static bool MayGoOn() {
    const std::int32_t e = ErrorNumber();
    return e <= 0 && e != kArrayAssignmentDone;
  }

  void Step(unsigned char c) {
    const std::int32_t t = TokenOf(c);
    if (t == 0) {
      ReadOperand(static_cast<char>(c));
    } else if (IsOperatorOrFunction(t)) {
      Operator(c, t);
    } else if (t == kTokCloseParen) {
      CloseParen();
    } else if (t == kTokOpenParen) {
      Push(c);
      ++next_;
    } else if (t == kTokColon) {
      SetError(kErrUnexpectedColon);
    } else if (t == kTokContinuation) {
      Continue();
    } else if (t >= kTokSum && t <= kTokExpansionEnd) {
      AppendToken(t);
      ++next_;
    } else if (t == kTokUserFunction) {
      AttachPendingFunctionRef();
      ++next_;
    } else {
      ++next_;
    }
  }

  void ReadOperand(char c) {
    const Globals& g = G();
    if (IsIn(c, g.DigitChars)) {
      ReadNumberOperand(text_, next_);
    } else if (IsIn(UpperAscii(c), g.LetterChars) || c == '@') {
      ReadIdentifier(text_, next_);
    } else if (c == '\'') {
      ReadStringOperand(text_, next_);
    } else {
      SetError(kErrIllegalName, std::string(1, c));
    }
  }

  void Operator(unsigned char c, std::int32_t t) {
    // An operator straight after "+", "-", "=", "*", "/", the unary minus
    // or "^" is refused; so is a function token after ":".
    const std::int32_t p = next_ > 0 ? OperatorPosition(text_[next_ - 1]) : 0;
    if (p > kTokArgSeparator && (t <= kTokPower || p > kTokPower)) {
      SetError(kErrSyntax);
      return;
    }
    while (true) {
      const std::int32_t q = StackPrecedence(stack_.back());
      if (!(t <= q || q > kTokPower)) break;
      if (q == kTokOpenParen) {
        SetError(kErrUnmatchedParens);
        return;
      }
      PopToCode();
    }
    Push(c);
    if (IsPropertyToken(t)) open_calls_.push_back(calls_read_++);
    ++next_;
  }

  void CloseParen() {
    while (stack_.size() > 1 && stack_.back() != '(') PopToCode();
    if (stack_.size() == 1) {
      SetError(kErrUnmatchedParens);
      return;
    }
    stack_.pop_back();
    ++next_;
  }

  void Continue() {
    Compilation& comp = CompilationState();
    if (comp.ContinuationChain.empty()) {
      SetError(kErrStackError);
      return;
    }
    text_ = std::move(comp.ContinuationChain.front());
    comp.ContinuationChain.pop_front();
    next_ = 0;
  }

  // Moves the top of the operator stack to the code.
  void PopToCode() {
    const std::int32_t t = StackPrecedence(stack_.back());
    AppendToken(t);
    stack_.pop_back();
    if (!IsPropertyToken(t) || open_calls_.empty()) return;
    call_order_.push_back(open_calls_.back());
    open_calls_.pop_back();
  }

  // The compiler makes a call's object when it reads the call's name, so
  // the chain holds the objects in the order the calls are written; the
  // evaluator takes them in the order the calls run, where a call inside
  // another's inputs comes first. Put the chain in that order, so that
  // each call site meets its own object.
  void PutObjectsInCallOrder() {
    EquationRec* eqn = G().CurrentEqn;
    if (!eqn || call_order_.size() != calls_read_ ||
        eqn->PropFuncs.size() != first_object_ + calls_read_)
      return;
    auto& chain = eqn->PropFuncs;
    std::vector<std::unique_ptr<PropertyObjectRec>> written(
        std::make_move_iterator(chain.begin() + first_object_),
        std::make_move_iterator(chain.end()));
    for (std::size_t i = 0; i < call_order_.size(); ++i)
      chain[first_object_ + i] = std::move(written[call_order_[i]]);
  }

  void Push(unsigned char c) {
    if (stack_.size() > kOperatorStackCapacity) {
      SetError(kErrSyntax);
      return;
    }
    stack_.push_back(c);
  }

  std::string text_;
  std::size_t next_ = 0;  // index of the next character to read
  std::vector<unsigned char> stack_;
  // Property calls are numbered in the order their tokens are read, which
  // is the order the compiler made their objects.
  std::size_t first_object_ = 0;         // chain index of the object of call 0
  std::size_t calls_read_ = 0;           // calls read so far
  std::vector<std::size_t> open_calls_;  // tokens still on the stack
  std::vector<std::size_t> call_order_;  // tokens in the order of the code
};

}  // namespace

void TranslateToPostfix(std::string& text) {
  ClearError();
  PostfixRun run(std::move(text));
  text.clear();
  run.Run();
}

void TranslateEquation(std::string& text, std::int32_t stmt_start,
                       std::int32_t stmt_end, bool is_condition,
                       std::int32_t line_no) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  comp.PendingFunctionRefs.clear();
  comp.PendingVarCodes.clear();
  comp.ContinuationChain.clear();
  comp.StmtStart = stmt_start;
  comp.StmtEnd = stmt_end;
  ClearError(g);
  RemoveStatementBlanks(text);
  if (HasError(g) || text.empty()) return;
  const bool counted = !comp.StandAloneTranslation && comp.CurrentRoutine == 0;
  if (counted) ++BlockBeingCompiled()->NEqns;
  const bool taken = NewEquationRec(text, line_no);
  if (HasError(g)) {
    if (counted) --BlockBeingCompiled()->NEqns;
    return;
  }
  if (!taken) {
    FuncProcRec* routine = RoutineBeingCompiled();
    if (comp.CompileForInfo && routine) routine->NameAssigned = true;
    g.CurrentEqn->PEqn = text;
    if (routine && !PrepareRoutineEquation(text, is_condition)) return;
    RewriteStatementText(text);
    if (!HasError(g)) TranslateToPostfix(text);
  }
  if (IsError(g, kArrayAssignmentDone)) {
    ClearError(g);
    return;
  }
  if (HasError(g)) g.CurrentEqn->Skip = false;
  if (comp.CompilePass >= 2 && HasError(g)) return;
  FinishEquation();
}

void TranslateStatement(std::string& text, std::int32_t stmt_start,
                        std::int32_t stmt_end, std::int32_t line_no) {
  Compilation& comp = CompilationState();
  comp.RangeArgsInCall = false;
  comp.RangeArgsInFunction = false;
  text.erase(0, text.size() - TrimLeft(text).size());
  if (StartsWithUpper(text, "CALL ")) {
    TranslateCall(text, stmt_start, stmt_end, line_no);
    return;
  }
  if (RoutineBeingCompiled()) {
    TranslateRoutineStatement(text, stmt_start, stmt_end, line_no);
    return;
  }
  TranslateEquation(text, stmt_start, stmt_end, /*is_condition=*/false,
                    line_no);
}

namespace {

// The compiler's context for one statement of `block`: the translator asks
// BlockBeingCompiled() for it, and the block the shared area has in hand
// stays as it is.
class StatementOfBlock {
 public:
  explicit StatementOfBlock(BlockRec& block) {
    Compilation& comp = CompilationState();
    assert(comp.StatementBlock == nullptr && "lone statements do not nest");
    comp.StatementBlock = &block;
  }
  ~StatementOfBlock() { CompilationState().StatementBlock = nullptr; }
  StatementOfBlock(const StatementOfBlock&) = delete;
  StatementOfBlock& operator=(const StatementOfBlock&) = delete;
};

}  // namespace

void TranslateStatementIn(BlockRec& block, std::string& text) {
  const StatementOfBlock context(block);
  TranslateStatement(text, -1, -1, 0);
}

}  // namespace kyv
