// CliReport.cpp - the console report of a kyv-cli run.
#include "cli/CliReport.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliServices.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/WindowLinksArea.h"
#include "core/report/ErrorReporter.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "results/DebugInformation.h"

namespace kyv {

// Prints what a run has to say, from its message boxes to its warnings, as console text.
// PrintMessages walks the collected boxes: the one whose text equals the last error report is
// printed with that report's number, the others go through PrintMessage, which adds the
// information the box offered. That information is worked out at printing time by analysing the
// block or the constrained solution, so the model must still be as the run left it. Text from the
// document passes through ForConsole before it reaches the stream.
inline constexpr DecForm kResidualForm{DecStyle::FloatDecimal, 4};

// A byte that would act on a terminal (see ForConsole). The unmappable
// byte is not one: it is written as U+FFFD.
static bool IsControlByte(unsigned char c) {
  // A line feed counts as a control byte too, so a text of several lines must be split before it
  // is escaped, as MessageLines does.
  return (c < 0x20 && c != '\t') || c == 0x7F || c == 0x8D || c == 0x8F ||
         c == 0x90 || c == 0x9D;
}

// A message for the console: each of its lines (a table's summary lists
// its runs below it) on a line of its own, indented.
static std::string MessageLines(std::string_view text) {
  std::string out;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find('\n', from);
    if (from > 0) out += "\n  ";
    // Splitting first keeps the line breaks real: "a\nb" becomes "a", a new line, two spaces and
    // "b". At the last line end is npos, and substr stops at the end of the text.
    out += ForConsole(text.substr(from, end - from));
    if (end == std::string_view::npos) return out;
    from = end + 1;
  }
}

// The box of the report as the desktop shows it, with its number.
static void PrintReport(const ErrorReportRec& report, std::ostream& err) {
  // This number marks a free text, which is shown as a warning without its number and is not
  // counted as an error by PrintMessages either.
  if (report.Number == kErrFreeText900) {
    err << "Warning: ";
  } else {
    err << "Error " << report.Number << ": ";
  }
  err << MessageLines(ErrorReportText(report)) << '\n';
}

// "line N: " and the source line of an equation; its stored text when the
// source is unknown.
static std::string EquationLine(const EquationRec& e) {
  std::string text = StatementSourceLine(e.SelBeg, e.SelEnd);
  if (text.empty()) {
    text = e.PEqn;
    // The stored text can carry a leading "~" that is not shown; a text of that one character is
    // left as it is.
    if (text.size() > 1 && text.front() == '~') text.erase(0, 1);
  }
  if (e.LineNo <= 0) return text;
  return "line " + std::to_string(e.LineNo) + ": " + text;
}

// "one equation", "2 equations".
static std::string Counted(std::int32_t n, std::string_view noun) {
  if (n == 1) return "one " + std::string(noun);
  return std::to_string(n) + " " + std::string(noun) + "s";
}

static std::string ResidualText(const ResidualItem& item) {
  if (item.residual == kNoValue) return "(not evaluated)";
  return "(residual " + FormatNumber(kResidualForm, item.residual) +
         ", relative " + FormatNumber(kResidualForm, item.relative) + ")";
}

// " in <block>" for an item of a subprogram.
static std::string InBlock(const BlockRec* block) {
  // No block and the main block both give an empty text, so an item of the main program carries no
  // suffix.
  if (!block || block == DocumentState().MainBlock) return {};
  return " in " + block->Name;
}

static void PrintEquations(const std::vector<ResidualItem>& items,
                           std::ostream& err) {
  for (const ResidualItem& item : items)
    err << "    " << ForConsole(EquationLine(*item.equation)) << ' '
        << ResidualText(item) << ForConsole(InBlock(item.block)) << '\n';
}

static void PrintVariables(const std::vector<DebugVariableItem>& items,
                           bool with_block, std::ostream& err) {
  for (const DebugVariableItem& item : items) {
    err << "    " << ForConsole(item.name) << " (";
    if (with_block) err << "block " << item.block << ", ";
    err << "line " << item.line << ")\n";
  }
}

// What the Debug window shows of a block whose equations and variables
// do not balance.
static void PrintDebugInformation(BlockRec& block, std::ostream& err) {
  // The sign of missing chooses the branch: positive for too few equations, negative for too many,
  // 0 for a balanced block, which prints just the variables that appear once, if there are some.
  const DebugModeInfo info = AnalyseDebugMode(block);
  if (info.missing > 0) {
    err << "  Missing " << Counted(info.missing, "equation")
        << (info.missing == 1 ? " that likely involves"
                              : " that likely involve")
        << " one or more of these variables:\n";
    PrintVariables(info.listed, /*with_block=*/true, err);
    if (info.listed.empty()) err << "    (no more information)\n";
  } else if (info.missing < 0) {
    // For -1 Counted gives "one equation", printed as "One equation too many"; for -2 it gives "2
    // equations", where the upper-casing leaves the digit alone.
    const std::string excess = Counted(-info.missing, "equation");
    err << "  " << static_cast<char>(UpperAscii(excess.front()))
        << excess.substr(1) << " too many";
    if (info.redundant.empty()) {
      err << ".\n";
    } else {
      err << "; the redundant " << (info.missing == -1 ? "one is" : "ones are")
          << " among these equations:\n";
    }
    for (const EquationRec* e : info.redundant)
      err << "    " << ForConsole(EquationLine(*e)) << '\n';
  }
  if (info.once_only.empty()) return;
  err << "  Variables that appear only once:\n";
  PrintVariables(info.once_only, /*with_block=*/false, err);
}

// Where a constrained variable stands: on its limit, or beyond it.
static const char* LimitPlace(const ConstrainedVariableItem& v) {
  // at_lower chooses the limit, then the strict comparison tells beyond from on it: with a lower
  // limit of 0, a value of -0.001 reads "below lower" and 0 reads "lower".
  if (v.at_lower) return v.value < v.lower ? "below lower" : "lower";
  return v.value > v.upper ? "above upper" : "upper";
}

// What the Debug window shows of a constrained solution.
static void PrintConstrained(std::ostream& err) {
  const ConstrainedInfo info = AnalyseConstrained();
  if (!info.variables.empty()) err << "  Variables at a limit:\n";
  for (const ConstrainedVariableItem& v : info.variables) {
    err << "    " << ForConsole(v.name) << '='
        << ForConsole(FormatValue(v.form, v.value)) << " (" << LimitPlace(v)
        << " limit "
        << ForConsole(FormatValue(v.form, v.at_lower ? v.lower : v.upper))
        << ')' << ForConsole(InBlock(v.block)) << '\n';
  }
  if (info.equations.empty()) return;
  err << "  Equations not solved to the residual tolerance:\n";
  PrintEquations(info.equations, err);
}

// The debug and residual listings need the block of the message and print nothing when it is null;
// the constrained listing takes no block.
static void PrintOffered(const CliMessage& m, std::ostream& err) {
  switch (m.offer) {
    case CliOffer::None:
      return;
    case CliOffer::Debug:
      if (m.block) PrintDebugInformation(*m.block, err);
      return;
    case CliOffer::Constrained:
      PrintConstrained(err);
      return;
    case CliOffer::Residuals:
      if (!m.block) return;
      err << "  Equations of block " << m.block_no << " and their residuals:\n";
      PrintEquations(BlockResiduals(*m.block, m.block_no), err);
      return;
  }
}

static void PrintMessage(const CliMessage& m, std::ostream& err) {
  if (m.type == DialogType::Error && m.number > 0) {
    err << "Error " << m.number << ": ";
  } else {
    err << DialogPrefix(m.type);
  }
  err << MessageLines(MessageStatement(m)) << '\n';
  PrintOffered(m, err);
}

}  // namespace kyv

std::string kyv::ForConsole(std::string_view cp1252) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(cp1252.size());
  // Escaping works on the single-byte text, before the conversion: in UTF-8 a byte such as 0x9D
  // can be part of an ordinary character and would be escaped by mistake. The byte 0x1B has the
  // halves 1 and 11 and becomes "\x1B".
  for (const char ch : cp1252) {
    const auto c = static_cast<unsigned char>(ch);
    if (!IsControlByte(c)) {
      escaped += ch;
      continue;
    }
    escaped += "\\x";
    escaped += kHex[c >> 4];
    escaped += kHex[c & 0xF];
  }
  return Cp1252ToUtf8(escaped);
}

std::string kyv::MessageStatement(const CliMessage& m) {
  // A box without a Yes button asks nothing, so its text is returned unchanged.
  if (!(m.buttons & kButtonYes)) return m.text;
  std::string text = WithoutQuestion(m.text);
  if (m.offer == CliOffer::Residuals) {
    // The text is cut at the last " The " if " Window" follows it: "Not solved. The Residuals
    // Window may help." becomes "Not solved." Without such a sentence the text stays whole.
    const std::size_t the = text.rfind(" The ");
    if (the != std::string::npos &&
        text.find(" Window", the) != std::string::npos)
      text.resize(the);
  }
  return std::string(TrimTrailingSpaces(text));
}

bool kyv::PrintMessages(const CliServices& services, std::ostream& err,
                        std::size_t first) {
  const ErrorReportRec& report = WindowLinks().LastErrorReport;
  const std::string report_text = ErrorReportText(report);
  bool report_printed = false;
  bool error_shown = false;
  const std::vector<CliMessage>& messages = services.messages();
  for (std::size_t i = first; i < messages.size(); ++i) {
    const CliMessage& m = messages[i];
    // Counted before the report is matched, so a box printed as the report counts as well.
    if (m.type == DialogType::Error && m.error_pending) error_shown = true;
    // The report takes the place of the first box with its text; a later box with the same text is
    // printed as an ordinary message.
    if (!report_printed && report.Number != 0 && m.text == report_text) {
      PrintReport(report, err);
      report_printed = true;
      continue;
    }
    PrintMessage(m, err);
  }
  // In the web-interface mode the box went to the solution file.
  if (!report_printed && report.Number != 0 && first == 0) {
    PrintReport(report, err);
    if (report.Number != kErrFreeText900) error_shown = true;
  }
  return error_shown;
}

// Prints the whole list at every call and does not clear it, so a second call would repeat the
// warnings.
void kyv::PrintWarnings(std::ostream& err) {
  for (const std::string& w : CalculationState().WarningList)
    err << "Warning: " << ForConsole(w) << '\n';
}
