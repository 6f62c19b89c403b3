// Compilation.cpp - the compiler's state, made on first use in the shared
// area's slot for it.
#include "compiler/Compilation.h"

#include "core/model/Globals.h"

namespace kyv {

Compilation& CompilationState() {
  std::shared_ptr<Compilation>& slot = G().CompilerState;
  if (!slot) slot = std::make_shared<Compilation>();
  return *slot;
}

}  // namespace kyv
