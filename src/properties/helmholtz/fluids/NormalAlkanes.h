// NormalAlkanes.h - n-heptane and n-octane, short-form fluids on the
// Helmholtz engine (Span and Wagner, Int. J. Thermophys. 24 (2003) 41)
// with the generic transport correlations.
#pragma once

#include "properties/helmholtz/fluids/ShortFormFluid.h"

namespace kyv {

extern const ShortFormTables kHeptaneTables;
extern const ShortFormTables kOctaneTables;

// Substance 84, "n-Heptane".
class n_heptane : public ShortFormFluid {
 public:
  n_heptane();
};

// Substance 81, "n-Octane": its vapour density is the ancillary's own.
class n_octane : public ShortFormFluid {
 public:
  n_octane();
};

}  // namespace kyv
