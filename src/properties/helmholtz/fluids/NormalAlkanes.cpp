// NormalAlkanes.cpp - n-heptane and n-octane: the equations of state of
// Span and Wagner, Int. J. Thermophys. 24 (2003) 41 (residual parts and
// hyperbolic ideal-gas heat capacities), their saturation ancillaries and
// generic transport coefficients.
#include "properties/helmholtz/fluids/NormalAlkanes.h"

#include <array>
#include <cstdint>

#include "properties/helmholtz/fluids/ShortFormTerms.h"

namespace kyv {

// Supplies n-heptane and n-octane as data for one shared base class, ShortFormFluid. For each
// fluid a residual table and three saturation ancillary tables are gathered in a ShortFormTables
// struct, which the constructor passes to the base. The constructor body then sets critical
// constants, limits and transport coefficients, calls ShiftReference and last sets the
// Lennard-Jones pair. Some of those constants are derived from others, so the order of the
// assignments matters.
static constexpr std::int32_t kHeptaneID = 84;
static constexpr std::int32_t kOctaneID = 81;

// Only the coefficients are listed; the exponents come from kNonpolarExponents, which octane uses
// too. Coefficients go with exponents by position, so their order must be kept.
static constexpr std::array<PowerTerm, 12> kHeptaneTerms = TermsOf(
    kNonpolarExponents,
    {1.0543748L, -2.6500682L, 0.81730048L, -0.30451391L, 0.12253869L,
     0.00027266473L, 0.49865826L, -0.00071432815L, -0.54236896L,
     -0.13801822L, -0.0061595287L, 0.0004860251L});

static constexpr std::array<AncillaryTerm, 10> kHeptanePsat{{
    {-6.37119688002L, 2},
    {-17.5806424579L, 3},
    {131.746888849L, 4},
    {-538.17742893L, 5},
    {1371.95327589L, 6},
    {-2208.54557025L, 7},
    {2103.38181155L, 8},
    {-964.052878201L, 9},
    {118.621183564L, 11},
    {-6.22728283612L, 24},
}};

static constexpr std::array<AncillaryTerm, 9> kHeptaneLiquid{{
    {8.07737729715L, 1},
    {-61.0415288339L, 2},
    {254.902894424L, 3},
    {-555.809008053L, 4},
    {677.321321684L, 5},
    {-438.810354259L, 6},
    {118.724343223L, 7},
    {-3.59356361374L, 23},
    {3.5427592401L, 24},
}};

// The second number is not the row's position: the sequence has gaps, here from 1 to 4 and from 6
// to 10, so it must move together with its coefficient.
static constexpr std::array<AncillaryTerm, 10> kHeptaneVapour{{
    {-4.47713400585L, 1},
    {-901.328036589L, 4},
    {1929.16029121L, 5},
    {-1631.16760296L, 6},
    {903.848403773L, 10},
    {-8177.21112079L, 16},
    {92576.3678247L, 20},
    {-397846.401542L, 22},
    {485018.917193L, 23},
    {-172626.252549L, 24},
}};

static constexpr std::array<PowerTerm, 12> kOctaneTerms = TermsOf(
    kNonpolarExponents,
    {1.0722545L, -2.4632951L, 0.65386674L, -0.36324974L, 0.1271327L,
     0.00030713573L, 0.52656857L, 0.019362863L, -0.58939427L, -0.14069964L,
     -0.0078966331L, 0.0033036598L});

static constexpr std::array<AncillaryTerm, 10> kOctanePsat{{
    {-5.4024663921L, 2},
    {-39.8959957748L, 3},
    {305.339826023L, 4},
    {-1256.73832349L, 5},
    {2977.9746337L, 6},
    {-3538.82333283L, 7},
    {5330.83552744L, 9},
    {-5149.29617419L, 10},
    {1695.83750537L, 12},
    {-363.875953356L, 15},
}};

static constexpr std::array<AncillaryTerm, 9> kOctaneLiquid{{
    {10.4952152529L, 1},
    {-133.51095695L, 2},
    {832.344177257L, 3},
    {-2745.6392648L, 4},
    {5288.05447812L, 5},
    {-6002.63604856L, 6},
    {3742.16702536L, 7},
    {-993.029819486L, 8},
    {5.53446336085L, 17},
}};

static constexpr std::array<AncillaryTerm, 9> kOctaneVapour{{
    {-8.0726842229L, 1},
    {73.4875031371L, 2},
    {719.3013621L, 4},
    {-547.214223873L, 5},
    {941.262564557L, 8},
    {-614.44863185L, 9},
    {321.198430672L, 15},
    {-1086.0446908L, 23},
    {1165.2941121L, 24},
}};

// A const at namespace scope has internal linkage by default; extern gives this definition
// external linkage, so other source files can refer to it. The designated initialisers must keep
// the struct's declaration order.
extern const ShortFormTables kHeptaneTables{
    .B = 4.0L,
    .C = 13.7266L,
    .D = 169.789L,
    .E = 30.4707L,
    .F = 836.195L,
    .G = 43.5561L,
    .H = 1760.46L,
    .h0 = -4372.69646518L,
    .s0 = -3.55179166L,
    .residual = {kHeptaneTerms},
    .vapour_pressure = kHeptanePsat,
    .liquid_density = kHeptaneLiquid,
    .vapour_c0 = -157.539643798L,
    .vapour_density = kHeptaneVapour,
    .refines_vapour_density = true,
};

// Laid out like heptane's, but refines_vapour_density is false here and true there; a block copied
// from one to the other must not carry the switch along.
extern const ShortFormTables kOctaneTables{
    .B = 4.0L,
    .C = 15.6865L,
    .D = 158.922L,
    .E = 33.8029L,
    .F = 815.064L,
    .G = 48.1731L,
    .H = 1693.07L,
    .h0 = -4042.290524L,
    .s0 = -3.431584L,
    .residual = {kOctaneTerms},
    .vapour_pressure = kOctanePsat,
    .liquid_density = kOctaneLiquid,
    .vapour_c0 = 349.616386832L,
    .vapour_density = kOctaneVapour,
    .refines_vapour_density = false,
};

}  // namespace kyv

using kyv::n_heptane;
using kyv::n_octane;

// Defined at global scope, yet kHeptaneTables and kHeptaneID are found without a prefix, because
// names in a constructor's initialisers and body are also looked up in the namespace of its class.
n_heptane::n_heptane() : ShortFormFluid(kHeptaneTables) {
  ID = kHeptaneID;
  isBlend = false;
  R = 8.31451L;
  TCC = 540.13L;
  Tf = 182.55L;
  DipoleV = 0.0L;
  // The literature's 14030 kJ/kmol (CRC Handbook), not a tenth of it.
  DELTAH_Fusion = 14030.0L;
  PCC = 2727.0L;
  MW = 100.202L;
  // 2.315323 mol/dm3 times 100.202 gives a critical density of 232.0 kg/m3, so VCC is about
  // 0.00431 m3/kg. MW must be set first.
  VCC = 1.0L / (MW * 2.315323L);
  TCorrMin = Tf;
  TCorrMax = 750.0L;
  PCorrMax = 100000.0L;
  TPlotLow = 250.0L;
  TPLotHigh = 650.0L;
  TSurTenMin = Tf;
  TSurTenMax = TCC;
  SurTenC = {0.0541778L, -0.00075856L, 0.0039897L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {24.0L,    250.0L,     600.0L, 1395821.0L, 15126.57L,
             3.280525L, 0.0L,      230.0L, 500.0L,     97111.35L,
             -3.384031L, 0.0L,     0.0L};
  // The ninth entry copies TCC at this moment, so TCC has to be assigned earlier.
  ConCoef = {2.0L,         360.0L,         750.0L,       -0.006142557L,
             0.00003281095L, 9.209193E-8L, 0.0L,         260.0L,
             TCC,          0.2149324L,     -0.0003352265L, 1.432996E-7L,
             0.0L};
  ShiftReference();
  ek = 400.0L;
  sigmaLJ = 6.495L;
}

n_octane::n_octane() : ShortFormFluid(kOctaneTables) {
  ID = kOctaneID;
  isBlend = false;
  R = 8.31451L;
  TCC = 569.32L;
  Tf = 216.37L;
  DipoleV = 0.0L;
  DELTAH_Fusion = 20700.0L;
  PCC = 2497.0L;
  MW = 114.231L;
  // Written as a number, so unlike heptane's it does not follow a change of MW. It corresponds to
  // about 234.67 kg/m3, or 2.054 mol/dm3.
  VCC = 0.004261275L;
  TCorrMin = Tf;
  TCorrMax = 750.0L;
  PCorrMax = 100000.0L;
  TPlotLow = 250.0L;
  TPLotHigh = 600.0L;
  TSurTenMin = Tf;
  TSurTenMax = 568.8L;
  SurTenC = {0.0565399L, -0.0104928L, 0.0084723L};
  SurTenX = {1.25L, 2.25L, 3.25L};
  VisCoef = {24.0L,     250.0L, 750.0L, 332857.0L,  17628.6L,
             0.0L,      0.0L,   216.0L, 500.0L,     1043040.0L,
             -3.73551L, 0.0L,   0.0L};
  ConCoef = {2.0L,           300.0L,        650.0L,       -0.001479339L,
             0.00001368949L, 1.01889E-7L,   0.0L,         200.0L,
             525.0L,         0.232786L,     -0.000436273L, 2.82978E-7L,
             0.0L};
  // Takes no arguments, so any constant it reads from the object must be assigned above this call.
  ShiftReference();
  ek = 452.1L;
  sigmaLJ = 6.362L;
}
