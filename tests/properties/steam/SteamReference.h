// SteamReference.h - the IAPWS-95 reference states of
// data/SteamReference.csv and the tolerances to which the 1984 steam-table
// formulation (IPTS-68 temperatures) is expected to meet them.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// The two formulations and temperature scales differ by up to about
// 0.03 K in saturation temperature and 0.7 kJ/kg in enthalpy.
inline constexpr Real kRefT = 0.05L;   // [K]
inline constexpr Real kRefP = 0.001L;  // relative
inline constexpr Real kRefH = 1.5L;    // [kJ/kg]
inline constexpr Real kRefS = 0.003L;  // [kJ/kg-K]
inline constexpr Real kRefV = 0.002L;  // relative

// In the vapour and above the critical point the 1984 formulation lies
// below IAPWS-95 by an amount that grows with pressure: 0.6 kJ/kg at low
// pressure, 1.9 kJ/kg at 600 K and 5 MPa, 8 kJ/kg (0.22 %) and 0.0093
// kJ/kg-K (0.15 %) at 1000 K and 60 MPa.
inline constexpr Real kRefHVapour = 0.0025L;  // relative
inline constexpr Real kRefSVapour = 0.002L;   // relative

struct SteamRef {
  std::string kind;    // tp, satT or satP
  std::string region;  // liquid, vapour, supercritical; f or g
  Real T = 0, P = 0, h = 0, u = 0, s = 0, v = 0;
  std::string Name() const {
    std::ostringstream out;
    out << kind << ' ' << region << " T=" << static_cast<double>(T)
        << " P=" << static_cast<double>(P);
    return out.str();
  }
};

inline bool IsVapourSide(const SteamRef& r) {
  return r.region == "vapour" || r.region == "supercritical";
}
inline Real RefH(const SteamRef& r) {
  return IsVapourSide(r) ? std::max(kRefH, kRefHVapour * r.h) : kRefH;
}
inline Real RefS(const SteamRef& r) {
  return IsVapourSide(r) ? std::max(kRefS, kRefSVapour * r.s) : kRefS;
}

inline std::vector<SteamRef> SteamReferenceRows() {
  std::vector<SteamRef> rows;
  std::ifstream in(KYV_TEST_DATA_DIR "/SteamReference.csv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    SteamRef r;
    std::string cell;
    std::getline(fields, r.kind, ',');
    std::getline(fields, r.region, ',');
    Real* values[] = {&r.T, &r.P, &r.h, &r.u, &r.s, &r.v};
    for (Real* value : values) {
      std::getline(fields, cell, ',');
      *value = std::stold(cell);
    }
    rows.push_back(r);
  }
  return rows;
}

}  // namespace kyv
