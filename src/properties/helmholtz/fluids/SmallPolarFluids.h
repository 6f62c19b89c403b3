// SmallPolarFluids.h - hydrogen chloride, diethyl ether and R40 on the
// sixteen-term form of Thol et al. (Int. J. Thermophys. 35 (2014) 783;
// hydrogen chloride: Thol, Piazza, Span, 2014), R41 on the polar short
// form (Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785) and hydrogen
// sulfide (Sakoda and Uematsu, Int. J. Thermophys. 25 (2004) 709), all
// with the generic transport.
#pragma once

#include "properties/helmholtz/fluids/AncillaryFluid.h"

namespace kyv {

// Substance 164, "HydrogenChloride".
class HydrogenChloride : public AncillaryFluid {
 public:
  HydrogenChloride();
};

// Substance 163, "DiethylEther".
class DiethylEther : public AncillaryFluid {
 public:
  DiethylEther();
};

// Substance 162, "R40".
class R40 : public AncillaryFluid {
 public:
  R40();
};

// Substance 99, "R41": its vapour pressure is not divided by Tr.
class R41 : public AncillaryFluid {
 public:
  R41();
};

// Substance 88, "HydrogenSulfide": no liquid conductivity (error 215).
class H2S : public AncillaryFluid {
 public:
  H2S();
};

}  // namespace kyv
