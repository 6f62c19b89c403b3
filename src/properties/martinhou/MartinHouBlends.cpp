// MartinHouBlends.cpp - the constants of the Martin-Hou blends and of
// their transport polynomials.
#include "properties/martinhou/MartinHouBlends.h"

namespace kyv {

// Holds the numbers that set five refrigerants apart and hands them to one shared class. Each
// refrigerant has its own table of general constants, while four transport tables serve all five.
// A default constructor picks its two tables and passes them to the protected R404A_MH
// constructor, which gives the first to MartinHouRefrigerant and copies the second into the
// object's own fields. The derived classes override nothing, so they differ only in the values
// stored. A marker fills the column of a constant that a refrigerant does not have.
static constexpr Real kMartinHouBlendsNone = kMHNoConstant;
// Goes in the fifth column only; the other absent constants take the general marker above.
static constexpr Real kNoDipole = kMHNoDipole;

// Columns as in MartinHouFluidClasses.cpp.
static constexpr MHClassConstants kR404A{23,
                                         97.6L,
                                         true,
                                         kMartinHouBlendsNone,
                                         kNoDipole,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         200.0L,
                                         345.0L,
                                         0.048704521L,
                                         1.252844L};
// The plot limits may be given in part: here TPlotMax and PPlotMin are set and the other two are
// absent. TSurTenMax is converted from Rankine to kelvin in place, 647.9 / 1.8 = 359.94 K, because
// the surface tension columns are in K while the plot temperatures stay in R.
static constexpr MHClassConstants kR407C{21,
                                         86.202L,
                                         true,
                                         kMartinHouBlendsNone,
                                         kNoDipole,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         684.67L,
                                         2.0L,
                                         kMartinHouBlendsNone,
                                         220.0L,
                                         647.9L / 1.8L,
                                         0.063375424L,
                                         1.2533592L};
// The initialiser is positional and nearly all columns have the same type, so two swapped values
// would still compile. The plot range 359.67 to 684.67 R is -100 to 225 F.
static constexpr MHClassConstants kR410A{22,
                                         72.584L,
                                         true,
                                         kMartinHouBlendsNone,
                                         kNoDipole,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         359.67L,
                                         684.67L,
                                         2.0L,
                                         600.0L,
                                         200.0L,
                                         345.0L,
                                         0.066245056L,
                                         1.2483712L};
// isBlend is false here, unlike in the other four tables, although the transport comes from the
// same class. TSurTenMax is 619 / 1.8 = 343.89 K.
static constexpr MHClassConstants kR507A{24,
                                         98.86L,
                                         false,
                                         kMartinHouBlendsNone,
                                         kNoDipole,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         369.67L,
                                         684.67L,
                                         2.0L,
                                         700.0L,
                                         220.0L,
                                         619.0L / 1.8L,
                                         0.048523774L,
                                         1.251764L};
// From the plot limits to the surface tension exponent the values equal those of kR410A, but they
// are a separate copy: a change to one table does not reach the other.
static constexpr MHClassConstants kR423A{26,
                                         125.96L,
                                         true,
                                         kMartinHouBlendsNone,
                                         kNoDipole,
                                         kMartinHouBlendsNone,
                                         kMartinHouBlendsNone,
                                         359.67L,
                                         684.67L,
                                         2.0L,
                                         600.0L,
                                         200.0L,
                                         345.0L,
                                         0.066245056L,
                                         1.2483712L};

// GrhoC [kg/m3]; AG [uPa s]; BG [uPa s]; AGC [mW/m-K]; BGC [mW/m-K].
static constexpr MHBlendTransport kR404ATransport{
    488.5L,
    {0.9766L, 0.03676L, 2.938e-06L},
    {0.00226L, 0.0001786L, -4.202e-07L, 8.489e-10L, -8.67e-13L, 3.566e-16L},
    {-8.624L, 0.0736L},
    {15.74L, 6.13L, -3.139L, 1.143L}};
// At 300 K the dilute viscosity is -1.507 + 14.682 - 0.837 = 12.34 uPa s. The first BG value is
// negative, so the excess part dips slightly below zero at low density, about -0.008 uPa s at 5
// kg/m3, before the square term takes over. At rho = GrhoC every power of rho_r is 1 and the
// excess conductivity is the plain sum of BGC, 22.33 mW/m-K.
static constexpr MHBlendTransport kR407CTransport{
    512.7L,
    {-1.507L, 0.04894L, -9.305e-06L},
    {-0.003038L, 0.0002927L, -9.559e-07L, 1.739e-09L, -1.455e-12L,
     4.756e-16L},
    {-9.628L, 0.07638L},
    {13.92L, 13.04L, -6.62L, 1.992L}};
// R423A has the same constants as R410A.
static constexpr MHBlendTransport kR410ATransport{
    551.9L,
    {-2.695L, 0.0585L, -2.129e-05L},
    {0.009047L, 5.784e-05L, 1.309e-07L, -2.422e-10L, 9.424e-14L, 3.933e-17L},
    {-8.872L, 0.0741L},
    {19.74L, -2.755L, 7.3L, -0.3437L}};
// At 300 K these give a dilute viscosity of -2.53 + 16.878 - 2.091 = 12.26 uPa s and a dilute
// conductivity of -8.656 + 22.149 = 13.49 mW/m-K.
static constexpr MHBlendTransport kR507ATransport{
    492.5L,
    {-2.53L, 0.05626L, -2.323e-05L},
    {0.0005308L, 0.0002234L, -6.742e-07L, 1.411e-09L, -1.388e-12L,
     5.274e-16L},
    {-8.656L, 0.07383L},
    {13.79L, 7.435L, -4.356L, 1.535L}};

}  // namespace kyv

kyv::R404A_MH::R404A_MH() : R404A_MH(kR404A, kR404ATransport) {}

// The base is built first, with its record loaded, and then the transport fields in the order the
// class declares them. The arrays are copied, so each object has its own set and the public fields
// can be changed without touching the shared tables.
kyv::R404A_MH::R404A_MH(const MHClassConstants& c, const MHBlendTransport& t)
    : MartinHouRefrigerant(c, /*load_record=*/true),
      GrhoC(t.GrhoC),
      AG(t.AG),
      BG(t.BG),
      AGC(t.AGC),
      BGC(t.BGC) {}

// This and the constructors below only choose tables; the inherited Viscosity and Conductivity
// then work from the fields filled for this object.
kyv::R407C_MH::R407C_MH() : R404A_MH(kR407C, kR407CTransport) {}
kyv::R410A_MH::R410A_MH() : R404A_MH(kR410A, kR410ATransport) {}
kyv::R507A_MH::R507A_MH() : R404A_MH(kR507A, kR507ATransport) {}
// Shares the transport table of R410A_MH, so an edit to kR410ATransport changes both refrigerants.
kyv::R423A::R423A() : R404A_MH(kR423A, kR410ATransport) {}
