// VarInfoPrint.cpp - the Variable Information dialog's Print: the listed
// rows as a plain table, one print line per row, on the print job.
#include "varinfo/VarInfoModel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "core/text/NumberText.h"

namespace kyv {

// Prints the dialog's listed rows as a table with fixed column positions. The rows are first
// turned into finished strings, then the longest name and unit set the widths, and only then do
// the titles, a rule and one line per row go out. Print opens a job around this, while PrintTable
// continues from the current line of a job that is already open. The variable records are only
// read.
static constexpr char kUntitledTitle[] = "(Untitled)";
static constexpr char kCommentTitle[] = "Comment";
static constexpr int kMinNameChars = 9;
static constexpr int kColumnGap = 3;     // [characters]
static constexpr int kBoundColumn = 15;  // Guess, Lower, Upper [characters]
// Applies to untied lower and upper bounds; guesses are formatted with the variable's own
// DisplayF.
static constexpr DecForm kBoundForm{DecStyle::FloatDecimal, 4};

// One printed row.
struct VarInfoPrintRow {
  // A field left empty prints as a blank cell: routine rows fill only Name and Units, and string
  // variables have no bounds.
  std::string Name, Guess, Lower, Upper, Units, Comment;
  bool Italic = false;  // the bounds of a variable found directly
};

// A tied guess or bound shows the tie variable's name.
static std::string TieName(const BlockRec& block, std::int32_t tied) {
  const VariableRec* w = VariableAt(block, tied);
  return w ? w->Name : std::string();
}

// A positive tie number wins over the stored bound, which is formatted only when `tied` is 0 or
// less.
static std::string BoundOf(const BlockRec& block, std::int32_t tied,
                           Real bound) {
  return tied > 0 ? TieName(block, tied) : FormatNumber(kBoundForm, bound);
}

// The member pointer lets one loop measure either Name or Units. With no rows it returns 0, so the
// callers add their own gap or minimum.
static int LongestOf(const std::vector<VarInfoPrintRow>& rows,
                     std::string VarInfoPrintRow::*field) {
  std::size_t n = 0;
  for (const VarInfoPrintRow& r : rows) n = std::max(n, (r.*field).size());
  return static_cast<int>(n);
}

// The rows of the table as the dialog lists them.
static std::vector<VarInfoPrintRow> TableRows(const VarInfoModel& m) {
  const bool main = !m.RoutineMode() && m.IsMainProgram();
  std::vector<VarInfoPrintRow> rows;
  for (std::int32_t row = 0; row < m.Entries(); ++row) {
    VarInfoPrintRow r;
    r.Name = m.Cell(row, kVarInfoName, /*focused=*/false).Text;
    if (m.RoutineMode()) {
      if (const ParRec* p = m.RowParameter(row)) r.Units = p->Units;
      rows.push_back(std::move(r));
      continue;
    }
    const VariableRec* v = m.RowVariable(row);
    if (v == nullptr) continue;
    const BlockRec& block = *m.Block();
    r.Units = v->Units;
    if (main) r.Comment = m.Cell(row, kVarInfoComment, false).Text;
    if (v->isStringVar) {
      r.Guess = FormatValue(v->DisplayF, v->Value);
      rows.push_back(std::move(r));
      continue;
    }
    // In the main program a negative InUse puts the value in the Guess column, even ahead of a
    // tie: with InUse -1 and GuessVarNo 7 the value is printed, not the name of variable 7.
    const bool found_directly = main && v->InUse < 0;
    r.Guess = found_directly     ? FormatValue(v->DisplayF, v->Value)
              : v->GuessVarNo > 0 ? TieName(block, v->GuessVarNo)
                                  : FormatValue(v->DisplayF, v->Guess);
    r.Lower = BoundOf(block, v->LowerVarNo, v->Lower);
    r.Upper = BoundOf(block, v->UpperVarNo, v->Upper);
    r.Italic = found_directly;
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace kyv

void kyv::VarInfoModel::Print() const {
  const std::string& file = G().DocumentFileName;
  (void)RunPrintJob(file.empty() ? std::string(kUntitledTitle) : file,
                    /*copies=*/1, [this] { PrintTable(); });
}

void kyv::VarInfoModel::PrintTable() const {
  PrintJobState& job = PrintJob();
  const bool main = !RoutineMode() && IsMainProgram();
  const std::vector<VarInfoPrintRow> rows = TableRows(*this);

  job.AdvancePrintLines(1);
  // The floor of 1 keeps the columns from collapsing onto one position if the job reports a zero
  // width.
  const int cw = std::max(1, job.CharWidth);
  // With cw 10, a longest name of 5 characters gives (9 + 3) * 10 = 120 px, and one of 12 gives
  // 150 px.
  const int name_px =
      (std::max(kMinNameChars, LongestOf(rows, &VarInfoPrintRow::Name)) +
       kColumnGap) *
      cw;
  const int units_px =
      (LongestOf(rows, &VarInfoPrintRow::Units) + kColumnGap) * cw;
  // Each column starts where the one before it ends: with a left margin of 100, name_px 120 and cw
  // 10, the starts are 220, 370, 520 and 670 for Guess, Lower, Upper and Units.
  const int x_guess = job.LeftMargin + name_px;
  const int x_lower = x_guess + kBoundColumn * cw;
  const int x_upper = x_lower + kBoundColumn * cw;
  const int x_units = x_upper + kBoundColumn * cw;
  const int x_comment = x_units + units_px;

  int y = job.PrintLine * job.LineHeight;
  job.PrintText(job.LeftMargin, y, GetMessageText(kMsgVariableTitle));
  job.PrintText(x_guess, y, GetMessageText(kMsgGuessTitle));
  job.PrintText(x_lower, y, GetMessageText(kMsgLowerTitle));
  job.PrintText(x_upper, y, GetMessageText(kMsgUpperTitle));
  job.PrintText(x_units, y, GetMessageText(kMsgUnitsTitle));
  if (main) job.PrintText(x_comment, y, kCommentTitle);
  // The rule lies on the last pixel row of the title line: y 200 with a line height of 40 puts it
  // at 239.
  const int rule_y = y + job.LineHeight - 1;
  job.PrintRule(job.LeftMargin, rule_y, job.PageWidth - job.RightMargin,
                rule_y);

  job.AdvancePrintLines(1);
  for (const VarInfoPrintRow& r : rows) {
    if (job.Aborted) return;
    // Worked out anew for each row, since AdvancePrintLines has moved the job's line since the
    // last one.
    y = job.PrintLine * job.LineHeight;
    job.PrintText(job.LeftMargin, y, r.Name);
    job.PrintText(x_guess, y, r.Guess);
    const int bound_font = r.Italic ? kPrintFontItalic : kPrintFontNormal;
    job.PrintText(x_lower, y, r.Lower, bound_font);
    job.PrintText(x_upper, y, r.Upper, bound_font);
    job.PrintText(x_units, y, r.Units);
    if (main) job.PrintText(x_comment, y, r.Comment);
    job.AdvancePrintLines(1);
  }
}
