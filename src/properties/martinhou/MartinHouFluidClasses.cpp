// MartinHouFluidClasses.cpp - the constants of the pure built-in
// Martin-Hou fluids, and the user fluid's constructor.
#include "properties/martinhou/MartinHouFluidClasses.h"

#include <cstdint>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/martinhou/UserFluidFile.h"

namespace kyv {

// Supplies the constants of the pure Martin-Hou fluids and builds their objects. A built-in fluid
// has one constant table here, and its constructor does no more than pass that table to
// MartinHouRefrigerant with the request to load the record. UserFluid takes the other way round:
// it starts from placeholders, has its file read, and then points itself at the record kept in the
// shared Martin-Hou area. That order matters, since the record can be looked up only after the
// file has been read without error.
static constexpr Real kNone = kMHNoConstant;
// R14 and propane store 0.0 as their dipole moment, so zero cannot also mean that the value is
// absent.
static constexpr Real kMartinHouFluidClassesNoDipole = kMHNoDipole;

// Columns: RefNo, MW [kg/kmol], isBlend, DELTAH_Fusion [kJ/kmol],
// DipoleV [debye], ek [K], sigmaLJ [angstrom]; TPlotMin, TPlotMax [R],
// PPlotMin, PPlotMax [psia]; TSurTenMin, TSurTenMax [K], SurTenC [N/m],
// SurTenX. Surface tension: sigma = SurTenC (1 - T/Tc)^SurTenX.
static constexpr MHClassConstants kR11{
    1,     137.38L, false, 7900.0L, 0.45L,   363.6L,   5.447L, kNone,
    kNone, kNone,   kNone, 162.7L,  471.2L,  0.06212L, 1.247L};
static constexpr MHClassConstants kR12{
    2,     120.91L, false, kNone,  0.5L,     297.2L,     5.186L, kNone,
    kNone, kNone,   kNone, 173.1L, 383.15L, 0.0564527L, 1.27005L};
static constexpr MHClassConstants kR13{
    3,     104.47L, false, 0.0L, 0.51L,  204.0L,   4.971L, kNone,
    kNone, kNone,   kNone, 92.0L, 302.0L, 0.05045L, 1.269L};
// R14's amplitude 0.0423 N/m (Mulero et al., J. Phys. Chem. Ref. Data 41
// (2012) 043105), not 0.023: a dropped digit.
static constexpr MHClassConstants kR14{
    4,     88.01L, false, 710.0L, 0.0L,   164.4L, 4.543L, kNone,
    kNone, kNone,  kNone, 89.5L,  227.5L, 0.0423L, 1.24L};
static constexpr MHClassConstants kR22{
    5,     86.476L, false, 4120.0L, 1.4L,    284.7L,    4.666L, kNone,
    kNone, kNone,   kNone, 123.15L, 363.15L, 0.061918L, 1.2348L};
static constexpr MHClassConstants kR114{
    6,     170.94L, false, 1510.0L, 0.66L,  323.3L,   5.77L, kNone,
    kNone, kNone,   kNone, 179.0L,  418.9L, 0.05239L, 1.258L};
// Only the number and the molar mass are given; the plot limits, surface tension and remaining
// columns are all marked absent.
static constexpr MHClassConstants kR500{
    7,     99.31L, false, kNone, kMartinHouFluidClassesNoDipole,
    kNone, kNone,  kNone, kNone, kNone,
    kNone, kNone,  kNone, kNone, kNone};
static constexpr MHClassConstants kR502{
    8,     111.64L, false, kNone, kMartinHouFluidClassesNoDipole,
    kNone, kNone,   kNone, kNone, kNone,
    kNone, kNone,   kNone, kNone, kNone};
static constexpr MHClassConstants kR134a{
    9,     102.03L, false, kNone,  2.06L,  299.36L,  4.689L, kNone,
    kNone, kNone,   kNone, 170.0L, 374.1L, 0.06015L, 1.2596L};
// The only built-in table here with a dipole moment and Lennard-Jones values but no surface
// tension. The plot temperatures are in Rankine: 360 R is 200 K and 1260 R is 700 K.
static constexpr MHClassConstants kAmmonia{
    10,      17.031L, false, 5660.0L, 1.5L,  558.3L, 2.9L, 360.0L,
    1260.0L, kNone,   kNone, kNone,   kNone, kNone,  kNone};
// The diameter 4.7 angstrom, not 0.47: a decimal slip next to the 2.9 to
// 5.77 of the other fluids.
static constexpr MHClassConstants kPropane{
    15,    44.097L, false, 3530.0L, 0.0L,   358.9L,   4.7L, kNone,
    kNone, kNone,   kNone, 86.0L,   369.8L, 0.05326L, 1.2453L};
// PPlotMax is 0 rather than the absent marker, as it also is for UserFluid.
static constexpr MHClassConstants kR141b{
    20,    116.95L, false, kNone,  2.01L,  370.4L,   5.493L, kNone,
    kNone, kNone,   0.0L,  170.0L, 477.4L, 0.05994L, 1.2214L};
static constexpr MHClassConstants kR508B{
    25,     95.39L, false,          kNone,    kMartinHouFluidClassesNoDipole,
    kNone,  kNone,  339.67L,        609.67L,  2.0L,
    800.0L, 150.0L, 516.86L / 1.8L, 0.04927L, 1.235L};
static constexpr MHClassConstants kR1234yf{
    27,     114.0416L, false,   kNone,    kMartinHouFluidClassesNoDipole,
    kNone,  kNone,     419.67L, 609.67L,  2.0L,
    800.0L, 243.0L,    377.8L,  0.05983L, 1.37L};
// With an exponent of 1 the surface tension falls linearly with temperature, over a range of only
// 4 K. The plot starts at 459.67 R, which is 0 F, and ends at 972 R, which is 540 K.
static constexpr MHClassConstants kHFE7500{
    28,     414.0L, false,   kNone,   kMartinHouFluidClassesNoDipole,
    kNone,  kNone,  459.67L, 972.0L,  0.001L,
    900.0L, 298.0L, 302.0L,  0.0162L, 1.0L};

}  // namespace kyv

// As in the constructors that follow, true asks the base for the record during construction, so
// PropDataPtr needs no further step here.
kyv::R11::R11() : MartinHouRefrigerant(kR11, /*load_record=*/true) {}
kyv::R12::R12() : MartinHouRefrigerant(kR12, /*load_record=*/true) {}
kyv::R13::R13() : MartinHouRefrigerant(kR13, /*load_record=*/true) {}
kyv::R14::R14() : MartinHouRefrigerant(kR14, /*load_record=*/true) {}
kyv::R22::R22() : MartinHouRefrigerant(kR22, /*load_record=*/true) {}
kyv::R114::R114() : MartinHouRefrigerant(kR114, /*load_record=*/true) {}
kyv::R500::R500() : MartinHouRefrigerant(kR500, /*load_record=*/true) {}
kyv::R502::R502() : MartinHouRefrigerant(kR502, /*load_record=*/true) {}
kyv::R134a_MH::R134a_MH()
    : MartinHouRefrigerant(kR134a, /*load_record=*/true) {}
kyv::Ammonia_MH::Ammonia_MH()
    : MartinHouRefrigerant(kAmmonia, /*load_record=*/true) {}
kyv::Propane_MH::Propane_MH()
    : MartinHouRefrigerant(kPropane, /*load_record=*/true) {}
kyv::R141b::R141b() : MartinHouRefrigerant(kR141b, /*load_record=*/true) {}
kyv::R508B::R508B() : MartinHouRefrigerant(kR508B, /*load_record=*/true) {}
kyv::R1234yf_mh::R1234yf_mh()
    : MartinHouRefrigerant(kR1234yf, /*load_record=*/true) {}
kyv::HFE7500::HFE7500()
    : MartinHouRefrigerant(kHFE7500, /*load_record=*/true) {}

// The base gets a molar mass of 0 and isBlend false as placeholders until the file is read.
// load_record is false because the record comes from that file and is fetched at the end of the
// body.
kyv::UserFluid::UserFluid(std::int32_t substance_no)
    : MartinHouRefrigerant(
          MHClassConstants{substance_no, 0.0L, false, kNone, kNone, kNone,
                           kNone, kNone, kNone, kNone, 0.0L, kNone, kNone,
                           kNone, kNone},
          /*load_record=*/false) {
  Globals& g = G();
  // The number indexes both the substance table and the record table, so it must fit both. With
  // 150 substances 149 is the last that passes the size test, and it must also not exceed
  // kMaxMHFluidIndex. A rejected number leaves the placeholders in place and sets no error here.
  if (substance_no <= 0 ||
      substance_no >= static_cast<std::int32_t>(g.SubstanceTable.size()) ||
      substance_no > kMaxMHFluidIndex)
    return;
  // RefNo, MW and isBlend are handed over as the object's own fields, in place of the placeholders
  // given to the base.
  ReadUserFluidFile(g.SubstanceTable[static_cast<std::size_t>(substance_no)]
                        .FileName,
                    RefNo, MW, isBlend);
  // Leaves before the lookup, so a failed read never attaches a record to this object.
  if (HasError()) return;
  // The shared area keeps ownership and the object only borrows the pointer. It stays valid until
  // that slot is reset or replaced, as DropRecords does when the substance table changes.
  PropDataPtr = MartinHouRecords()
                    .FreonPropDataTable[static_cast<std::size_t>(RefNo)]
                    .get();
}
