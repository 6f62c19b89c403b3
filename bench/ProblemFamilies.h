// ProblemFamilies.h - the solver's benchmark problems written out as
// equation text (one statement per equation, literal indices, every
// unknown starting at the default guess 1), and the program's start for
// one calculation of such a text:
//   B1  implicit chain in z = x + 1: (z[1]-1)^3 + z[1] - 1 = 2 and
//       (z[i]-1)^3 + z[i] - 1 = z[i-1]; solution z = 2, each unknown a
//       block of one; in text order and in reverse order;
//   B2  Broyden tridiagonal in z = -x:
//       (3+2*z[i])*z[i] - z[i-1] - 2*z[i+1] - 1 = 0, z[0] = z[N+1] = 0;
//   B3  2-D Bratu on a k x k grid:
//       (u[i-1,j]+u[i+1,j]+u[i,j-1]+u[i,j+1]-4*u[i,j])/h^2 + 6*exp(u[i,j])
//       = 0, h = 1/(k+1), u = 0 on the boundary;
//   B3Cube  the same on a k x k x k grid, 7-point stencil (-6*u[i,j,l]);
//   B4  arrowhead: x[i]^2 + 2*x[i] = i/N + s for i = 1..N-1 and
//       s = (x[1] + ... + x[N-1])/N, one block whose s equation holds
//       every unknown.
// The property models are N lines of one property call each, its inputs
// written as numbers (a variable each would pass the 12,000 variables).
#pragma once

#include <memory>
#include <string>

namespace kyv {

class Services;

enum class Family { B1, B1Reverse, B2, B3, B3Cube, B4 };

// The text of `family` at size `n` (the grid side k for B3 and B3Cube).
std::string FamilyText(Family family, int n);

enum class PropertyModel {
  R134aTP,       // h[i] = Enthalpy(R134a, T=..., P=...)
  SteamIapwsTP,  // h[i] = Enthalpy(Steam_IAPWS, T=..., P=...)
  R134aPh,       // T[i] = Temperature(R134a, P=..., h=...)
  MoistAirTPR,   // h[i] = Enthalpy(AirH2O, T=..., P=..., R=...)
  SteamPh,       // T[i] = Temperature(Steam, P=..., h=...)
  SteamIapwsPh,  // T[i] = Temperature(Steam_IAPWS, P=..., h=...)
};

// `n` lines of `model` in K, kPa and kJ/kg, the inputs spread evenly over
// the liquid, the vapour and the superheated or supercritical fluid (the
// moist air from 265 to 330 K, 5 to 95 %), every state inside the
// fluid's range.
std::string PropertyModelText(PropertyModel model, int n);

// A fresh shared area over `services` with the program's tables and
// `text` as the changed equation text, ready for Solve.
void StartProgram(const std::string& text, std::unique_ptr<Services> services);

}  // namespace kyv
