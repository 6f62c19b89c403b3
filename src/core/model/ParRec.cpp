// ParRec.cpp - creation of routine parameters and the take-over of kept
// parameter settings.
#include "core/model/ParRec.h"

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"

namespace kyv {

// Sets up parameter records and finds them again by upper-case name. NewParRec fills in defaults,
// lets the string-name test pick the display style, then lays a matching entry of the shared
// KeptParSettings over them, which uses that entry up. FindFuncPar walks a routine's linked chain
// without changing it.
bool IsStringName(std::string_view name) {
  if (name.empty()) return false;
  if (name.back() == '$') return true;
  const std::size_t bracket = name.find('[', 1);
  return bracket != std::string_view::npos && name[bracket - 1] == '$';
}

// The names must agree first. Then an equal slot number is enough; failing that, the routine in
// slot func_no must bear the name held in the setting's UCName.
static bool IsKeptSettingFor(const ParRec& kept, const ParRec& par,
                             std::int32_t func_no) {
  if (UpperAscii(kept.Name) != par.UCName) return false;
  if (kept.inFuncNo == func_no) return true;
  const Globals& g = G();
  if (func_no < 1 || func_no >= static_cast<int>(g.FuncProcTable.size()))
    return false;
  const FuncProcRec* routine = g.FuncProcTable[func_no].get();
  // A setting read from a document names the routine as it was written.
  return routine && UpperAscii(kept.UCName) == routine->UCName;
}

static void TakeKeptSetting(ParRec& par, std::int32_t func_no) {
  auto& kept = G().KeptParSettings;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    const ParRec& saved = **it;
    if (!IsKeptSettingFor(saved, par, func_no)) continue;
    par.Units = saved.Units;
    par.AltUnits = saved.AltUnits;
    par.DisplayF = saved.DisplayF;
    par.Show = saved.Show;
    par.SetUnits = !saved.Units.empty() || saved.SetUnits;
    // Erasing invalidates the iterator, so the fields are copied first and the loop ends here.
    kept.erase(it);
    return;
  }
}

void NewParRec(ParRec& par, std::int32_t func_no, std::int32_t par_var_no,
               std::string_view name) {
  // Clears next too, so link the record into a chain only afterwards; name must not view par's own
  // text.
  par = ParRec{};
  par.Name = CutText(name, kNameCapacity);
  par.ParVarNo = par_var_no;
  par.UCName = UpperAscii(par.Name);
  par.inFuncNo = func_no;
  par.DisplayF = DecForm{DecStyle::Auto, 4};
  if (IsStringName(par.Name)) {
    par.IsStringVar = true;
    par.DisplayF.Style = DecStyle::StrVar;
  }
  // Runs last: it matches on UCName, and the kept format replaces the defaults above, StrVar
  // included.
  TakeKeptSetting(par, func_no);
}

std::int32_t FindFuncPar(std::string_view name, std::int32_t func_no,
                         std::int32_t& in_use, Real& value) {
  in_use = 0;
  value = 0.0L;
  const Globals& g = G();
  if (func_no < 1 ||
      func_no >= static_cast<std::int32_t>(g.FuncProcTable.size()))
    return -1;
  const FuncProcRec* routine = g.FuncProcTable[func_no].get();
  if (!routine) return -1;
  // Cut as NewParRec cuts it, so an overlong name still matches.
  const std::string key = UpperAscii(CutText(name, kNameCapacity));
  for (const ParRec* p = routine->FirstParHndl; p; p = p->next) {
    if (p->UCName != key) continue;
    in_use = p->InUse;
    value = p->Value;
    if (in_use >= 0 && key.find('[') != std::string::npos)
      SetErrorNumber(kErrSubscriptNotSet);
    return p->ParVarNo;
  }
  return -1;
}

}  // namespace kyv
