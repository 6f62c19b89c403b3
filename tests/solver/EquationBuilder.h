// EquationBuilder.h - equation records assembled by hand from token lists,
// so the evaluator and the solver can be tested without the compiler.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/model/EquationRec.h"
#include "core/text/StringTable.h"
#include "platform/Real.h"

namespace kyv {

// An equation with token code `tokens`, constants `constants` (consumed by
// -1 in order), string constants `strings` (stored in the string table,
// consumed by -5 in order) and text `text`.
inline std::unique_ptr<EquationRec> BuildEquation(
    std::vector<std::int32_t> tokens, std::vector<Real> constants = {},
    std::initializer_list<const char*> strings = {},
    std::string text = "test") {
  auto eqn = std::make_unique<EquationRec>();
  eqn->PolArray = std::move(tokens);
  eqn->ConArray = std::move(constants);
  for (const char* s : strings) eqn->StrArray.push_back(StoreStringValue(s));
  eqn->PEqn = std::move(text);
  return eqn;
}

}  // namespace kyv
