// ProblemFamilies.cpp - the benchmark problems as equation text.
#include "ProblemFamilies.h"

#include "app/ProgramInit.h"
#include "core/model/Globals.h"
#include "platform/CompilerQuirks.h"
#include "platform/Services.h"
#include "platform/SourceData.h"

#include <algorithm>
#include <vector>

namespace kyv {

static std::string Z(int i) { return "z[" + std::to_string(i) + "]"; }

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
    if (i > 1) text += " - " + Z(i - 1);
    if (i < n) text += " - 2*" + Z(i + 1);
    text += " - 1 = 0\n";
  }
  return text;
}

static std::string U(int i, int j, int k) {
  if (i < 1 || j < 1 || i > k || j > k) return "0";
  return "u[" + std::to_string(i) + "," + std::to_string(j) + "]";
}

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
    case Family::B3:
      break;
  }
  return BratuText(n);
}

void StartProgram(const std::string& text, std::unique_ptr<Services> services) {
  ResetGlobals(std::move(services));
  G().ProgramFolder = SourceDataFolder();
  InitializeProgram();
  G().EquationsText.Text = text;
  G().EquationsText.Modified = true;
}

}  // namespace kyv
