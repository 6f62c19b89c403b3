// MartinHouFluids.cpp - names and coefficient records of the built-in
// Martin-Hou fluids. R12's record is the published one; the records fitted
// to reference equations of state are in MartinHouRecords.inc (see the
// README beside it). Of the fluids without a complete record the critical
// point, gas constant, co-volume, triple point and blend marker are here,
// and the vapour-pressure, sixth-term, blend and transport coefficients
// that are known of them.
#include "properties/martinhou/MartinHouFluids.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"
#include "properties/martinhou/MartinHouKernels.h"

namespace kyv {

namespace {

// Turns a fluid index into a display name and into a coefficient record for the Martin-Hou
// kernels. A request enters at GetFreonPropData, which hands out the entry already in the shared
// table or has FillBuiltInRecord make one. That function copies a fitted record whole if the index
// has one. Otherwise it layers the decay exponent, the identity constants and the fluid's own
// coefficients, in that order, so a later layer overwrites an earlier one. Only a record reported
// complete enters the table.
constexpr std::array<const char*, kMHBuiltInFluids + 1> kFluidNames = {
    "",           "R11",        "R12",         "R13",
    "R14",        "R22_MH",     "R114",        "R500",
    "R502",       "R134a_MH",   "Ammonia_MH",  "R123",
    "Nitrogen",   "CarbonDioxide_MH", "Oxygen_MH", "Propane_MH",
    "Helium_MH",  "Methane_MH", "Butane",      "R32",
    "R141b",      "R407C",      "R410A",       "R404A",
    "R507A",      "R508B",      "R423A",       "R1234yf_MH",
    "HFE7500"};

// The constants every listed fluid has: Tc [R], Pc [psia], vc [ft3/lb], R
// [psia-ft3/lb-R], b [ft3/lb], Ttp [R] (-999 not given), blend marker.
struct Identity {
  std::int32_t index;
  Real Tc, Pc, vc, R, b, Ttp, blend;
};

// Rows are matched by index, not by position, so gaps are allowed. Pc*vc/(R*Tc) checks a row's
// units: for index 2, 596.9*0.0287/(0.088734*693.3) = 0.278.
constexpr Identity kIdentities[] = {
    {1, 848.07L, 639.5L, 0.028927L, 0.078117L, 0.0019L, 292.824L, 0},
    {2, 693.3L, 596.9L, 0.0287L, 0.088734L, 0.0065093886L, 208.98L, 0},
    {3, 543.62L, 561.3L, 0.02772L, 0.102728L, 0.0048L, 165.6L, 0},
    {4, 409.5L, 543.16L, 0.0256L, 0.1219336L, 0.0015L, 161.172L, 0},
    {5, 664.5L, 721.91L, 0.030525L, 0.124098L, 0.002L, 208.314L, 0},
    {6, 753.97L, 477.2L, 0.027531L, 0.062780807L, 0.005914907L, 322.2L, 0},
    {7, 681.59L, 646.3L, 0.032256L, 0.10805L, 0.006034229L, -999.0L, 0},
    {8, 639.56L, 591.0L, 0.028571L, 0.096125L, 0.00167L, -999.0L, 0},
    {9, 673.65L, 589.8L, 0.03127346L, 0.1051781L, 0.005535127L, 305.73L, 0},
    {10, 729.77L, 1640.0L, 0.06816L, 0.63L, 0.010082L, 351.9L, 0},
    {15, 665.67L, 614.41845L, 0.08109L, 0.24349L, 0.023069L, 153.864L, 0},
    {20, 859.23L, 616.4115L, 0.034597L, 0.09179409529L, 0.0071219L,
     305.73L, 0},
    {21, 647.9L, 667.0L, 0.03124L, 0.1245L, 0.006976L, -999.0L, 7},
    {22, 621.5L, 714.5L, 0.03276L, 0.147852L, 0.006976251L, -999.0L, 7},
    {23, 621.54L, 541.888L, 0.03279L, 0.10999L, 0.00479077L, -999.0L, 7},
    {24, 619.0L, 538.8L, 0.03253L, 0.10859L, 0.006976L, -999.0L, 0},
    {25, 516.86L, 569.4L, 0.0277L, 0.1125L, 0.006902818L, -999.0L, 7},
    {26, 670.8L, 520.2L, 0.0302L, 0.0852L, 0.00652L, -999.0L, 7},
    {27, 662.13L, 490.5175L, 0.033511L, 0.09408L, 0.00268939L, 396.0L, 0},
    {28, 961.47L, 224.808L, 0.0282L, 0.02593L, 0.00569934L, -999.0L, 0},
};

// k of e = exp(-k*T/Tc) where it is not the usual 5.475.
struct DecayExponent {
  std::int32_t index;
  Real k;
};
constexpr Real kUsualDecay = 5.475L;
// The rows for 1 and 8 are written again by FillR11 and FillR502, whose values win; change both
// places together.
constexpr DecayExponent kDecayExponents[] = {
    {1, 4.5L},   {6, 3.0L},  {8, 4.2L},      {21, 5.5L},
    {22, 5.75L}, {25, 6.25L}, {26, 4.1384L},
};

// Blends carry these besides their marker; nothing reads QQ[0] of a
// built-in record, but the blends that were written as blend files have
// their format number there.
constexpr Real kBlendFormatNumber = 400.0L;
// Consulted only for a fluid whose blend marker is positive, because PutIdentity returns earlier
// for the others.
constexpr std::int32_t kBlendFormatFluids[] = {21, 22, 23, 26};

// A complete record written by tools/martin-hou-fit.py.
struct FittedRecord {
  std::int32_t index;
  QQArray QQ;
  VCArray VisCoef;
  VCArray ConCoef;
};

// The included text becomes the initializers of this array, so each entry must follow the member
// order of FittedRecord. A fluid listed here bypasses the other tables and the Fill functions.
constexpr FittedRecord kFittedRecords[] = {
#include "properties/martinhou/MartinHouRecords.inc"
};

// Writes consecutive entries from `first` on, zeros included; `first` plus the number of values
// must stay within the array.
void Put(QQArray& q, std::int32_t first, std::initializer_list<Real> values) {
  for (const Real value : values) q[first++] = value;
}

void Put(VCArray& c, std::initializer_list<Real> values) {
  std::int32_t i = 0;
  for (const Real value : values) c[i++] = value;
}

void PutIdentity(const Identity& id, QQArray& q) {
  q[kQTc] = id.Tc;
  q[kQPc] = id.Pc;
  q[kQvc] = id.vc;
  q[kQR] = id.R;
  q[kQb] = id.b;
  q[kQTtp] = id.Ttp;
  q[kQBlend] = id.blend;
  if (id.blend <= 0.0L) return;
  // Index 53, just past W1..W5 at 48..52.
  q[kQW1 + 5] = 0.0L;
  q[kQListStart] = 1.0L;
  for (const std::int32_t blend : kBlendFormatFluids)
    if (blend == id.index) q[0] = kBlendFormatNumber;
}

void FillR11(FreonPropDataRec& r) {
  Put(r.QQ, kQS1, {42.14702865L, -4344.343807L, -12.84596753L,
                   0.0040083725L, 0.0313605356L, 862.07L});
  // Starts at entry 28: A6, B6, C6, then k, alpha and c'. With alpha = 580 the pressure's sixth
  // term is dropped once 580*v exceeds 30, that is above about 0.0517 ft3/lb. As c' is 0,
  // SixthIntegral returns 0.
  Put(r.QQ, kQA2 + 12, {105750400.0L, -94721.03L, 0.0L, 4.5L, 580.0L, 0.0L});
  Put(r.VisCoef, {1, 200, 380, 4.3547e-07L, 0.000511161L, -0.050128L, 0,
                  230, 500, 17578, -151.49L, 0.44774L, -0.00044568L});
  Put(r.ConCoef, {2, 270, 420, 0.00597101L, 2.28456e-05L, 0, 0, 235, 450,
                  0.311445649L, -0.001532608L, 3.742682e-06L,
                  -3.7448037e-09L});
}

void FillR12(FreonPropDataRec& r) {
  // D1 is the density left when the terms in 1 - T/Tc vanish: 34.84 lb/ft3, in line with 1/vc =
  // 1/0.0287.
  Put(r.QQ, kQD1, {34.84L, 53.341187L, 0.0L, 18.69137L, 0.0L, 21.98396L,
                   -3.150994L});
  // S6 = 0 keeps the extra logarithm out of Log10FormPSat, since T < S6 cannot hold for a positive
  // T.
  Put(r.QQ, kQS1, {39.88381727L, -3436.632228L, -12.47152228L,
                   0.00473044244L, 0.0L, 0.0L});
  // Four triples A, B, C for i = 2..5, filling entries 16..27; a zero holds the place of a term
  // that is absent.
  Put(r.QQ, kQA2, {-3.40972713L, 0.00159434848L, -56.7627671L,
                   0.0602394465L, -1.87961843e-05L, 1.31139908L,
                   -0.00054873701L, 0.0L, 0.0L, 0.0L, 3.468834e-09L,
                   -2.54390678e-05L});
  // Alpha = 0 switches the sixth term off in every kernel.
  Put(r.QQ, kQA2 + 12, {0.0L, 0.0L, 0.0L, 5.475L, 0.0L, 0.0L});
  Put(r.QQ, kQCv0, {0.0080945L, 0.000332662L, -2.413896e-07L,
                    6.72363e-11L, 0.0L});
  Put(r.QQ, kQX, {39.556551L, -0.016537936L});
  Put(r.VisCoef, {1, 250, 480, 7.5309e-07L, 0.000188969L, -0.000803786L, 0,
                  170, 340, 9621.3L, -89.526L, 0.28593L, -0.00030681L});
  Put(r.ConCoef, {1, 240, 480, 313.340951L, 296796.2841L, 43405530.17L, 0,
                  144, 344, 0.1782729L, -0.000366L, 0, 0});
}

void FillR14(FreonPropDataRec& r) {
  Put(r.VisCoef, {23, 145, 900, 1089600, 59490, -17.559L, 0, 90, 227.5L,
                  -8.1062L, 478.71L, 0.050987L, -0.00013379L});
  Put(r.ConCoef, {2, 145, 750, -0.00406L, 6.3276e-05L, 2.5435e-09L, 0, 90,
                  220, 0.2031718L, -0.001244526L, 5.771773e-06L,
                  -1.558097e-08L});
}

void FillR502(FreonPropDataRec& r) {
  Put(r.QQ, kQA2 + 12, {-38257766.0L, 55816.094L, 1537837700.0L, 4.2L,
                        609.0L, 7e-07L});
}

void FillR407C(FreonPropDataRec& r) {
  Put(r.QQ, kQW1, {-9518.471L, 52.21183L, -0.08230649L, -8.701678L,
                   5.310082e-05L});
  // y0, then L0..L4. At T = 0.9*Tc, y = 0.1^(1/3) = 0.464 and MHHfg's polynomial gives about 63.2
  // Btu/lb.
  Put(r.QQ, kQy0, {0.0L, -2.892717L, 82.55277L, 189.4586L, -130.8601L, 0.0L});
}

void FillHFE7500(FreonPropDataRec& r) {
  // Four coefficients suffice because MHPSat selects the Wagner form for index 28, and that form
  // reads S1..S4 only.
  Put(r.QQ, kQS1, {-10.2265104L, 8.22750577L, -17.9462271L, 23.7330022L});
}

}  // namespace

}  // namespace kyv

std::string kyv::MHFluidName(std::int32_t index) {
  if (index >= 1 && index <= kMHBuiltInFluids) return kFluidNames[index];
  const Globals& g = G();
  // The index is used directly as the table position, so index 29 needs a table of at least 30
  // entries.
  if (index < 1 || index > kMaxMHFluidIndex ||
      index >= static_cast<std::int32_t>(g.SubstanceTable.size()))
    return {};
  return CutText(g.SubstanceTable[index].Name, kNameCapacity);
}

bool kyv::FillBuiltInRecord(std::int32_t index, FreonPropDataRec& record) {
  // Clears whatever a reused record held, so entries not set below read as 0.
  record = FreonPropDataRec{};
  for (const FittedRecord& fit : kFittedRecords) {
    if (fit.index != index) continue;
    record.QQ = fit.QQ;
    record.VisCoef = fit.VisCoef;
    record.ConCoef = fit.ConCoef;
    return true;
  }
  // Must precede the switch, as some Fill functions write k themselves.
  record.QQ[kQk] = kUsualDecay;
  for (const DecayExponent& decay : kDecayExponents)
    if (decay.index == index) record.QQ[kQk] = decay.k;
  for (const Identity& id : kIdentities)
    if (id.index == index) PutIdentity(id, record.QQ);
  // The returned flag is kept by hand: without a fitted record, only index 2 counts as complete.
  switch (index) {
    case 1:
      FillR11(record);
      return false;
    case 2:
      FillR12(record);
      return true;
    case 4:
      FillR14(record);
      return false;
    case 8:
      FillR502(record);
      return false;
    case 21:
      FillR407C(record);
      return false;
    // Tied to the last index, 28; raising kMHBuiltInFluids would move this case to another fluid.
    case kMHBuiltInFluids:
      FillHFE7500(record);
      return false;
    default:
      return false;
  }
}

kyv::FreonPropDataRec* kyv::GetFreonPropData(std::int32_t index) {
  if (index < 1 || index > kMHBuiltInFluids) {
    SetError(kErrPropertyData, std::to_string(index));
    return nullptr;
  }
  // A reference to the table slot, so the assignment at the end stores the record for later calls.
  std::unique_ptr<FreonPropDataRec>& entry =
      MartinHouRecords().FreonPropDataTable[index];
  if (entry) return entry.get();
  auto record = std::make_unique<FreonPropDataRec>();
  // Built outside the table, so a failed fill leaves the slot empty and the next request tries
  // again and reports the error again.
  if (!FillBuiltInRecord(index, *record)) {
    SetError(kErrPropertyData, MHFluidName(index));
    return nullptr;
  }
  entry = std::move(record);
  // The table keeps ownership; callers must not delete the pointer.
  return entry.get();
}
