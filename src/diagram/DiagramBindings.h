// DiagramBindings.h - how the Diagram window's items follow main-block
// variables in run mode: the value a binding gives, bound places and
// colours, and the test that hides each kind of item.
#pragma once

#include <cstdint>
#include <optional>

#include "diagram/DiagramRecs.h"
#include "platform/Real.h"

namespace kyv {

// Run mode is the tool bar hidden; bindings act only then.
bool InRunMode(const DiagramWindowRec& w);

// The value of main-block variable `var_no` while the binding is in
// force: the number names a variable and it holds a value (no value is
// left as the blank-input marker, which keeps the stored values).
std::optional<Real> BoundValue(std::int32_t var_no);

// The bound value rounded (halves to even), else `stored`.
std::int32_t BoundInt(std::int32_t var_no, std::int32_t stored);

// Whether an item is hidden. In development mode nothing is; in run mode
// each kind has its own test, and a group's binding or flag decides for
// its members.
bool ObjectHidden(const DiagramObjectRec& o, bool run_mode);
bool TextItemHidden(const DiagramTextRec& t, bool run_mode);
bool ButtonHidden(const TPlotButton& b, bool run_mode);
// A check box or radio group bound to its own hide variable keeps the
// outcome in its Hidden flag.
bool CheckBoxHidden(TmyCheckBox& c, bool run_mode);
bool RadioGroupHidden(TmyRadioGroup& g, bool run_mode);

}  // namespace kyv
