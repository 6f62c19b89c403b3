// VariableNameCheck.cpp - the hook of the compiler's name check.
#include "core/document/VariableNameCheck.h"

std::function<void(std::string_view name)>& kyv::VariableNameCheck() {
  static std::function<void(std::string_view)> check;
  return check;
}

void kyv::CheckNameThroughCompiler(std::string_view name) {
  if (VariableNameCheck()) VariableNameCheck()(name);
}
