// ErrorReporter.h - turns the pending error number into what the user sees:
// the message with its table-run and Diagram prefixes, the offending
// statement selected and named in the box, shown through the reporter of
// the run (the macro log while a macro runs); what each run policy changes
// is in RunPolicies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/ErrorState.h"

namespace kyv {

struct ErrorReportRec;

// Reports `error_no` (the caller passes ErrorNumber()) and clears it, except
// for a 900 warning while warnings are off and any report while a macro
// runs. `sel_start`/`sel_end` are the statement's 0-based range in the
// Equations text (end exclusive); `line_no` > 0 selects it, -4 brings the
// Table window forward, 0 and -1 neither. Error 58 is cleared silently.
// A `detail` follows the message on lines of its own.
void ReportError(std::int32_t& error_no, std::int32_t sel_start,
                 std::int32_t sel_end, std::int32_t line_no,
                 std::string_view detail = {});

// The line of the Equations text where the range `sel_start`..`sel_end`
// begins, with " ..." when it runs on (continued lines, or a comment left
// open to the end of the text); empty when the range lies outside.
std::string StatementSourceLine(std::int32_t sel_start, std::int32_t sel_end);

// The text a box shows for `report`, the desktop's and kyv-cli's alike:
// the message, then on a line of its own "line N: " and the source line
// of the statement, when the report names one.
std::string ErrorReportText(const ErrorReportRec& report);

}  // namespace kyv
