// CompilerSupport.h - the character classes of the equation language as the
// compiler's scanners test them, and small helpers its files share.
// Private to the compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/Compilation.h"
#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "platform/FixedText.h"

namespace kyv {

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsIn(char c, std::string_view set) {
  return c != '\0' && set.find(c) != std::string_view::npos;
}

inline bool IsDelimiter(char c) { return IsIn(c, G().DelimiterChars); }

// 1-based position of `c` in OperatorChars (its token and precedence), 0
// when it is not an operator character.
inline std::int32_t OperatorPosition(char c) {
  if (c == '\0') return 0;
  const std::size_t p = G().OperatorChars.find(c);
  return p == std::string::npos ? 0 : static_cast<std::int32_t>(p) + 1;
}

inline bool IsArithmeticChar(char c) {
  return c == '*' || c == '+' || c == '-' || c == '/';
}

// `text` without blanks at its start.
inline std::string_view TrimLeft(std::string_view text) {
  const std::size_t p = text.find_first_not_of(' ');
  return p == std::string_view::npos ? std::string_view{} : text.substr(p);
}

// Whether `text` begins with `word` (upper case) in any letter case; no
// copy of `text` is made, as the compile pass asks this of every statement.
inline bool StartsWithUpper(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (UpperAscii(text[i]) != word[i]) return false;
  return true;
}

// The FUNCTION or PROCEDURE being compiled, nullptr outside routines.
inline FuncProcRec* RoutineBeingCompiled() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::int32_t n = comp.CurrentRoutine;
  if (n < 1 || n >= static_cast<std::int32_t>(g.FuncProcTable.size()))
    return nullptr;
  return g.FuncProcTable[n].get();
}

// The block whose statement is being translated: the one a lone statement
// was given for, else the block the compile driver has in hand.
inline BlockRec* BlockBeingCompiled() {
  BlockRec* lone = CompilationState().StatementBlock;
  return lone != nullptr ? lone : G().CurrentBlock;
}

// SetError with the help context of the message box.
inline void SetErrorWithHelp(int number, std::int32_t help,
                             std::string_view arg1 = {},
                             std::string_view arg2 = {}) {
  SetError(number, arg1, arg2);
  G().NextHelpContext = help;
}

// Index of the ")" that closes the "(" at `open`, npos when none.
inline std::size_t MatchingParen(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

}  // namespace kyv
