// DataFileGases.cpp - ideal gases from data files.
//
// NASAGAS: NASA 9-coefficient polynomials, McBride, Zehe and Gordon, "NASA
// Glenn Coefficients for Calculating Thermodynamic Properties of Individual
// Species", NASA/TP-2002-211556 (2002):
//   cp/R = sum a_i T^n_i,  H/(RT) = -a1 T^-2 + a2 ln(T)/T + a3 + a4 T/2
//   + a5 T^2/3 + a6 T^3/4 + a7 T^4/5 + b1/T,  S/R = -a1 T^-2/2 - a2/T
//   + a3 ln T + a4 T + a5 T^2/2 + a6 T^3/3 + a7 T^4/4 + b2.
// JANAFFile: cp = sum c_i (T/Tn)^p_i [kJ/kmol-K], or for Tn < 0 the
// hyperbolic form of the DIPPR compilation (equation 107) [J/kmol-K]:
//   cp = c0 + c1 ((c2/T)/sinh(c2/T))^2 + c3 ((c4/T)/cosh(c4/T))^2.
#include "properties/framework/DataFileGases.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

// NASA gases: the gas constant of the polynomials' evaluation [kJ/kmol-K],
// reference state and the formation enthalpies of the combustion
// products at 298.15 K [kJ/kmol].
static constexpr Real kNasaR = 8.314L;
static constexpr Real kNasaTRef = 298.15L;   // [K]
static constexpr Real kNasaPRef = 101.3L;    // [kPa]
static constexpr Real kNasaCpAvgT = 300.0L;  // [K]
static constexpr std::int32_t kHfCO2 = -393486;
static constexpr Real kHfH2OGas = -241811.0L;
static constexpr Real kHfgH2O = 44013.0L;
// A name with any of these has no heating values.
static constexpr std::string_view kNotAFuel = "+-ABDEFGIJKLMNPQRSTUVWXYZ()";

// Data-file gases.
static constexpr Real kFileGasR = 8.31434L;  // [kJ/kmol-K]
static constexpr Real kFileGasCpAvg = 30.0L;
static constexpr std::size_t kTitleCapacity = 255;
static constexpr std::int32_t kLastFixedLine = 37;
static constexpr std::size_t kCpTerms = 10;

static bool OnMassBasis() { return PropertyUnitsInForce().Specific == Mass; }

// Adds `text` to the warnings once, while warnings are shown and `gas`
// does not hold them.
static void AddWarningOnce(const IdealG& gas, const std::string& text) {
  const Globals& g = G();
  if (!WarningsAsked() || gas.WarningsHeld()) return;
  for (const std::string& w : g.WarningList)
    if (w == text) return;
  AddWarning(text);
}

// ------------------------------------------------------------ NASA

// Fixed notation without decimals, at least 4 characters wide.
static std::string Width4(Real x) {
  std::string text =
      FormatValueNoSeparator(DecForm{DecStyle::FixedDecimal, 0}, x);
  if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
  return text;
}

// The count of element `letter` in `formula`: each occurrence counts the
// digits that follow it, 1 when none do.
static std::int32_t CountFormulaAtoms(std::string_view formula, char letter) {
  std::int32_t total = 0;
  for (std::size_t i = 0; i < formula.size(); ++i) {
    if (formula[i] != letter) continue;
    std::int32_t count = 0;
    std::size_t j = i + 1;
    for (; j < formula.size() && formula[j] >= '0' && formula[j] <= '9'; ++j)
      count = count * 10 + (formula[j] - '0');
    total += j == i + 1 ? 1 : count;
  }
  return total;
}

}  // namespace kyv

using kyv::IdealG;
using kyv::JANAFFile;
using kyv::NASAGAS;
using kyv::Real;

kyv::NASAGAS::NASAGAS(std::int32_t NASAIDNumber) : IdealG(NoSetup{}) {
  G().ErrorText.clear();
  RefNo = NASAIDNumber;
  PropDataHndl = nullptr;
  if (!ReadRecord(NASAIDNumber)) return;
  MW = theNASARec.MW;
  TRef = kNasaTRef;
  PRef = kNasaPRef;
  hRef = 0.0L;
  sRef = IntCpDTdt(TRef);
  R = kNasaR;
  CpAvg = Compute(kNasaCpAvgT).cp;
  if (OnMassBasis()) {
    R /= MW;
    CpAvg /= MW;
  }
  TLow = theNASARec.TMin[0];
  THigh = theNASARec.TMax[theNASARec.NRanges - 1];
  DipoleV = kNoProperty;
  DELTAH_Fusion = kNoProperty;
  sigma = kNoProperty;
  ek = kNoProperty;
  NASAHeatingValues();
}

// A missing file, a record the file does not hold or one that cannot be
// used is an error here, before any property divides by its molar mass.
bool NASAGAS::ReadRecord(std::int32_t number) {
  const auto file = ResolveExisting(kNasaFile, G().ProgramFolder);
  if (!file) {
    SetError(kErrFileNotFound, kNasaFile);
    return false;
  }
  const std::string record = std::to_string(number);
  std::vector<std::uint8_t> bytes(kNasaRecordBytes);
  std::ifstream in(*file, std::ios::binary);
  bool read = in && number >= 1;
  if (read) {
    in.seekg(static_cast<std::streamoff>(number - 1) *
             static_cast<std::streamoff>(kNasaRecordBytes));
    in.read(reinterpret_cast<char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    read = in.gcount() == static_cast<std::streamsize>(bytes.size());
  }
  if (!read) {
    SetError(kErrDataRecordUnusable, record, "NASA.DAT",
             "the file does not hold it");
    return false;
  }
  ByteReader reader(bytes);
  theNASARec = GetNASARec(reader);
  std::string fault = NASARecFault(theNASARec);
  if (!reader.ok()) fault = "its name is longer than its field";
  if (fault.empty()) return true;
  SetError(kErrDataRecordUnusable, record, "NASA.DAT", fault);
  return false;
}

void NASAGAS::NASAHeatingValues() {
  LHV = kNoProperty;
  HHV = kNoProperty;
  const std::string& name = theNASARec.Name;
  const std::string_view formula =
      std::string_view(name).substr(0, name.find(','));
  if (formula.find_first_of(kNotAFuel) != std::string_view::npos) return;
  const std::int32_t nC = CountFormulaAtoms(formula, 'C');
  const std::int32_t nH = CountFormulaAtoms(formula, 'H');
  const Real h298 = Compute(kNasaTRef).h;
  LHV = h298 - (nC * kHfCO2 + (nH / 2.0L) * kHfH2OGas);
  HHV = LHV + (nH / 2.0L) * kHfgH2O;
}

NASAGAS::CpHS NASAGAS::Compute(Real T) {
  const NASARec& rec = theNASARec;
  std::int32_t r = T < rec.TMax[0] ? 0 : T < rec.TMax[1] ? 1 : 2;
  r = std::min(r, rec.NRanges - 1);
  if (T < rec.TMin[0] || (T > rec.TMax[r] && !Checking)) {
    AddWarningOnce(*this, "The data for " + rec.Name +
                   " are valid for temperatures between " +
                   Width4(rec.TMin[0]) + " and " +
                   Width4(rec.TMax[rec.NRanges - 1]) + " K");
  }
  const auto& a = rec.A[r];
  const auto& n = rec.N[r];
  const auto& b = rec.B[r];
  Real cp = 0.0L;
  for (std::size_t i = 0; i < kNasaTerms; ++i) cp += a[i] * std::pow(T, n[i]);
  const Real lnT = std::log(T);
  const Real T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  const Real h = kNasaR * T *
                 (-a[0] / T2 + a[1] * lnT / T + a[2] + a[3] * T / 2 +
                  a[4] * T2 / 3 + a[5] * T3 / 4 + a[6] * T4 / 5 + b[0] / T);
  const Real s =
      kNasaR * (-a[0] / T2 / 2 - a[1] / T + a[2] * lnT + a[3] * T +
                a[4] * T2 / 2 + a[5] * T3 / 3 + a[6] * T4 / 4 + b[1]);
  return {kNasaR * cp, h, s};
}

Real NASAGAS::IntCpdt(Real T) {
  // The polynomials hold ln T: a non-positive T is answered as air's
  // integrals answer it.
  if (!(T > 0)) return std::fabs(T) * 0.001L;
  const Real h = Compute(T).h;
  return OnMassBasis() ? h / MW : h;
}

Real NASAGAS::IntCpDTdt(Real T) {
  if (!(T > 0)) return std::fabs(T) * 0.001L;
  const Real s = Compute(T).s;
  return OnMassBasis() ? s / MW : s;
}

Real NASAGAS::Phase(const PropInfoItems&) {
  return StoreStringValue("ideal gas (NASA)");
}

Real NASAGAS::Enthalpy_formation() {
  Real h = Compute(kNasaTRef).h;
  if (OnMassBasis()) h /= MW;
  // A constant: in the user's units whatever the conversion says.
  FromSIUnits(kInH, h, PropertyUnitsInForce());
  return h;
}

// ------------------------------------------------------------ data file

namespace kyv {
namespace {
// The lines of a gas data file and the reading position in them; a
// missing or unreadable counted line is error 336 with the title.
class GasFileLines {
 public:
  explicit GasFileLines(std::vector<std::string> lines)
      : lines_(std::move(lines)) {
    if (!lines_.empty()) title_ = CutText(lines_[0], kTitleCapacity);
  }

  // The first `count` numbers of line `line_no` (from 1) into `out`; false
  // after raising error 336.
  bool Numbers(std::int32_t line_no, Real* out, int count) const {
    const std::size_t index = static_cast<std::size_t>(line_no - 1);
    std::string_view text =
        index < lines_.size() ? std::string_view(lines_[index]) : "";
    for (int k = 0; k < count; ++k) {
      if (index >= lines_.size() || !NextNumber(text, out[k]))
        return Fail(line_no);
    }
    return true;
  }

  bool Fail(std::int32_t line_no) const {
    SetError(kErrReadingLine, title_, std::to_string(line_no));
    return false;
  }

  // The numbers after the fixed lines, in free format.
  std::vector<Real> Rest() const {
    std::vector<Real> values;
    for (std::size_t i = kLastFixedLine; i < lines_.size(); ++i) {
      std::string_view text = lines_[i];
      Real x = 0.0L;
      while (NextNumber(text, x)) values.push_back(x);
    }
    return values;
  }

 private:
  // Reads a number in plain real syntax after leading blanks; `text`
  // keeps what follows it.
  static bool NextNumber(std::string_view& text, Real& x) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos) return false;
    const std::size_t start = i;
    const auto digits = [&] {
      const std::size_t from = i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
      return i > from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool any = digits();
    if (i < text.size() && text[i] == '.') {
      ++i;
      any = digits() || any;
    }
    if (!any) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
      const std::size_t mark = i++;
      if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
      if (!digits()) i = mark;
    }
    // Data files use a point whatever the user's separators are.
    std::size_t from = start;
    if (text[from] == '+') ++from;
    Real value = 0.0L;
    const auto [end, ec] =
        std::from_chars(text.data() + from, text.data() + i, value);
    if (ec != std::errc() || end != text.data() + i) return false;
    x = value;
    text.remove_prefix(i);
    return true;
  }

  std::vector<std::string> lines_;
  std::string title_;
};
}  // namespace

// Lines 2 to 37 in the order of the file.
static bool ReadFixedLines(const GasFileLines& file, AirPropDataRec& d) {
  const struct {
    std::int32_t line;
    Real* field;
  } singles[] = {
      {2, &d.MW},     {3, &d.Tn},     {4, &d.TLower}, {5, &d.TUpper},
      {16, &d.Tref},  {17, &d.PRef},  {18, &d.hRef},  {19, &d.sRef},
      {20, &d.V1[0]}, {21, &d.C1[0]}, {22, &d.VTL},   {23, &d.VTH},
      {24, &d.V1[1]}, {25, &d.V1[2]}, {26, &d.V1[3]}, {27, &d.V1[4]},
      {28, &d.V1[5]}, {29, &d.V1[6]}, {30, &d.CTL},   {31, &d.CTH},
      {32, &d.C1[1]}, {33, &d.C1[2]}, {34, &d.C1[3]}, {35, &d.C1[4]},
      {36, &d.C1[5]}, {37, &d.C1[6]},
  };
  for (const auto& single : singles) {
    if (single.line == 16) {
      for (std::size_t i = 0; i < kCpTerms; ++i) {
        Real pair[2] = {};
        if (!file.Numbers(static_cast<std::int32_t>(6 + i), pair, 2))
          return false;
        d.CpC[i] = pair[0];
        d.CpP[i] = pair[1];
      }
    }
    if (!file.Numbers(single.line, single.field, 1)) return false;
  }
  d.V1[7] = d.C1[7] = 0.0L;
  return true;
}

// A molar mass, range or reference temperature that is not positive, or a
// normalising temperature of 0, would divide by zero in every property.
static bool CheckHeatCapacityLines(const GasFileLines& file,
                                   const AirPropDataRec& d) {
  if (!(d.MW > 0)) return file.Fail(2);
  if (d.Tn == 0 || !std::isfinite(d.Tn)) return file.Fail(3);
  if (!(d.TLower > 0)) return file.Fail(4);
  if (!(d.TUpper > d.TLower)) return file.Fail(5);
  // Both forms evaluate the integrals at the reference temperature.
  if (!(d.Tref > 0)) return file.Fail(16);
  return true;
}

}  // namespace kyv

kyv::JANAFFile::JANAFFile(std::int32_t theSubstanceNo) : IdealG(NoSetup{}) {
  RefNo = theSubstanceNo;
  HelpContext = 0;
  PropDataHndl = nullptr;
  if (!ReadIdealGasDataFile()) return;
  PropDataHndl = &data_;
  MW = data_.MW;
  TRef = data_.Tref;
  PRef = data_.PRef;
  hRef = data_.hRef;
  sRef = data_.sRef;
  THigh = data_.TUpper;
  TLow = data_.TLower;
  R = kFileGasR;
  CpAvg = kFileGasCpAvg;
  SetupRefs();
  DipoleV = -99.0L;
  DELTAH_Fusion = kNoProperty;
  sigma = kNoProperty;
  ek = kNoProperty;
  HHV = kNoProperty;
  LHV = kNoProperty;
}

// Fills data_ from the entry's cache or, for the first object of the gas,
// from its file, whose record then becomes the cache. Besides the read
// errors, a molar mass, normalising temperature or range that would
// divide by zero is error 336 on its line.
bool JANAFFile::ReadIdealGasDataFile() {
  SubstanceRec& entry = G().SubstanceTable[RefNo];
  if (entry.GasData) {
    data_ = *entry.GasData;
    return true;
  }
  const std::string path =
      CutText(Utf8ToCp1252(entry.FileName.string()), kTitleCapacity);
  std::string bytes;
  if (const int io = ReadWholeFile(entry.FileName, bytes); io != 0) {
    SetError(kErrReadFileIO, std::to_string(io), path);
    return false;
  }
  const GasFileLines file(SplitTextLines(PlainTextToCp1252(bytes)));
  AirPropDataRec d;
  if (!ReadFixedLines(file, d) || !CheckHeatCapacityLines(file, d))
    return false;
  // The optional critical data; a file that ends before them gives a gas
  // without critical data.
  d.extra1 = d.extra2 = d.Tc = d.Pc = d.vc = 0.0L;
  d.omega = -1.0L;
  const std::vector<Real> rest = file.Rest();
  if (!rest.empty()) d.Tc = rest[0];
  if (d.Tc > 0) {
    if (rest.size() > 1) d.Pc = rest[1];
    if (rest.size() > 2) d.vc = rest[2];
    if (rest.size() > 3) d.omega = rest[3];
  }
  data_ = d;
  entry.GasData = std::make_shared<const AirPropDataRec>(d);
  return true;
}

void JANAFFile::WarnRange(Real T) const {
  const Globals& g = G();
  const bool high = T > data_.TUpper && !HasError(g) && !Checking;
  if (!(T < data_.TLower) && !high) return;
  const DecForm form = ChooseDecForm(4, data_.TUpper);
  std::string text = g.SubstanceTable[RefNo].Name +
                     GetMessageText(kMsgCorrelationRange) +
                     FormatValue(form, data_.TLower) + "<T<" +
                     FormatValue(form, data_.TUpper) + " K. " + " " +
                     GetMessageText(kMsgSuppressWarnings);
  AddWarningOnce(*this, CutText(text, kTitleCapacity));
}

// G(T) of the hyperbolic form: the integral of cp dT [J/kmol].
Real JANAFFile::HyperbolicG(Real T) const {
  const auto& c = data_.CpC;
  return c[0] * T + c[1] * c[2] / std::tanh(c[2] / T) -
         c[3] * c[4] * std::tanh(c[4] / T);
}

// S(T) of the hyperbolic form: the integral of cp/T dT [J/kmol-K].
Real JANAFFile::HyperbolicS(Real T) const {
  const auto& c = data_.CpC;
  const Real x1 = c[2] / T, x2 = c[4] / T;
  return c[0] * std::log(T) +
         c[1] * (x1 / std::tanh(x1) - std::log(std::sinh(x1))) -
         c[3] * (x2 * std::tanh(x2) - std::log(std::cosh(x2)));
}

Real JANAFFile::IntCpdt(Real T) {
  WarnRange(T);
  Real s = 0.0L;
  if (data_.Tn < 0) {
    s = (HyperbolicG(T) - HyperbolicG(data_.Tref)) / 1000;
    if (OnMassBasis()) s /= data_.MW;
    return s + h0;
  }
  const Real Tn = data_.Tn;
  for (std::size_t i = 0; i < kCpTerms; ++i) {
    const Real c = data_.CpC[i], p = data_.CpP[i];
    if (c == 0) continue;
    s += p == -1 ? c * std::log(T / Tn) : c * std::pow(T / Tn, p + 1) / (p + 1);
  }
  if (OnMassBasis()) s /= data_.MW;
  return s * Tn + h0;
}

Real JANAFFile::IntCpDTdt(Real T) {
  Real s = 0.0L;
  if (data_.Tn < 0) {
    s = (HyperbolicS(T) - HyperbolicS(data_.Tref)) / 1000;
  } else {
    const Real Tn = data_.Tn;
    for (std::size_t i = 0; i < kCpTerms; ++i) {
      const Real c = data_.CpC[i], p = data_.CpP[i];
      if (c == 0) continue;
      s += p == 0 ? c * std::log(T / Tn) : c * std::pow(T / Tn, p) / p;
    }
  }
  if (OnMassBasis()) s /= data_.MW;
  return s + s0;
}
