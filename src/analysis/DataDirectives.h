// DataDirectives.h - the work of the directives that move data between the
// equations and files, the clipboard and Lookup tables, which the compiler
// parses: $OPENLOOKUP and $IMPORT act while compiling; $EXPORT,
// $COPYTOLOOKUP, $SAVETABLE and $SAVELOOKUP are queued by the compiler and
// worked off after each calculation. All reach the compile through its
// hooks.
#pragma once

#include <cstdint>
#include <string_view>

namespace kyv {

// $OPENLOOKUP with its text after the "$" as written.
void OpenLookupDirective(std::string_view written);

// $IMPORT (or with `text_form` $IMPORTTEXT) with its argument as written.
void ImportDirectiveNow(std::string_view argument, bool text_form);

// Works off the $EXPORT requests for table run `run_no` (0 outside table
// runs). Errors stay set for the caller.
void RunExportRequests(std::int32_t run_no);

// A macro's EXPORT: one request of the main program worked off at once.
// Errors stay set for the caller.
void ExportFromMainNow(std::string_view argument);

// Works off the $COPYTOLOOKUP requests; the first error ends the list.
void RunCopyToLookupRequests();

// Works off the $SAVETABLE and $SAVELOOKUP requests for table run
// `run_no`; errors of an entry become warnings.
void RunSaveTableRequests(std::int32_t run_no);

// Plugs the data directives into the compile hooks.
void RegisterDataDirectiveHooks();

}  // namespace kyv
