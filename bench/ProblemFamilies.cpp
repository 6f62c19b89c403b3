// ProblemFamilies.cpp - the benchmark problems as equation text.
#include "ProblemFamilies.h"

#include "app/ProgramInit.h"
#include "core/model/Globals.h"
#include "platform/CompilerQuirks.h"
#include "platform/Services.h"
#include "platform/SourceData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kyv {

// Writes the solver's test problems as plain equation text and loads such text into a fresh
// program state. FamilyText picks one builder per equation family, and PropertyModelText writes
// one property call per line. The builders compose strings from their arguments and share no
// state, so the same size gives the same text. StartProgram alone touches the globals, replacing
// them before it stores the text.
static std::string Z(int i) { return "z[" + std::to_string(i) + "]"; }

// Each equation is kept as a whole line until the end, so that reversing changes the order of the
// statements but not their content. In reverse order z[1], the one unknown that can be solved
// without another, comes last.
static std::string ChainText(int n, bool reverse) {
  std::vector<std::string> lines;
  lines.push_back("(z[1]-1)^3 + z[1] - 1 = 2");
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 2; i <= n; ++i)
    lines.push_back("(" + Z(i) + "-1)^3 + " + Z(i) + " - 1 = " + Z(i - 1));
  KYV_GCC12_STRING_WARNINGS_ON
  if (reverse) std::reverse(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

static std::string BroydenText(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    text += "(3+2*" + Z(i) + ")*" + Z(i);
    // The end rows drop the term of the missing neighbour, which stands for a zero boundary value:
    // row 1 reads (3+2*z[1])*z[1] - 2*z[2] - 1 = 0.
    if (i > 1) text += " - " + Z(i - 1);
    if (i < n) text += " - 2*" + Z(i + 1);
    text += " - 1 = 0\n";
  }
  return text;
}

// A neighbour outside 1..k becomes the literal 0, which puts the boundary condition into the text
// without extra unknowns. With k = 3, U(0,2,3) gives 0 and U(3,2,3) gives u[3,2].
static std::string U(int i, int j, int k) {
  if (i < 1 || j < 1 || i > k || j > k) return "0";
  return "u[" + std::to_string(i) + "," + std::to_string(j) + "]";
}

// The text holds k*k + 1 equations, one per grid node and one for h.
static std::string BratuText(int k) {
  std::string text = "h = 1/" + std::to_string(k + 1) + "\n";
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= k; ++j)
      text += "(" + U(i - 1, j, k) + "+" + U(i + 1, j, k) + "+" +
              U(i, j - 1, k) + "+" + U(i, j + 1, k) + "-4*" + U(i, j, k) +
              ")/h^2 + 6*exp(" + U(i, j, k) + ") = 0\n";
  KYV_GCC12_STRING_WARNINGS_ON
  return text;
}

static std::string U3(int i, int j, int l, int k) {
  if (std::min({i, j, l}) < 1 || std::max({i, j, l}) > k) return "0";
  std::string name = "u[";
  name += std::to_string(i);
  name += ',';
  name += std::to_string(j);
  name += ',';
  name += std::to_string(l);
  name += ']';
  return name;
}

// The size grows with the cube of the side: k = 10 already gives 1000 node equations plus the one
// for h.
static std::string BratuCubeText(int k) {
  std::string text = "h = 1/" + std::to_string(k + 1) + "\n";
  KYV_GCC12_STRING_WARNINGS_OFF
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= k; ++j)
      for (int l = 1; l <= k; ++l)
        text += "(" + U3(i - 1, j, l, k) + "+" + U3(i + 1, j, l, k) + "+" +
                U3(i, j - 1, l, k) + "+" + U3(i, j + 1, l, k) + "+" +
                U3(i, j, l - 1, k) + "+" + U3(i, j, l + 1, k) + "-6*" +
                U3(i, j, l, k) + ")/h^2 + 6*exp(" + U3(i, j, l, k) + ") = 0\n";
  KYV_GCC12_STRING_WARNINGS_ON
  return text;
}

// One loop writes the x equations and collects the sum for s, so both cover the same indices. n
// counts s as an unknown: n = 3 gives x[1], x[2] and s = (x[1] + x[2])/3. It must be at least 2,
// or the parentheses stay empty.
static std::string ArrowheadText(int n) {
  std::string text;
  std::string sum = "s = (";
  KYV_GCC12_STRING_WARNINGS_OFF
  const std::string over_n = "/" + std::to_string(n);
  for (int i = 1; i < n; ++i) {
    const std::string x = "x[" + std::to_string(i) + "]";
    text += x + "^2 + 2*" + x + " = " + std::to_string(i) + over_n + " + s\n";
    if (i > 1) sum += " + ";
    sum += x;
  }
  sum += ")" + over_n + "\n";
  KYV_GCC12_STRING_WARNINGS_ON
  text += sum;
  return text;
}

std::string FamilyText(Family family, int n) {
  switch (family) {
    case Family::B1:
      return ChainText(n, false);
    case Family::B1Reverse:
      return ChainText(n, true);
    case Family::B2:
      return BroydenText(n);
    case Family::B4:
      return ArrowheadText(n);
    case Family::B3Cube:
      return BratuCubeText(n);
    // Leaves the switch for the return below it, so every path returns a text without a default
    // case.
    case Family::B3:
      break;
  }
  return BratuText(n);
}

// The i-th point of an evenly spread sequence in [lo, hi]: the fractional
// parts of multiples of `step`, an irrational number.
static double Spread(int i, double step, double lo, double hi) {
  double whole = 0;
  // For i = 2, a step of 0.618034 and the range 200 to 450, the product 1.236068 leaves 0.236068,
  // so the result is about 259.017.
  return lo + (hi - lo) * std::modf(i * step, &whole);
}

std::string PropertyModelText(PropertyModel model, int n) {
  // Each input of a call needs its own step. With a shared one, both would rise together and the
  // points would lie on a single line instead of filling the rectangle.
  constexpr double kGolden = 0.6180339887498949;
  constexpr double kPlastic = 0.7548776662466927;
  std::string text = "$UnitSystem SI K kPa kJ mass\n";
  char line[200];
  for (int i = 1; i <= n; ++i) {
    // The buffer is appended after the switch whichever case ran, so a new model needs a case here
    // that fills it.
    switch (model) {
      case PropertyModel::R134aTP:
        std::snprintf(line, sizeof line,
                      "h[%d] = Enthalpy(R134a, T=%.3f, P=%.2f)\n", i,
                      Spread(i, kGolden, 200, 450),
                      Spread(i, kPlastic, 50, 4000));
        break;
      case PropertyModel::SteamIapwsTP:
        std::snprintf(line, sizeof line,
                      "h[%d] = Enthalpy(Steam_IAPWS, T=%.3f, P=%.2f)\n", i,
                      Spread(i, kGolden, 280, 1000),
                      Spread(i, kPlastic, 1, 20000));
        break;
      case PropertyModel::R134aPh:
        std::snprintf(line, sizeof line,
                      "T[%d] = Temperature(R134a, P=%.2f, h=%.3f)\n", i,
                      Spread(i, kGolden, 50, 3000),
                      Spread(i, kPlastic, 150, 410));
        break;
      case PropertyModel::MoistAirTPR:
        std::snprintf(line, sizeof line,
                      "h[%d] = Enthalpy(AirH2O, T=%.3f, P=%.3f, R=%.4f)\n", i,
                      Spread(i, kGolden, 265, 330), Spread(i, kPlastic, 80, 110),
                      Spread(i, 0.5698402909980532, 0.05, 0.95));
        break;
      case PropertyModel::SteamPh:
        std::snprintf(line, sizeof line,
                      "T[%d] = Temperature(Steam, P=%.2f, h=%.2f)\n", i,
                      Spread(i, kGolden, 10, 20000),
                      Spread(i, kPlastic, 200, 3500));
        break;
      case PropertyModel::SteamIapwsPh:
        std::snprintf(line, sizeof line,
                      "T[%d] = Temperature(Steam_IAPWS, P=%.2f, h=%.2f)\n",
                      i, Spread(i, kGolden, 10, 20000),
                      Spread(i, kPlastic, 200, 3500));
        break;
    }
    text += line;
  }
  return text;
}

// The order matters: the reset comes first because it replaces the state that the later lines
// fill, and the text goes in last, after initialization. The services are moved in, so the
// caller's pointer is empty afterwards.
void StartProgram(const std::string& text, std::unique_ptr<Services> services) {
  ResetGlobals(std::move(services));
  G().ProgramFolder = SourceDataFolder();
  InitializeProgram();
  G().EquationsText.Text = text;
  G().EquationsText.Modified = true;
}

}  // namespace kyv
