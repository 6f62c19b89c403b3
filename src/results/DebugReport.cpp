// DebugReport.cpp - the lines of the Debug window's four pages.
#include "results/DebugReport.h"

#include <algorithm>
#include <utility>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/NumberText.h"
#include "results/DebugInformation.h"
#include "solver/TokenWalk.h"
#include "units/check/UnitCheckAll.h"

namespace kyv {

namespace {

// Where the next text goes; tracks the page's size.
class PageWriter {
 public:
  // Holds a reference, so the page must outlive the writer; each page builder keeps both as locals
  // of one function.
  explicit PageWriter(DebugPage& page) : page_(page) {}

  void Write(std::int32_t column, DebugStyle style, std::string text) {
    const auto end = column + static_cast<std::int32_t>(text.size());
    page_.columns = std::max(page_.columns, end);
    page_.lines = std::max(page_.lines, line_ + 1);
    page_.texts.push_back({column, line_, style, std::move(text)});
  }
  // A line of its own: written, then the next line.
  void Line(DebugStyle style, std::string text) {
    Write(kLeft, style, std::move(text));
    Down();
  }
  // Stamps the click with the current row, so it has to be called after the row's text and before
  // Down; any line set by the caller is overwritten.
  void Click(DebugClick click) {
    click.line = line_;
    page_.clicks.push_back(std::move(click));
  }
  // Moves the cursor without touching the page's line count, so blank rows count only once
  // something is written below them.
  void Down(std::int32_t n = 1) { line_ += n; }
  std::int32_t line() const { return line_; }
  void set_line(std::int32_t line) { line_ = line; }

  static constexpr std::int32_t kLeft = 1;

 private:
  DebugPage& page_;
  std::int32_t line_ = 0;
};

}  // namespace

// Message 545 is written in two lines, split after this many characters.
inline constexpr std::size_t kOnceOnlySplit = 104;
// The under-specified list's block numbers stand this far right.
inline constexpr std::int32_t kBlockColumnOffset = 30;

static constexpr std::string_view kFlowLink = "Computational Flow Window";

// The trailing space lets callers append the block's name directly.
static std::string BlockKind(const BlockRec& block) {
  return block.isSubProgram ? "Subprogram " : "Module ";
}

// Compares addresses, so a copy of the main block would not count as the main program.
static bool IsMainBlock(const BlockRec& block) {
  return &block == G().MainBlock;
}

static std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  // Text made up only of blanks has to leave here, because the length computed below needs a real
  // first and last position.
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// Equations text from 0-based `sel_beg` up to `sel_end` (exclusive),
// trimmed.
static std::string EditorChars(std::int32_t sel_beg, std::int32_t sel_end) {
  const std::string& text = WindowLinks().EquationsText.Text;
  const auto size = static_cast<std::int32_t>(text.size());
  const std::int32_t from = std::clamp(sel_beg, 0, size);
  // Using `from` as the lower bound keeps the length from going negative: with 10 characters of
  // text, a range of 8 to 5 becomes 8 to 8 and yields an empty string.
  const std::int32_t to = std::clamp(sel_end, from, size);
  return Trimmed(std::string_view(text).substr(
      static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

// An expanded call leaves this byte in the stored text; the Equations
// window then holds what the user wrote.
inline constexpr char kExpandedCall = static_cast<char>(254);

static std::string DebugReportDisplayText(const EquationRec& e) {
  // An equation without stored text yields a single space, which TraceText trims to empty and
  // takes as the sign to read the Equations window instead.
  std::string text = e.PEqn.empty() ? std::string(" ") : e.PEqn;
  if (text.find(kExpandedCall) != std::string::npos)
    text = EditorChars(e.SelBeg, e.SelEnd);
  // A leading '~' is dropped for display, but the size test keeps a text that consists of nothing
  // else.
  if (text.size() > 1 && text.front() == '~') text.erase(0, 1);
  return text;
}

// The stored text, else what the Equations window holds of the equation.
static std::string TraceText(const EquationRec& e) {
  std::string text = Trimmed(DebugReportDisplayText(e));
  if (!text.empty()) return text;
  text = EditorChars(e.SelBeg, e.SelEnd);
  if (text.size() > 1 && text.front() == '~') text.erase(0, 1);
  return text;
}

// The 1-based Equations line that holds 0-based character `index`.
static std::int32_t LineOfChar(std::int32_t index) {
  const std::string& text = WindowLinks().EquationsText.Text;
  const auto end = static_cast<std::size_t>(
      std::clamp(index, 0, static_cast<std::int32_t>(text.size())));
  return 1 + static_cast<std::int32_t>(
                 std::count(text.begin(), text.begin() + end, '\n'));
}

static DebugClick JumpTo(std::int32_t line, std::string name = {}) {
  DebugClick click;
  click.kind = DebugClickKind::JumpToLine;
  // Lines are 1-based, so an unset line of 0 leads to the first line.
  click.target_line = std::max(line, 1);
  click.name = std::move(name);
  return click;
}

// The click keeps the pointers it is given. The block may be null, and a routine number of 0 means
// the equation is not in a function or procedure.
static DebugClick EquationMenu(EquationRec* e, const BlockRec* block,
                               std::int32_t routine) {
  DebugClick click;
  click.kind = DebugClickKind::EquationMenu;
  click.equation = e;
  click.block = block;
  click.routine = routine;
  return click;
}

// "The " + the link + `tail`.
static void WriteFlowLink(PageWriter& w, DebugPage& page,
                          std::string_view tail) {
  w.Write(PageWriter::kLeft, DebugStyle::Note, "The ");
  // "The " takes four cells, so the link starts at column 5; it is 25 characters long, which puts
  // the tail at column 30.
  const std::int32_t column = PageWriter::kLeft + 4;
  w.Write(column, DebugStyle::Hint, std::string(kFlowLink));
  // The link's position is stored apart from the page's clicks, so ClickAt does not find it. The
  // row must be taken before Down.
  page.flow_link = {true, w.line(), column,
                    static_cast<std::int32_t>(kFlowLink.size())};
  w.Write(column + static_cast<std::int32_t>(kFlowLink.size()),
          DebugStyle::Note, std::string(tail));
  w.Down();
}

static std::string MissingSentence(const BlockRec& block,
                                   std::int32_t missing) {
  // With equal counts there is no number to give, yet variables can still be listed because some
  // block lacks an equation. The caller sends negative counts to WriteOverHeader.
  if (missing == 0)
    return BlockKind(block) + block.Name +
           " is missing equations that may involve one or more of the "
           "variables listed below.";
  const std::string subject = IsMainBlock(block)
                                  ? std::string("Your problem definition ")
                                  : BlockKind(block) + block.Name;
  const std::string object =
      missing == 1 ? std::string("one equation that likely involves")
                   : std::to_string(missing) + " equations that likely involve";
  return subject + " is missing " + object +
         " one or more of the variables listed below.";
}

// Names the last block before the trouble: a bad_block of 3 reads "after block 2". A block other
// than the main program gets the plain sentence and no solve link; the main program gets a line
// only when solving can be offered.
static void WriteBadBlockSentence(PageWriter& w, DebugPage& page,
                                  const BlockRec& block, bool offers_solve) {
  std::string sentence = "The problem seems to occur after block " +
                         std::to_string(page.bad_block - 1);
  if (!IsMainBlock(block)) {
    w.Line(DebugStyle::Note,
           sentence + " in " + BlockKind(block) + block.Name + ".");
    return;
  }
  if (!offers_solve) return;
  sentence += ".  Click ";
  // The link text is kept in page.solve instead of the page's texts, and starts in the cell right
  // after "Click ". Row and length are read here because the Line call below moves the sentence
  // away and advances the row.
  page.solve = {
      true, w.line(),
      PageWriter::kLeft + static_cast<std::int32_t>(sentence.size()),
      "to solve through block " + std::to_string(page.bad_block - 1) + "."};
  w.Line(DebugStyle::Note, std::move(sentence));
}

static void WriteUnderHeader(PageWriter& w, DebugPage& page,
                             const BlockRec& block, std::int32_t missing,
                             bool offers_solve) {
  w.Line(DebugStyle::Note, MissingSentence(block, missing));
  // A bad_block of 0 means no block was singled out, so the sentence is left out; page.bad_block
  // must be set before this runs.
  if (page.bad_block > 0) WriteBadBlockSentence(w, page, block, offers_solve);
  w.Line(DebugStyle::Note, GetMessageText(kMsgClickVariableName));
  WriteFlowLink(w, page, " may also help to identify the problem.");
}

// Takes the excess as a positive number. The longer wording is used only when a list of redundant
// equations will follow.
static void WriteOverHeader(PageWriter& w, DebugPage& page, std::int32_t excess,
                            bool listed) {
  const std::string first = "Your problem definition contains " +
                            std::to_string(excess) + " too many equations.";
  if (!listed) {
    w.Line(DebugStyle::Note, first);
  } else {
    w.Line(DebugStyle::Note,
           first + "  The redundant equation(s) may appear in the list");
    w.Line(DebugStyle::Note,
           "below.  Click on the equation to show its location in the "
           "Equations Window.");
  }
  WriteFlowLink(w, page, " may help to identify the problem.");
}

static void ListUnderSpecified(PageWriter& w, const DebugModeInfo& info) {
  w.Down();
  w.Write(PageWriter::kLeft, DebugStyle::Heading,
          GetMessageText(kMsgVariableHeading));
  // Block numbers are shown only when equations are really missing in number; with equal counts
  // the names stand alone.
  const bool with_block = info.missing > 0;
  if (with_block)
    w.Write(PageWriter::kLeft + kBlockColumnOffset, DebugStyle::Heading,
            GetMessageText(kMsgBlockHeading));
  w.Down();
  for (const DebugVariableItem& v : info.listed) {
    w.Write(PageWriter::kLeft + 1, DebugStyle::Plain, v.name);
    if (with_block)
      w.Write(PageWriter::kLeft + kBlockColumnOffset + 1, DebugStyle::Plain,
              std::to_string(v.block));
    // Carries the variable's name as well as the line, while the clicks on redundant equations
    // carry the line alone.
    w.Click(JumpTo(v.line, v.name));
    w.Down();
  }
}

// Every over-defined equation; the list has no cap.
static void ListOverDefined(PageWriter& w, const DebugModeInfo& info) {
  w.Down(2);
  for (const EquationRec* e : info.redundant) {
    w.Write(PageWriter::kLeft, DebugStyle::Plain,
            Trimmed(DebugReportDisplayText(*e)));
    w.Click(JumpTo(e->LineNo));
    w.Down();
  }
}

static void ListOnceOnly(PageWriter& w, const DebugModeInfo& info) {
  if (info.once_only.empty()) return;
  const std::string note = GetMessageText(kMsgOnceOnlyVariables);
  w.Line(DebugStyle::Note, note.substr(0, kOnceOnlySplit));
  // A 150-character message gives lines of 104 and 46 characters. The test avoids an empty second
  // line, and substr would throw if the start lay past the end of a shorter message.
  if (note.size() > kOnceOnlySplit)
    w.Line(DebugStyle::Note, note.substr(kOnceOnlySplit));
  w.Line(DebugStyle::Heading, GetMessageText(kMsgVariableHeading));
  for (const DebugVariableItem& v : info.once_only) {
    w.Write(PageWriter::kLeft + 1, DebugStyle::Plain, v.name);
    w.Click(JumpTo(v.line, v.name));
    w.Down();
  }
}

static std::string Cut30(std::string s) {
  if (s.size() > 30) s.resize(30);
  return s;
}

// Each row is built from fixed column stops that the titles and values share, so a stop has to be
// changed in both places. An empty list writes nothing, not even the heading.
static void ListConstrainedVariables(PageWriter& w,
                                     const ConstrainedInfo& info) {
  if (info.variables.empty()) return;
  w.Down();
  w.Line(DebugStyle::Heading, GetMessageText(kMsgConstrainedVariables));
  w.Write(1, DebugStyle::Titles, GetMessageText(kMsgVariableTitle));
  w.Write(21, DebugStyle::Titles, GetMessageText(kMsgValueTitle));
  w.Write(36, DebugStyle::Titles, GetMessageText(kMsgLowerTitle));
  w.Write(51, DebugStyle::Titles, GetMessageText(kMsgUpperTitle));
  w.Write(66, DebugStyle::Titles, "Routine");
  w.Down();
  for (const ConstrainedVariableItem& v : info.variables) {
    w.Write(1, DebugStyle::Plain, v.name);
    w.Write(21, DebugStyle::Plain, Cut30(FormatValue(v.form, v.value)));
    w.Write(36, DebugStyle::Plain, Cut30(FormatValue(v.form, v.lower)));
    w.Write(51, DebugStyle::Plain, Cut30(FormatValue(v.form, v.upper)));
    // Without a block the Routine column stays empty, and the click below carries the same null
    // block.
    if (v.block) w.Write(66, DebugStyle::Plain, v.block->Name);
    DebugClick click;
    click.kind = DebugClickKind::VariableInfo;
    click.name = v.name;
    click.block = v.block;
    click.at_lower = v.at_lower;
    w.Click(std::move(click));
    w.Down();
  }
}

static void ListConstrainedEquations(PageWriter& w,
                                     const ConstrainedInfo& info) {
  if (info.equations.empty()) return;
  w.Line(DebugStyle::Heading, GetMessageText(kMsgConstrainedEquations));
  for (const ResidualItem& item : info.equations) {
    std::string text = DebugReportDisplayText(*item.equation);
    // A positive Tag puts the block's name in front, as in "Name: equation"; other equations
    // appear without a prefix.
    if (item.block && item.block->Tag > 0)
      text = item.block->Name + ": " + text;
    w.Write(PageWriter::kLeft, DebugStyle::Plain, std::move(text));
    // The analysis hands out const pointers while the menu click takes a modifiable equation,
    // hence the cast.
    w.Click(EquationMenu(const_cast<EquationRec*>(item.equation), item.block,
                         /*routine=*/0));
    w.Down();
  }
}

// The program block whose chain holds `eqn`; null when none does.
static const BlockRec* BlockOf(const EquationRec* eqn) {
  // Searches every chain and compares addresses, so the cost grows with the total number of
  // equations for each call. Empty entries in the block list are skipped.
  for (const auto& block : G().BlockList) {
    if (!block) continue;
    for (const EquationRec* e = block->FirstEqnHndl; e; e = e->NextEqn)
      if (e == eqn) return block.get();
  }
  return nullptr;
}

static bool IsRoutineProblem(const UnitProblemRec& p) {
  return p.RoutineNo > 0;
}

// Problems without an equation are always dropped, and WriteUnitProblem relies on this when it
// dereferences Eqn. With show_local off, problems inside functions and procedures and equations
// whose text contains '@' are hidden too.
static bool IsListedUnitProblem(const UnitProblemRec& p, bool show_local) {
  if (!p.Eqn) return false;
  if (show_local) return true;
  return !IsRoutineProblem(p) && p.Eqn->PEqn.find('@') == std::string::npos;
}

// Writes an optional heading, the clickable equation, the problem's text and a blank row. The
// heading goes first because it shifts the row that the equation and its click are tied to.
static void WriteUnitProblem(PageWriter& w, const UnitProblemRec& p,
                             const std::string& heading) {
  if (!heading.empty()) {
    w.Line(DebugStyle::Bold, heading);
  }
  std::string text = DebugReportDisplayText(*p.Eqn);
  if (IsRoutineProblem(p)) text = RestoreConditions(text);
  w.Write(PageWriter::kLeft, DebugStyle::Plain, std::move(text));
  // Records the equation's row on this page in the equation itself, so building the page changes
  // program data. If an equation has several listed problems, the row of the last one remains.
  p.Eqn->ExtraER = w.line();
  // Equations of functions and procedures get a null block without a search, and are identified by
  // their routine number instead.
  w.Click(EquationMenu(p.Eqn, IsRoutineProblem(p) ? nullptr : BlockOf(p.Eqn),
                       p.RoutineNo));
  w.Down();
  w.Line(DebugStyle::Note, p.Text);
  w.Down();
}

// The code digits of RestoreConditions and their operators.
static std::string_view ComparisonOperator(char code) {
  switch (code) {
    case '1':
      return ">=";
    case '2':
      return "<=";
    case '3':
      return ">";
    case '4':
      return "<";
    case '5':
      return "<>";
    case '6':
      return "=";
    case '7':
      return " and ";
    case '8':
      return " or ";
    default:
      return " ";
  }
}

inline constexpr char kCodedComparison = static_cast<char>(199);

// Replaces the first argument separator at depth 1 from `from` by `op`.
static void ReplaceSeparator(std::string& s, std::size_t from,
                             std::string_view op) {
  const char separator = G().ArgSeparator;
  // Depth starts at 1 because `from` already lies inside the open parenthesis. Separators of
  // nested calls sit at depth 2 or more and are passed over, and the search ends at the
  // parenthesis that closes the starting level.
  std::int32_t depth = 1;
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && --depth == 0) return;
    if (depth == 1 && s[i] == separator) {
      s.replace(i, 1, op);
      return;
    }
  }
}

static DebugPage EmptyPage(DebugMode mode, std::string caption) {
  DebugPage page;
  page.mode = mode;
  page.caption = std::move(caption);
  return page;
}

}  // namespace kyv

// Returns the first click added for the row, or null for a row without one. The pointer refers
// into `clicks`, so it is valid only while that vector is unchanged.
const kyv::DebugClick* kyv::DebugPage::ClickAt(std::int32_t line) const {
  for (const DebugClick& c : clicks)
    if (c.line == line) return &c;
  return nullptr;
}

// Solving part of the system is offered only for a plain run, not with a table row, a min/max
// search or uncertainty propagation active.
bool kyv::DebugSolveOffered() {
  return !RunsTableRow() && !SeeksMinMax() && !PropagatesUncertainty();
}

// The sign of `missing` picks the layout: negative for too many equations, otherwise the
// under-specified list if it has entries, otherwise a message that there is nothing to report. The
// analysis overwrites working fields of the block's variables, so their former contents are lost.
kyv::DebugPage kyv::BuildDebugModePage(BlockRec& block, bool offers_solve) {
  DebugPage page = EmptyPage(DebugMode::Debug, "Debug");
  PageWriter w(page);
  const DebugModeInfo info = AnalyseDebugMode(block);
  // Must be copied before the header is written, because WriteUnderHeader reads it from the page.
  page.bad_block = info.bad_block;
  const bool over = info.missing < 0;
  if (over) {
    WriteOverHeader(w, page, -info.missing, !info.redundant.empty());
    ListOverDefined(w, info);
  } else if (!info.listed.empty()) {
    WriteUnderHeader(w, page, block, info.missing, offers_solve);
    ListUnderSpecified(w, info);
  }
  // Variables used once follow the main list after a gap; with no main list they come first and
  // the closing message stands below them.
  if (over || !info.listed.empty()) {
    w.Down(2);
    ListOnceOnly(w, info);
  } else {
    ListOnceOnly(w, info);
    w.Down(2);
    w.Line(DebugStyle::Note, GetMessageText(kMsgNoDebugInformation));
  }
  return page;
}

kyv::DebugPage kyv::BuildConstrainedPage() {
  DebugPage page =
      EmptyPage(DebugMode::Constrained, "Constrained Variable Information");
  PageWriter w(page);
  const ConstrainedInfo info = AnalyseConstrained();
  ListConstrainedVariables(w, info);
  w.Down(3);
  ListConstrainedEquations(w, info);
  w.Down(2);
  // Each hint appears only if its list has rows to click.
  if (!info.variables.empty())
    w.Line(DebugStyle::Hint, GetMessageText(kMsgClickVariableForInfo));
  if (!info.equations.empty())
    w.Line(DebugStyle::Hint, GetMessageText(kMsgClickEquationForOptions));
  return page;
}

kyv::DebugPage kyv::BuildCheckUnitsPage(const UnitCheckReport& report,
                                        bool show_local) {
  DebugPage page = EmptyPage(DebugMode::ChkUnits, "Check Units");
  PageWriter w(page);
  bool any = false;
  // Points into the report at the place of the last listed problem. Hidden problems do not update
  // it, so they never cause a heading.
  const std::string* last_where = nullptr;
  for (const UnitProblemRec& p : report.Problems) {
    if (!IsListedUnitProblem(p, show_local)) continue;
    std::string heading;
    if (!last_where || *last_where != p.Where) {
      heading = p.Where.empty() ? std::string("Main Program") : p.Where;
      // A page that opens with the main program needs no heading. Places "", "", "F", "" give no
      // heading, no heading, "F" and then "Main Program".
      if (p.Where.empty() && w.line() == 0) heading.clear();
    }
    last_where = &p.Where;
    WriteUnitProblem(w, p, heading);
    any = true;
  }
  w.Down();
  w.Line(DebugStyle::Hint, GetMessageText(any ? kMsgClickEquationForOptions
                                              : kMsgNoUnitProblems));
  return page;
}

kyv::DebugPage kyv::BuildTraceBackPage() {
  DebugPage page = EmptyPage(DebugMode::TraceBack, "Traceback Information");
  PageWriter w(page);
  Globals& g = G();
  // Leaves row 0 blank above the titles.
  w.set_line(1);
  w.Write(1, DebugStyle::Titles, "Routine");
  w.Write(29, DebugStyle::Titles, "Call No.");
  w.Write(40, DebugStyle::Titles, "Equation");
  w.Down();
  for (const CallTraceEntry& item : g.CallTraceList) {
    const DebugStyle style =
        item.External ? DebugStyle::Gray : DebugStyle::Plain;
    // The range test must come before the table lookup. A number outside 1 to NFuncProcs, or an
    // empty table entry, falls back to the item's block for the name.
    const bool routine =
        item.RoutineNo > 0 && item.RoutineNo <= g.NFuncProcs &&
        g.FuncProcTable[static_cast<std::size_t>(item.RoutineNo)];
    std::string name;
    if (routine) {
      name = g.FuncProcTable[static_cast<std::size_t>(item.RoutineNo)]->Name;
    } else if (item.Block) {
      name = item.Block == g.MainBlock && item.Block->Name.empty()
                 ? std::string("Main Program")
                 : item.Block->Name;
    }
    w.Write(1, style, name);
    // The main program gets no call number; routines and other blocks do.
    if (routine || item.Block != g.MainBlock)
      w.Write(30, style, std::to_string(item.CallNo));
    if (item.Private) {
      w.Write(40, style, "Private Equation");
    } else if (item.Eqn) {
      w.Write(40, style, TraceText(*item.Eqn));
    }
    if (item.Eqn && !item.External)
      // Two characters in, past a line break that may open the range.
      w.Click(JumpTo(LineOfChar(item.Eqn->SelBeg + 2)));
    w.Down();
  }
  w.Down();
  w.Line(DebugStyle::Note, GetMessageText(kMsgClickTraceLine));
  return page;
}

// Turns coded comparisons back into operators. With a comma as separator, "(" + byte 199 +
// "3X,2)=1" first loses the byte and its digit, then becomes "(X>2)=1", and finally "(X>2)".
std::string kyv::RestoreConditions(std::string_view text) {
  std::string s(text);
  bool replaced = false;
  // The search resumes at the same position because the marker there has been erased, so markers
  // nested in the arguments are found as well. Each pass removes one marker, which ends the loop.
  for (std::size_t at = s.find(kCodedComparison); at != std::string::npos;
       at = s.find(kCodedComparison, at)) {
    // A marker at the very end has no digit; the space then selects the default operator and one
    // character is erased.
    const char code = at + 1 < s.size() ? s[at + 1] : ' ';
    s.erase(at, std::min<std::size_t>(2, s.size() - at));
    ReplaceSeparator(s, at, ComparisonOperator(code));
    replaced = true;
  }
  // The part from the last '=' on is cut only if a comparison was restored, so ordinary equations
  // keep their right side.
  if (replaced) {
    const auto last_equals = s.rfind('=');
    if (last_equals != std::string::npos) s.resize(last_equals);
  }
  // Removes one outer pair per pass while the text is still doubly wrapped, so "((X>2))" ends as
  // "(X>2)".
  while (s.size() >= 4 && s.starts_with("((") && s.ends_with("))"))
    s = s.substr(1, s.size() - 2);
  return s;
}

// Switches the check off on the equation and also adds its text to the global list. The text is
// stored without a leading '~', and as a single space when nothing is left, so any code comparing
// against the list has to normalise in the same way.
void kyv::DisableUnitChecking(EquationRec& equation) {
  equation.DoCheckUnits = false;
  std::string text = equation.PEqn;
  if (!text.empty() && text.front() == '~') text.erase(0, 1);
  if (text.empty()) text.push_back(' ');
  G().UncheckedEquationList.push_back(std::move(text));
}

// Returns each variable number once, in order of first appearance, with the integrals' variables
// after the operands. Operands 4, 7, 4 and an integral over 7 give 4, 7. Numbers that VariableAt
// cannot resolve are left out.
std::vector<std::int32_t> kyv::EquationVariables(const BlockRec& block,
                                                 const EquationRec& equation) {
  std::vector<std::int32_t> variables;
  const auto add = [&](std::int32_t v) {
    if (VariableAt(block, v) == nullptr) return;
    if (std::find(variables.begin(), variables.end(), v) == variables.end())
      variables.push_back(v);
  };
  ForEachVariableOperand(equation, add);
  for (const IntegralRec* i = equation.FirstIntegral; i; i = i->Next)
    add(i->VarNo);
  return variables;
}

// Recognises these variables by a leading '@' in the name. An empty list gives false, and numbers
// without a variable are ignored.
bool kyv::HasModuleVariable(const BlockRec& block,
                            const std::vector<std::int32_t>& variables) {
  return std::any_of(variables.begin(), variables.end(), [&](std::int32_t v) {
    const VariableRec* var = VariableAt(block, v);
    return var != nullptr && var->Name.starts_with('@');
  });
}
