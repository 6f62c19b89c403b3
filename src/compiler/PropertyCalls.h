// PropertyCalls.h - the compiler's reading of a property function call
// such as Enthalpy(Air, T=T1): one property object per call site, checked
// once against its inputs, and the call rewritten for the translator as
// token character, "(", [sub-code ","] inputs "," substance ")".
#pragma once

#include <cstddef>
#include <string>

#include "compiler/Identifiers.h"

namespace kyv {

// True when `id` names a property function followed by "(": the call has
// been rewritten (`next` on its token character) or an error set (27, 28,
// 29, 375, 1240, or the probe's). False with the text unchanged otherwise.
bool ReadPropertyCall(std::string& text, std::size_t& next, IdentifierRec& id);

}  // namespace kyv
