// PropertyDispatch.h - the property operation that a property function's
// token and sub-code select, for the compiler's probe and the evaluator.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

// Calls the operation of `token` (209..223 but 217) and `sub_code` with
// `Value`; nullopt when the pair selects no operation.
std::optional<Real> CallStateOperation(PropertyObject& object,
                                       std::int32_t token,
                                       std::int32_t sub_code,
                                       const PropInfoItems& Value);

// Calls the substance constant of token 217's `sub_code` (1..17 but 12);
// nullopt when the sub-code selects none.
std::optional<Real> CallConstantOperation(PropertyObject& object,
                                          std::int32_t sub_code);

}  // namespace kyv
