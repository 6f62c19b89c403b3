// ShortFormFamilies.h - the fluids of the twelve-term short forms with a
// logarithmic ideal part and Planck-Einstein terms (Lemmon and Span,
// J. Chem. Eng. Data 51 (2006) 785): nonpolar neopentane, isohexane,
// carbonyl sulfide, n-nonane and n-decane; polar acetone, nitrous oxide
// and sulfur dioxide. All take the generic transport.
#pragma once

#include "properties/helmholtz/fluids/AncillaryFluid.h"

namespace kyv {

// Substance 137, "Neopentane": unrefined densities, PCC from TCC up.
class neopentane : public AncillaryFluid {
 public:
  neopentane();
};

// Substance 138, "Isohexane": as neopentane.
class isohexane : public AncillaryFluid {
 public:
  isohexane();
};

// Substance 139, "CarbonylSulfide": as neopentane.
class carbonylSulfide : public AncillaryFluid {
 public:
  carbonylSulfide();
};

// Substance 100, "n-Nonane": refined densities; above TCC the vapour
// pressure of T/TCC = 0.999999.
class n_nonane : public AncillaryFluid {
 public:
  n_nonane();
};

// Substance 102, "n-Decane": as n-nonane, and PCC within 1e-6 of TCC.
class n_decane : public AncillaryFluid {
 public:
  n_decane();
};

// Substance 107, "Acetone": n-decane's ancillary forms.
class Acetone : public AncillaryFluid {
 public:
  Acetone();
};

// Substance 128, "NitrousOxide": n-decane's ancillary forms.
class NitrousOxide : public AncillaryFluid {
 public:
  NitrousOxide();
};

// Substance 110, "SulfurDioxide": n-decane's ancillary forms.
class SulfurDioxide : public AncillaryFluid {
 public:
  SulfurDioxide();
};

}  // namespace kyv
