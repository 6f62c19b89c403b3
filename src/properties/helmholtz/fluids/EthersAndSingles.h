// EthersAndSingles.h - five single fluids with the generic transport:
// R143m (Akasaka, Zhou and Lemmon, Int. J. Refrig. 35 (2012) 1003),
// dimethyl ether (Wu, Zhou and Lemmon, J. Phys. Chem. Ref. Data 40 (2011)
// 023104), dimethyl carbonate (Zhou, Wu and Lemmon, J. Phys. Chem. Ref.
// Data 40 (2011) 043106), R161 (Wu and Zhou, Int. J. Thermophys. 33
// (2012) 220) and SES36 (Thol, Lemmon and Span, 2012). None refines its
// ancillary densities.
#pragma once

#include "platform/Real.h"
#include "properties/helmholtz/fluids/AncillaryFluid.h"
#include "properties/helmholtz/fluids/HeatCapacitySeries.h"

namespace kyv {

// Substance 130, "R143m": an ideal part integrated from 273.15 K and
// 256.64 kPa, and a vapour pressure without a guard at TCC (above it the
// real powers of the negative theta are 0, theta and theta^5 stay; the
// frame holds the result at PCC).
class R143m : public IntegratedIdealFluid {
 public:
  R143m();
  Real rho_f(Real T) override;
  Real rho_g(Real T) override;
  // The unguarded ancillary [kPa], before the frame's hold at PCC.
  Real VapourPressureAncillary(Real T) const;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 126, "DimethylEther": T/TCC held at 0.999999 above TCC, PCC
// for theta < 1e-6.
class DimethylEther : public AncillaryFluid {
 public:
  DimethylEther();
};

// Substance 135, "dimethylcarbonate": three surface-tension terms.
class dimethylcarbonate : public AncillaryFluid {
 public:
  dimethylcarbonate();
};

// Substance 136, "R161".
class R161 : public AncillaryFluid {
 public:
  R161();
};

// Substance 156, "SES36": no transport data (error 215); its saturated
// liquid density is a ratio of 538 kg/m3, not of 1/VCC.
class SES36 : public AncillaryFluid {
 public:
  SES36();
};

}  // namespace kyv
