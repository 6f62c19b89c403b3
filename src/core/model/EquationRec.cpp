// EquationRec.cpp - out-of-line members of EquationRec (its owned property
// objects need their complete type here).
#include "core/model/EquationRec.h"

#include "core/model/PropertyObject.h"
#include "core/model/Routines.h"

namespace kyv {

EquationRec::EquationRec() = default;
EquationRec::~EquationRec() = default;

}  // namespace kyv
