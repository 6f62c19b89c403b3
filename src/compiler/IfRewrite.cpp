// IfRewrite.cpp - IF blocks of routine bodies become a negated conditional
// jump, the branches, and labels the jumps name.
#include "compiler/IfRewrite.h"

#include <algorithm>
#include <string_view>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/RoutineHeads.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/text/TextRoutines.h"

namespace kyv {

namespace {

std::string IfRewriteUpper(std::string_view text) {
  return UpperAscii(std::string(text));
}

std::string Trimmed(std::string_view text) {
  return std::string(TrimSpaces(text));
}

// Translates one piece of the rewritten statement; false after an error.
bool Translate(std::string piece) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  TranslateStatement(piece, comp.StmtStart, comp.StmtEnd, comp.LineNo);
  return !HasError(g);
}

// Each block owns two neighbouring numbers, so labels never meet: block 1 takes offsets 2 and 3
// from the base, block 2 takes 4 and 5.
std::string FalseLabel(const IfBlockRec& node) {
  return std::to_string(kIfLabelBase + 2 * node.Number);
}

std::string EndLabel(const IfBlockRec& node) {
  return std::to_string(kIfLabelBase + 1 + 2 * node.Number);
}

// The character test keeps a name such as IFACTOR from being read as an IF; the size test must
// come before text[2] is touched.
bool OpensIf(std::string_view text, const std::string& upper) {
  if (upper.starts_with("IFNOT")) return true;
  return upper.starts_with("IF") && text.size() > 2 &&
         (text[2] == ' ' || text[2] == '(');
}

// " THEN" followed by a blank, "{" or the end.
std::size_t FindThen(const std::string& upper) {
  // The index returned is that of the blank before THEN, not of the T. A longer word such as THENX
  // is passed over and the search goes on.
  for (std::size_t p = upper.find(" THEN"); p != std::string::npos;
       p = upper.find(" THEN", p + 1)) {
    const std::size_t after = p + 5;
    if (after >= upper.size() || upper[after] == ' ' || upper[after] == '{')
      return p;
  }
  return std::string::npos;
}

// An odd number of quotes before `pos` means a string is still open there.
bool InsideQuotes(std::string_view text, std::size_t pos) {
  return std::count(text.begin(),
                    text.begin() + static_cast<std::ptrdiff_t>(pos), '\'') %
             2 ==
         1;
}

// The first ELSE standing as a word outside quotes.
std::size_t FindElse(const std::string& text) {
  const std::string upper = IfRewriteUpper(text);
  for (std::size_t p = upper.find("ELSE"); p != std::string::npos;
       p = upper.find("ELSE", p + 1)) {
    const bool starts = p == 0 || upper[p - 1] == ' ';
    const bool ends = p + 4 == upper.size() || upper[p + 4] == ' ';
    if (starts && ends && !InsideQuotes(text, p)) return p;
  }
  return std::string::npos;
}

// Opens the IF of `text`: its negated condition jumps to the false label.
// Leaves in `text` what follows THEN.
bool OpenIf(std::string& text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  CheckParenBalance(text);
  if (HasError(g)) return false;
  // The count only grows while the stack shrinks again, so a closed block's labels are not given
  // to a later one.
  comp.IfBlockStack.push_back({++comp.IfBlockCount, false});
  const std::string upper = IfRewriteUpper(text);
  const std::size_t then = FindThen(upper);
  if (then == std::string::npos) {
    SetError(kErrNoThen);
    comp.GeneratedLabels = false;
    return false;
  }
  const std::size_t cut = std::min(text.size(), then + 6);
  std::string head = Trimmed(text.substr(0, cut));
  const std::string rest = text.substr(cut);
  // The jump must be taken when the condition fails: "IF (a>b) THEN" goes out as "IFNOT (a>b) THEN
  // GOTO" plus the false label, and an IFNOT loses its NOT instead.
  if (upper.starts_with("IFNOT"))
    head.erase(2, 3);
  else
    head.insert(2, "NOT");
  if (!Translate(head + " GOTO " + FalseLabel(comp.IfBlockStack.back())))
    return false;
  text = Trimmed(rest);
  return true;
}

void PopIf() { CompilationState().IfBlockStack.pop_back(); }

}  // namespace

void CheckParenBalance(const std::string& text) {
  if (std::count(text.begin(), text.end(), '(') !=
      std::count(text.begin(), text.end(), ')'))
    SetError(kErrUnmatchedParens);
}

void RewriteIfStatement(std::string& stmt, bool& handled) {
  Compilation& comp = CompilationState();
  if (comp.DuplicateOpen) return;
  std::string text(TrimLeft(stmt));
  comp.GeneratedLabels = true;
  const bool opened = OpensIf(text, IfRewriteUpper(text));
  if (opened && !OpenIf(text)) return;
  // With no block open, `stmt` is left as it came, for the caller to handle.
  if (comp.IfBlockStack.empty()) {
    comp.GeneratedLabels = false;
    return;
  }
  // "IF (a>b) THEN x=1 ELSE x=2" arrives here as "x=1 ELSE x=2" and yields x=1, a jump to the end
  // label, the false label, then x=2.
  const std::size_t else_at = FindElse(text);
  if (else_at != std::string::npos) {
    IfBlockRec& node = comp.IfBlockStack.back();
    node.HasElse = true;
    const std::string before = Trimmed(text.substr(0, else_at));
    if (!before.empty() && !Translate(before)) return;
    if (!Translate("GOTO " + EndLabel(node))) return;
    if (!Translate(FalseLabel(node) + ":")) return;
    // ELSE and the blank after it are skipped; the limit keeps substr from throwing when ELSE ends
    // the text.
    text = Trimmed(text.substr(std::min(text.size(), else_at + 5)));
    if (!text.empty()) {
      if (!Translate(text)) return;
      // A branch on the ELSE line completes the block, so the ENDIF code below is made to close
      // it. A bare ELSE leaves the block open for later lines.
      text = "ENDIF";
    }
  } else if (opened && !text.empty()) {
    // A one-line IF-THEN closes at once.
    if (!Translate(text)) return;
    if (!Translate(FalseLabel(comp.IfBlockStack.back()) + ":")) return;
    text.clear();
    PopIf();
  }
  const std::string upper = IfRewriteUpper(text);
  if (upper.starts_with("ENDIF") && (text.size() == 5 || text[5] == ' ') &&
      !comp.IfBlockStack.empty()) {
    const IfBlockRec& node = comp.IfBlockStack.back();
    // Without an ELSE the false label has not been placed yet and marks the end itself.
    if (!Translate((node.HasElse ? EndLabel(node) : FalseLabel(node)) + ":"))
      return;
    PopIf();
    text.clear();
  }
  text = Trimmed(text);
  comp.GeneratedLabels = false;
  // A plain statement inside an open block gets here untranslated and is handed back trimmed, with
  // `handled` untouched.
  if (text.empty()) {
    handled = true;
    return;
  }
  stmt = text;
}

}  // namespace kyv
