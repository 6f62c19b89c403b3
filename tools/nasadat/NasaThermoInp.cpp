// NasaThermoInp.cpp - reads the fixed columns of the thermo.inp layout:
// McBride and Gordon, "Computer Program for Calculation of Complex Chemical
// Equilibrium Compositions and Applications II. Users Manual",
// NASA RP-1311 (1996), appendix A. Per species: a name line; a line with
// the number of temperature intervals (columns 1-2), the phase (51-52, 0 a
// gas), the molar mass (53-65) and the heat of formation at 298.15 K in
// J/mol (66-80); then per interval a line with its two temperatures (1-22)
// and eight exponents (24-63), and two lines of coefficients in 16-column
// fields: a1..a5, then a6, a7, a blank field, b1, b2.
#include "NasaThermoInp.h"

#include <algorithm>
#include <charconv>

#include "platform/BinaryIO.h"
#include "platform/FileRead.h"

namespace kyv {

static constexpr std::size_t kCoefWidth = 16;
static constexpr std::size_t kExponentWidth = 5;

namespace {
// The lines of the file and the one being read, for error texts.
struct Cursor {
  std::vector<std::string> lines;
  std::size_t next = 0;
  std::string error;

  bool Fail(std::string_view what) {
    error = "line " + std::to_string(next) + ": " + std::string(what);
    return false;
  }
  // The next line, false at the end of the text.
  bool Take(std::string& line) {
    if (next >= lines.size()) return Fail("the text ends inside a species");
    line = lines[next++];
    return true;
  }
};
}  // namespace

// The number in columns [from, from + width) of `line`; Fortran's D
// exponent is read as E. False when the field holds no number.
static bool Field(std::string_view line, std::size_t from, std::size_t width,
                  Real& x) {
  if (from >= line.size()) return false;
  std::string text(line.substr(from, width));
  std::replace(text.begin(), text.end(), 'D', 'E');
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  if (*begin == '+') ++begin;
  const auto [stop, ec] = std::from_chars(begin, end, x);
  return ec == std::errc() && stop == end;
}

static bool ReadInterval(Cursor& c, NASARec& rec, std::int32_t r) {
  std::string head, first, second;
  if (!c.Take(head)) return false;
  if (!Field(head, 0, 11, rec.TMin[r]) || !Field(head, 11, 11, rec.TMax[r]))
    return c.Fail("no temperature interval");
  for (std::size_t i = 0; i < kNasaExponents; ++i)
    if (!Field(head, 23 + kExponentWidth * i, kExponentWidth, rec.N[r][i]))
      return c.Fail("no exponent " + std::to_string(i + 1));
  if (!c.Take(first)) return false;
  for (std::size_t i = 0; i < 5; ++i)
    if (!Field(first, kCoefWidth * i, kCoefWidth, rec.A[r][i]))
      return c.Fail("no coefficient a" + std::to_string(i + 1));
  if (!c.Take(second)) return false;
  if (!Field(second, 0, kCoefWidth, rec.A[r][5]) ||
      !Field(second, kCoefWidth, kCoefWidth, rec.A[r][6]) ||
      !Field(second, 3 * kCoefWidth, kCoefWidth, rec.B[r][0]) ||
      !Field(second, 4 * kCoefWidth, kCoefWidth, rec.B[r][1]))
    return c.Fail("no coefficient a6, a7, b1 or b2");
  return true;
}

// One species from its name line on; `gas` tells whether it is kept.
static bool ReadSpecies(Cursor& c, NASARec& rec, bool& gas) {
  std::string name_line, data;
  if (!c.Take(name_line) || !c.Take(data)) return false;
  rec = NASARec{};
  rec.Name = name_line.substr(0, std::min<std::size_t>(18, name_line.size()));
  rec.Name = rec.Name.substr(0, rec.Name.find(' '));
  Real intervals = 0, phase = 0;
  if (!Field(data, 0, 2, intervals) || !Field(data, 50, 2, phase) ||
      !Field(data, 52, 13, rec.MW) || !Field(data, 65, 15, rec.H0))
    return c.Fail("no interval count, phase, molar mass or heat of formation");
  gas = phase == 0 && intervals > 0;
  if (!(intervals >= 0 && intervals < 100))
    return c.Fail("an interval count other than 0 to 99");
  if (intervals == 0) {
    std::string assigned;
    return c.Take(assigned);  // one line with the temperature only
  }
  if (!gas) {
    // Condensed species may have more intervals; they are skipped.
    std::string skipped;
    for (Real k = 0; k < 3 * intervals; ++k)
      if (!c.Take(skipped)) return false;
    return true;
  }
  if (intervals < 1 || intervals > kNasaMaxRanges)
    return c.Fail("a gas with an interval count other than 1 to 3");
  rec.NRanges = static_cast<std::int32_t>(intervals);
  for (std::int32_t r = 0; r < rec.NRanges; ++r)
    if (!ReadInterval(c, rec, r)) return false;
  if (rec.Name.size() > kNasaNameCapacity)
    return c.Fail("name " + rec.Name + " is longer than its field");
  const std::string fault = NASARecFault(rec);
  if (!fault.empty()) return c.Fail(rec.Name + ": " + fault);
  return true;
}

static bool IsComment(std::string_view line) {
  return line.empty() || line[0] == '!' ||
         line.find_first_not_of(' ') == std::string_view::npos;
}

bool ParseThermoInp(std::string_view text, std::vector<NASARec>& species,
                    std::string& error) {
  Cursor c;
  c.lines = SplitTextLines(text);
  species.clear();
  while (c.next < c.lines.size() && c.lines[c.next].rfind("thermo", 0) != 0)
    ++c.next;
  c.next += 2;  // "thermo" and the line of common temperature limits
  if (c.next > c.lines.size()) {
    error = "no \"thermo\" line";
    return false;
  }
  while (c.next < c.lines.size()) {
    const std::string& line = c.lines[c.next];
    if (line.rfind("END", 0) == 0) break;
    if (IsComment(line)) {
      ++c.next;
      continue;
    }
    NASARec rec;
    bool gas = false;
    if (!ReadSpecies(c, rec, gas)) {
      error = c.error;
      return false;
    }
    if (gas) species.push_back(rec);
  }
  return true;
}

std::vector<std::uint8_t> NasaDatBytes(const std::vector<NASARec>& species) {
  ByteWriter out;
  for (const NASARec& rec : species) PutNASARec(out, rec);
  return out.Take();
}

}  // namespace kyv
