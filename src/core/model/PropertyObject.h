// PropertyObject.h - the record part of every property object: the fields
// that the compiler and the evaluator set and read. The compiler makes one
// object per property call site and equations own them; the property
// subsystem derives the classes with the property operations from it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// Input codes of a property call, one per input, in the order written.
using VarTypeArray = std::array<std::int32_t, 3>;

class PropertyObjectRec {
 public:
  virtual ~PropertyObjectRec() = default;

  // Token (209..223) of the call site; negative while the object is used
  // in the evaluation in hand.
  std::int32_t CodeCharNo = 0;
  // Substance number: 0 named by a string and not yet known, 1..999 the
  // substance table, 1000 a solid or liquid stored as a table.
  std::int32_t SubstanceNo = 0;
  std::int32_t HelpContext = 0;  // given to the messages about it, 0 none
  // String number of the fluid name the object was made for, 0 none.
  std::int32_t ExternalStrNo = 0;
  bool Checking = false;      // the compiler probes the inputs
  std::int32_t NIndVar = 0;   // inputs given, 0..3
  VarTypeArray VarType{};     // their input codes
  Real DELTAH_Fusion = 0.0L;  // [kJ/kmol], -999 none
};

}  // namespace kyv
