// ReferenceDirective.cpp - the reference-state directive.
#include "compiler/ReferenceDirective.h"

#include <algorithm>
#include <string>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/SubstanceRec.h"
#include "platform/FixedText.h"
#include "properties/framework/ReferenceChoice.h"

namespace kyv {

namespace {

constexpr std::int32_t kReferenceHelp = 409;
constexpr std::int32_t kSubstanceNameHelp = 360;
constexpr std::size_t kFluidNameCapacity = 30;

// Refrigerant numbers that name a fluid of another entry.
struct FluidAlias {
  std::string_view written;
  std::string_view fluid;
};
constexpr FluidAlias kFluidAliases[] = {
    {"R744", "CARBONDIOXIDE"},
    {"R717", "AMMONIA"},
    {"R600", "N-BUTANE"},
    {"R290", "PROPANE"},
};

// The reference choice of a designation, -1 when there is none.
std::int32_t ReferenceChoice(std::string_view designation) {
  if (designation == "DFT") return 0;
  if (designation == "NBP") return 1;
  // A prefix test, so "ASHRAE" counts as well as "ASH". The other designations must match in full,
  // and any text after them makes the designation unknown.
  if (designation.starts_with("ASH")) return 2;
  if (designation == "IIR") return 3;
  return -1;
}

// Substance-table entry of upper-case `fluid`, 0 when none.
std::int32_t FindSubstance(const std::string& fluid) {
  Globals& g = G();
  // Entries count from 1, which leaves 0 free to mean "none". The count stays within both
  // NSubstances and the last index of the table; the empty table is tested first because size() -
  // 1 would wrap round to a huge number.
  const auto count = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(g.NSubstances, 0)),
      g.SubstanceTable.empty() ? 0 : g.SubstanceTable.size() - 1);
  for (std::size_t n = 1; n <= count; ++n)
    if (UpperAscii(g.SubstanceTable[n].Name) == fluid)
      return static_cast<std::int32_t>(n);
  return 0;
}

void RememberChoice(const std::string& fluid, std::int32_t choice) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  for (auto& [name, kept] : comp.ReferenceStateList) {
    if (name != fluid) continue;
    // The list outlives a pass, so a second pass that meets the same choice again does not ask for
    // another one.
    if (kept != choice) g.NeedSecondPass = true;
    kept = choice;
    return;
  }
  comp.ReferenceStateList.emplace_back(fluid, choice);
  g.NeedSecondPass = true;
}

}  // namespace

void ApplyReferenceDirective(std::string_view upper) {
  const std::size_t blank = upper.find(' ');
  if (blank == std::string_view::npos) return;
  // With "," as separator, "R744, DFT" ends at the blank and gives "R744,", whose separator is
  // dropped below; "R744,DFT" has no blank and ends at the separator itself. Either way the alias
  // table turns R744 into CARBONDIOXIDE, and the text after `end` is the designation DFT, choice
  // 0.
  const std::string_view rest = TrimLeft(upper.substr(blank + 1));
  // The fluid ends at a blank, or without one at the argument separator.
  std::size_t end = rest.find(' ');
  if (end == std::string_view::npos) end = rest.find(G().ArgSeparator);
  if (end == std::string_view::npos) {
    SetErrorWithHelp(kErrDirectiveFormat, kReferenceHelp, "$REFERENCE");
    return;
  }
  std::string fluid = UpperAscii(CutText(rest.substr(0, end),
                                         kFluidNameCapacity));
  if (fluid.ends_with(G().ArgSeparator)) fluid.pop_back();
  for (const FluidAlias& alias : kFluidAliases)
    if (fluid == alias.written) fluid = alias.fluid;
  const std::int32_t entry = FindSubstance(fluid);
  if (entry == 0) {
    SetErrorWithHelp(kErrUnknownSubstance, kSubstanceNameHelp, fluid);
    return;
  }
  const SubstanceRec& substance =
      G().SubstanceTable[static_cast<std::size_t>(entry)];
  if (substance.Kind != kKindHelmholtz) {
    SetError(kErrReferenceFixed, substance.Name);
    return;
  }
  const std::string designation(TrimLeft(rest.substr(end + 1)));
  const std::int32_t choice = ReferenceChoice(designation);
  if (choice < 0) {
    SetError(kErrReferenceDesignation, designation);
    return;
  }
  // Reached only when fluid, kind and designation have all passed, so a faulty directive changes
  // neither the substance table nor the list. The list gets the name after alias replacement, so
  // R717 and AMMONIA share one entry.
  ChangeReferenceChoice(entry, choice);
  RememberChoice(fluid, choice);
}

void ResetReferenceStates() {
  const auto& table = G().SubstanceTable;
  // Entries already at 0 are passed over, so the change routine runs only for fluids that were
  // moved from the default.
  for (std::size_t n = 0; n < table.size(); ++n)
    if (table[n].RefChoice != 0)
      ChangeReferenceChoice(static_cast<std::int32_t>(n), 0);
  CompilationState().ReferenceStateList.clear();
}

}  // namespace kyv
