// VariableNameCheck.h - the compiler's check of a variable name, lent to
// the layers below it (a plot limit typed as a variable name) through a
// hook the compiler sets at program start.
#pragma once

#include <functional>
#include <string_view>

namespace kyv {

// Sets the compiler's error (16, 18 ...) when `name` is not a valid
// variable name; empty until the compiler registers it.
std::function<void(std::string_view name)>& VariableNameCheck();

// Checks `name` through the hook; without one, any name passes.
void CheckNameThroughCompiler(std::string_view name);

}  // namespace kyv
