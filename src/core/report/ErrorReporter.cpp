// ErrorReporter.cpp - the one way a pending error reaches the user, by the
// rules and through the reporter of the run policies in force.
#include "core/report/ErrorReporter.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"

namespace kyv {

namespace {

// Takes a pending error number through filtering, wording, recording and display. ReportError
// stores the outcome in LastErrorReport, queues editor actions in EditorEffects and shows the text
// through the reporter in force. The number is both input and result: 0 on return means it was
// dealt with, anything else is still pending. ErrorReportText and StatementSourceLine add the
// source line when the rules ask for the place to be named.
constexpr std::int32_t kBringTableForward = -4;

// A kind with tables has a window to bring forward.
bool TableWindowExists() {
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind)
    if (HasTables(kind)) return true;
  return false;
}

void Effect(EditorEffectKind kind, std::int32_t start = 0,
            std::int32_t stop = 0, std::int32_t value = 0) {
  G().EditorEffects.push_back({kind, start, stop, value});
}

}  // namespace

void ReportError(std::int32_t& error_no, std::int32_t sel_start,
                 std::int32_t sel_end, std::int32_t line_no,
                 std::string_view detail) {
  Globals& g = G();
  // The sign goes first, since the comparisons below expect positive numbers.
  error_no = std::abs(error_no);
  bool warning = false;
  if (error_no == kErrFreeText900) {
    if (!WarningsAsked()) return;
    warning = true;
    if (const EquationRec* eqn = g.WarningEqn;
        eqn && g.EquationStore.Owns(eqn)) {
      sel_start = eqn->SelBeg;
      sel_end = eqn->SelEnd;
      line_no = eqn->LineNo;
    } else {
      line_no = 0;
    }
  }
  if (error_no == kErrUserStop) {
    error_no = 0;
    return;
  }
  std::string text = error_no == kErrFreeText || error_no == kErrFreeText900
                         ? g.ErrorText
                         : GetMessageText(error_no);
  const ReportRules rules = ReportRulesInForce();
  text = rules.prefix + text;
  if (!detail.empty()) {
    text += '\n';
    text += detail;
  }
  // Done after the prefix and the detail are added, so both stand between the lead-in and the
  // equation's text.
  if (rules.diagram_input && error_no != kErrFreeText && g.CurrentEqn &&
      g.EquationStore.Owns(g.CurrentEqn))
    text = "Diagram input error: " + text + " " + g.CurrentEqn->PEqn;
  ErrorReportRec& report = g.LastErrorReport;
  // Stored without a position first, so the early returns below still leave a complete report that
  // names no line.
  report = ErrorReportRec{error_no, text, 0, -1, -1};
  Reporter& reporter = ReporterInForce();
  if (error_no == kErrNotEnoughMemory) {
    if (reporter.Report(text, /*information=*/false, /*sound=*/true))
      error_no = 0;
    return;
  }
  // This also drops a request to bring the table forward, as that travels in line_no.
  if (!rules.keeps_line) line_no = 0;
  if (line_no > 0 && rules.selects) {
    report.LineNo = line_no;
    report.SelStart = sel_start;
    report.SelEnd = sel_end;
    if (sel_start >= 0)
      Effect(EditorEffectKind::Select, sel_start, sel_end, line_no);
  }
  // Tested after the selection, so the report and the queued Select remain although no message is
  // shown.
  if (rules.drops_too_many_variables && error_no == kErrTooManyVariables) {
    error_no = 0;
    return;
  }
  const bool information = warning || error_no == kErrConstrained;
  const std::string shown = rules.names_place ? ErrorReportText(report) : text;
  // A false result keeps the error pending and skips the window effects.
  if (!reporter.Report(shown, information, error_no != kErrFreeText900))
    return;
  if (rules.brings_windows) {
    if (line_no > 0 && !rules.diagram_input) {
      Effect(EditorEffectKind::ShowEquations);
    } else if (line_no == kBringTableForward && TableWindowExists()) {
      Effect(EditorEffectKind::ShowTable);
    }
    // It stays above the window just focused.
    Effect(EditorEffectKind::RaiseDebug);
  }
  error_no = 0;
}

std::string StatementSourceLine(std::int32_t sel_start, std::int32_t sel_end) {
  const std::string& text = WindowLinks().EquationsText.Text;
  const auto size = static_cast<std::int32_t>(text.size());
  if (sel_start < 0 || sel_start >= size) return {};
  const auto start = static_cast<std::size_t>(sel_start);
  // Searching from start - 1 keeps a line break at start itself from counting as the line's
  // beginning. At 0 the subtraction would wrap and search the whole text.
  const std::size_t line_start =
      start == 0 ? std::string::npos : text.rfind('\n', start - 1);
  const std::size_t from = line_start == std::string::npos ? 0 : line_start + 1;
  std::size_t to = text.find('\n', start);
  if (to == std::string::npos) to = text.size();
  std::string line = text.substr(from, to - from);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  const std::size_t end =
      static_cast<std::size_t>(std::min(std::max(sel_end, sel_start), size));
  // The range end is exclusive, so to + 1 covers no more than the line break. For "a=1\nb=2" and
  // start 0, an end of 4 gives "a=1" and 5 gives "a=1 ...".
  if (end > to + 1) line += " ...";
  return line;
}

std::string ErrorReportText(const ErrorReportRec& report) {
  if (report.LineNo <= 0) return report.Text;
  return report.Text + "\nline " + std::to_string(report.LineNo) + ": " +
         StatementSourceLine(report.SelStart, report.SelEnd);
}

}  // namespace kyv
