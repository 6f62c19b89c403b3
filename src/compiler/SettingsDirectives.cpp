// SettingsDirectives.cpp - the stop-criteria, unit-system and keyboard
// directives.
#include "compiler/SettingsDirectives.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/DirectiveText.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentHooks.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"

namespace kyv {

namespace {

// The radian/degree factor stored for degrees: the constant as kept in
// documents, not the full pi/180.
constexpr Real kDegreesRDConv = 0.017453293L;
constexpr std::size_t kKeyboardLength = 8;  // "KEYBOARD"

// `text` cut at blanks into its non-empty items.
std::vector<std::string> BlankItems(std::string_view text) {
  std::vector<std::string> items;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t end = std::min(text.find(' ', p), text.size());
    if (end > p) items.emplace_back(text.substr(p, end - p));
    p = end + 1;
  }
  return items;
}

enum class CriterionKind { WholeNumber, Number };

struct StopCriterion {
  std::string_view key;
  CriterionKind kind;
};

constexpr StopCriterion kStopCriteria[] = {
    {"ITER", CriterionKind::WholeNumber},
    {"RES", CriterionKind::Number},
    {"VAR", CriterionKind::Number},
    {"TIME", CriterionKind::WholeNumber},
};

void StoreCriterion(std::string_view key, std::string_view value) {
  StopCriteriaRec& stop = G().StopCriteria;
  if (key == "ITER" || key == "TIME") {
    std::int32_t n = 0;
    if (!ShortStrToInt(value, n)) {
      ShowDirectiveSyntaxMessage("$StopCriteria", 0);
      return;
    }
    (key == "ITER" ? stop.Iterations : stop.Time) = n;
    return;
  }
  // A number the parser rejects is stored as it leaves it, unreported.
  std::int32_t error_pos = 0;
  const Real x = ParseNumberText(value, error_pos);
  (key == "RES" ? stop.ResidTol : stop.VarChangeTol) = x;
}

// Applies one word of $UNITSYSTEM to `u`; a word not known is ignored.
void ApplyUnitWord(UnitInfoRec& u, std::string_view w) {
  const bool si = u.Units == SI;
  if (w == "SI") {
    u.Units = SI;
  } else if (w.starts_with("ENG")) {
    u.Units = Eng;
  } else if (w == "MASS") {
    u.Specific = Mass;
  } else if (w.starts_with("MOL")) {
    u.Specific = Molar;
  } else if (w.starts_with("DEG")) {
    u.Trig = Degrees;
    u.RDConv = kDegreesRDConv;
  } else if (w.starts_with("RAD")) {
    u.Trig = Radians;
    u.RDConv = 1.0L;
  } else if (w == "KPA" || w == "PSIA" || w == "PSI") {
    u.PUnits = kP;
  } else if (w == "BAR" || w == "ATM") {
    u.PUnits = baratm;
  } else if (w == "PA" && si) {
    u.PUnits = Pa;
  } else if (w == "MPA" && si) {
    u.PUnits = MPa;
  } else if (w == "C" || w == "F") {
    u.TUnits = CF;
  } else if (w == "K" || w == "R") {
    u.TUnits = KR;
  } else if (w == "J" && si) {
    u.EUnits = Joule;
  } else if (w == "KJ" && si) {
    u.EUnits = kJoule;
  }
}

bool SameUnitChoices(const UnitInfoRec& a, const UnitInfoRec& b) {
  return a.Units == b.Units && a.Specific == b.Specific &&
         a.TUnits == b.TUnits && a.PUnits == b.PUnits && a.Trig == b.Trig &&
         a.EUnits == b.EUnits;
}

}  // namespace

void StopCriteriaDirective(std::string_view upper) {
  std::string argument(TrimSpaces(DirectiveArgument(upper)));
  ReplaceAllAnsi(",", " ", argument);
  ReplaceAllAnsi("= ", "=", argument);
  ReplaceAllAnsi(" =", "=", argument);
  for (const std::string& item : BlankItems(argument)) {
    for (const StopCriterion& c : kStopCriteria) {
      if (!item.starts_with(c.key)) continue;
      const std::size_t eq = item.find('=');
      if (eq == std::string::npos) {
        ShowDirectiveSyntaxMessage("$StopCriteria", 0);
        continue;
      }
      StoreCriterion(c.key, TrimSpaces(std::string_view(item).substr(eq + 1)));
    }
  }
}

void UnitSystemDirective(std::string_view upper) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  BlockRec* block = BlockBeingCompiled();
  if (!block) return;
  if (block != g.MainBlock && !block->isSubProgram) {
    SetError(kErrUnitSystemInModule);
    return;
  }
  // Property results remembered in the old units must not be reused.
  RunDocumentHooks(DocumentHook::PropertyCachesStale);
  // The words change the program's settings as they stand.
  UnitInfoRec units = g.UnitInfo;
  std::string argument(TrimSpaces(DirectiveArgument(upper)));
  ReplaceAllAnsi(",", " ", argument);
  for (const std::string& word : BlankItems(argument))
    ApplyUnitWord(units, word);
  // Statements above compiled in the old units; with none above, the
  // pass goes on as if the units had been chosen before it.
  if (!SameUnitChoices(g.UnitInfo, units) && comp.CompilePass == 1 &&
      comp.MainPass.statements_done > 0)
    g.NeedSecondPass = true;
  // Only a directive of the main program changes the program's units.
  if (FuncProcRec* routine = RoutineBeingCompiled()) {
    routine->UnitInfo = units;
    routine->HasUnitInfo = true;
    return;
  }
  block->UnitInfo = units;
  block->HasUnitInfo = true;
  if (block == g.MainBlock) g.UnitInfo = units;
}

void KeyboardDirective(std::string_view upper) {
  Globals& g = G();
  const std::string_view code =
      TrimLeft(upper.substr(std::min(upper.size(), kKeyboardLength)))
          .substr(0, 2);
  char decimal = '\0';
  if (code == "US") decimal = '.';
  if (code == "EU") decimal = ',';
  if (decimal == '\0' || g.DecimalSeparator == decimal) return;
  SetSeparatorCharacterSets(decimal);
  g.NeedSecondPass = true;
}

}  // namespace kyv
