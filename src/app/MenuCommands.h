// MenuCommands.h - the cores of the Options and Tables menu commands that
// need no window: Unit System, Stop Criteria and Preferences around their
// dialog, storing and retrieving a Parametric table, and opening lookup
// files. The desktop program runs the dialogs and applies the outcome.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "tables/data/ParametricTableFile.h"

namespace kyv {

enum class SettingsCommand { UnitSystem, StopCriteria, Preferences };

// What the command remembers before its dialog shows.
struct SettingsHold {
  bool Solved = false;  // a solution was current
  UnitInfoRec Units;    // the unit system the solution was found in
};

// Before the dialog: the solved state; every variable's value is kept in
// HoldValue.
SettingsHold BeginSettingsCommand();

// After the dialog. On OK the compiled equations go and the equations are
// checked anew without solving, the command's statement is recorded (Unit
// System: the UNITS line, Stop Criteria: the StopCrit line) and the
// document is marked changed. Whatever the result, every variable gets its
// value back; Unit System also restores the solved state. The caller
// closes the Formatted Equations window and hides the solution first.
// True when OK changed the unit system: values found in the old units are
// no solution in the new ones, so none is current and the caller hides
// the result windows.
bool EndSettingsCommand(SettingsCommand command, const SettingsHold& hold,
                        bool ok);

// Store Parametric Table after the file name is chosen (cut to 255
// characters): the file's folder joins the search folders. False after
// the failure was shown.
[[nodiscard]] bool StoreParametricTable(const std::string& file_name);

// Retrieve Parametric Table after the file name is chosen: the folder
// joins the search folders, then RetrieveTable.
[[nodiscard]] bool RetrieveParametricTable(const std::string& file_name,
                                           ParBoxRec* box);

// How opening a set of lookup files ended.
struct OpenLookupOutcome {
  std::int32_t Loaded = 0;  // files read, in order, before any failure
  bool Failed = false;      // a file failed, or an error is pending
};

// Reads `files` in order into new Lookup tables, recording "OpenLookup "
// and the name of each file read; stops at the first that fails. A
// failure is shown once: error 749 and the other numbered errors by their
// message, a file that cannot be read through ShowIOError (by the
// reader). After success the document is
// changed and the compiled equations go, so that the next calculation
// sees the new tables.
OpenLookupOutcome OpenLookupFiles(const std::vector<std::string>& files);

}  // namespace kyv
