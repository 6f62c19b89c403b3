// ShortFormRefrigerants.h - R142b, R218 and R245fa on the polar short form
// (Lemmon and Span, J. Chem. Eng. Data 51 (2006) 785) with the generic
// transport: a vapour pressure without the 1/Tr factor, held at T/TCC =
// 0.999999 above TCC, and densities refined on the equation.
#pragma once

#include "properties/helmholtz/fluids/AncillaryFluid.h"

namespace kyv {

// Substance 101, "R142b". Its viscosity: the corresponding-states model
// over propane (Huber, Laesecke and Perkins 2003); warning 137 where the
// conformal temperature leaves propane's range.
class R142b : public AncillaryFluid {
 public:
  R142b();
  Real Viscosity(const PropInfoItems& Value) override;
};

// Substance 97, "R218": its range starts at 130 K, above the triple point.
class R218 : public AncillaryFluid {
 public:
  R218();
};

// Substance 98, "R245fa": its range starts at 175 K, above the triple
// point. Its viscosity: the corresponding-states model over R134a (Huber,
// Laesecke and Perkins 2003); warning 137 where the conformal
// temperature leaves R134a's range.
class R245fa : public AncillaryFluid {
 public:
  R245fa();
  Real Viscosity(const PropInfoItems& Value) override;
};

}  // namespace kyv
