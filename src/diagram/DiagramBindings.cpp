// DiagramBindings.cpp - run-mode bindings of the Diagram window's items.
#include "diagram/DiagramBindings.h"

#include <cmath>

#include "core/document/Bookkeeping.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "platform/CheckedInt.h"

namespace kyv {

// A button's or a group's hide value counts when it is off zero by more
// than this.
static constexpr Real kHideThreshold = 0.001L;
// A text item in a group is hidden by a group value above this.
static constexpr Real kGroupTextHideAbove = 0.99L;

bool InRunMode(const DiagramWindowRec& w) { return !w.ToolBar.Visible; }

std::optional<Real> BoundValue(std::int32_t var_no) {
  if (!MainVarHasValue(var_no)) return std::nullopt;
  return VariableAt(*G().MainBlock, var_no)->Value;
}

std::int32_t BoundInt(std::int32_t var_no, std::int32_t stored) {
  const std::optional<Real> v = BoundValue(var_no);
  if (!v) return stored;
  return RoundToInt32(*v).value_or(stored);
}

static bool RoundsTo(Real v, std::int32_t n) {
  const std::optional<std::int32_t> r = RoundToInt32(v);
  return r && *r == n;
}

// A group's verdict for buttons, check boxes and radio groups.
static bool GroupHidesControl(const DiagramObjectRec& group) {
  if (const auto v = BoundValue(group.HideVarNo))
    return std::fabs(*v) > kHideThreshold;
  return group.Hide;
}

bool ObjectHidden(const DiagramObjectRec& o, bool run_mode) {
  if (!run_mode) return false;
  const DiagramObjectRec& decides = o.InGroup ? *o.InGroup : o;
  if (const auto v = BoundValue(decides.HideVarNo)) return RoundsTo(*v, 1);
  return decides.Hide;
}

bool TextItemHidden(const DiagramTextRec& t, bool run_mode) {
  if (!run_mode) return false;
  if (t.inGroup) {
    if (const auto v = BoundValue(t.inGroup->HideVarNo))
      return *v > kGroupTextHideAbove;
    return t.inGroup->Hide;
  }
  if (const auto v = BoundValue(t.HideVarNo)) return *v != 0.0L;
  return t.Hidden;
}

bool ButtonHidden(const TPlotButton& b, bool run_mode) {
  if (!run_mode) return false;
  if (b.inGroup) return GroupHidesControl(*b.inGroup);
  if (const auto v = BoundValue(b.HideVarNo))
    return std::fabs(*v) > kHideThreshold;
  return b.Hidden;
}

// The own rule of a check box or radio group, kept in its Hidden flag.
static bool OwnRuleHides(DiagramControlRec& c) {
  if (const auto v = BoundValue(c.HideVarNo)) c.Hidden = !RoundsTo(*v, 0);
  return c.Hidden;
}

bool CheckBoxHidden(TmyCheckBox& c, bool run_mode) {
  if (!run_mode) return false;
  if (c.inGroup) return c.Hidden || GroupHidesControl(*c.inGroup);
  return OwnRuleHides(c);
}

bool RadioGroupHidden(TmyRadioGroup& g, bool run_mode) {
  if (!run_mode) return false;
  const bool own = OwnRuleHides(g);
  return own || (g.inGroup && GroupHidesControl(*g.inGroup));
}

}  // namespace kyv
