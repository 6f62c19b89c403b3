// PropertyBenchUnits.cpp - the program state of the property benchmarks.
#include "PropertyBenchUnits.h"

#include "core/catalog/PropertyUnits.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"

// Rebuilds the global state before choosing units, so a benchmark does not depend on what ran
// earlier; the units come last because the defaults could overwrite them.
void kyv::UsePropertyBenchUnits() {
  ResetGlobals();
  SetDefaultPreferences();
  BuildSubstanceTable();
  UnitInfoRec& u = G().UnitInfo;
  u.Units = SI;
  u.TUnits = KR;
  u.PUnits = kP;
  u.EUnits = kJoule;
  u.Specific = Mass;
  SetPropertyConversion(true);
}
