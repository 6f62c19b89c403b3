// MacroAutomationStatements.h - WORD., EXCEL. and MATLAB.: outside
// programs driven through the platform's automation host. The word
// processor and the spreadsheet share one slot, which every run starts
// without; the numerical program keeps its own across runs.
#pragma once

#include <string>

#include "macros/MacroShared.h"
#include "platform/AutomationHost.h"

namespace kyv {

// The connected applications; 0 for none.
struct AutomationSlots {
  AutomationObject AutomationSlot = 0;  // WORD. and EXCEL.
  AutomationObject MatlabSlot = 0;      // MATLAB.
};
AutomationSlots& MacroAutomationSlots();

// The word processor's or spreadsheet's connection given up (a run's
// start).
void ReleaseAutomationSlot();

void MacroWord(std::string& statement, MacroStatementContext& context);
void MacroExcel(std::string& statement, MacroStatementContext& context);
void MacroMatlab(std::string& statement, MacroStatementContext& context);

}  // namespace kyv
