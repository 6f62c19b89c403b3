// TokenWalk.h - walks the token code of a compiled equation operand by
// operand, stepping over the operand word that some tokens carry, so that
// a word is never mistaken for a token.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/model/EquationRec.h"
#include "core/model/Tokens.h"

namespace kyv {

// Tokens followed by one operand word.
constexpr bool TokenHasOperandWord(std::int32_t token) {
  return token == kTokVariable || token == kTokImagPart ||
         token == kTokParameter || token == kTokGoto ||
         token == kTokNamedConstant;
}

// Calls visit(token, word) for every token of `eqn` before its end token;
// `word` is the operand word of a token that has one, else 0. A visit that
// returns false ends the walk.
template <typename Visit>
void WalkTokens(const EquationRec& eqn, Visit&& visit) {
  const auto& code = eqn.PolArray;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const std::int32_t token = code[i];
    if (token == kTokEnd) return;
    std::int32_t word = 0;
    if (TokenHasOperandWord(token)) {
      if (i + 1 >= code.size()) return;
      word = code[++i];
    }
    if (!visit(token, word)) return;
  }
}

// Calls visit(var_no) for every variable operand (-2 or -12 with its
// variable number), in code order, duplicates included.
template <typename Visit>
void ForEachVariableOperand(const EquationRec& eqn, Visit&& visit) {
  WalkTokens(eqn, [&](std::int32_t token, std::int32_t word) {
    if (token == kTokVariable || token == kTokImagPart) visit(word);
    return true;
  });
}

}  // namespace kyv
