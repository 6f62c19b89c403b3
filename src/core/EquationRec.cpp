// EquationRec.cpp - out-of-line members of EquationRec (its owned property
// objects need their complete type here).
#include "core/EquationRec.h"

#include "core/PropertyObject.h"
#include "core/Routines.h"

namespace kyv {

EquationRec::EquationRec() = default;
EquationRec::~EquationRec() = default;

}  // namespace kyv
