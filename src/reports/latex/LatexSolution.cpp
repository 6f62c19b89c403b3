// LatexSolution.cpp - the Solution section of the LaTeX report.
#include "reports/latex/LatexSolution.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "reports/latex/LatexSectionText.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionLayout.h"
#include "solution/SolutionText.h"
#include "solution/SolutionWindow.h"
#include "typeset/latex/LatexNames.h"
#include "typeset/latex/LatexPreamble.h"

namespace kyv {

// Turns solved variables into LaTeX longtables for the chosen Solution tabs. WriteSolutionSection
// picks the tabs and hands them to one SolutionWriter, whose table methods read the global model,
// fill a LatexVariableCell and pass it to VariableCellLatex for the math text. Each table opens
// with Head, which resets the cell counter that Separate advances, and closes with Tail. Text
// reaches the sink both through the gathered line_ and by direct WriteLine calls, so line_ has to
// be ended or flushed before a direct write. Writing can also change the model: ComplexText clears
// partner numbers that are not in use.
static constexpr std::size_t kMaxCellText = 30;
// Found in a variable's Value, it says that the number to print is in HoldValue. VariablesTable
// can test it with == because a binary floating type holds -9999 exactly.
static constexpr Real kHeldValueMark = -9999.0L;
static constexpr char kLatexSolutionPlusMinus = '\xB1';
static constexpr char kDegree = '\xB0';
static constexpr char kLatexSolutionMiddleDot = '\xB7';
// These two tables have fixed layouts, cell and comment here, variable, derivative and share
// below, so the user's column count does not apply to them.
static constexpr std::int32_t kKeyColumns = 2;
static constexpr std::int32_t kUncertaintyColumns = 3;
static constexpr int kCommentLineChars = 80;
static const DecForm kAutoForm{DecStyle::Auto, 4};
static const DecForm kShareForm{DecStyle::FixedDecimal, 2};

// Highlight colours by number.
static std::string_view HighlightName(std::int32_t n) {
  static constexpr std::string_view kNames[] = {
      "white", "yellow", "silver", "teal",  "aqua",
      "fuchsia", "red",  "green",  "olive", "navy"};
  // Number 2 gives silver, while -1 or 10 falls back to white instead of reading past the table.
  if (n < 0 || n > 9) return "white";
  return kNames[n];
}

// An exponent runs from "^" to the next slash, hyphen, blank or star, or to the end of the text.
// It needs braces because TeX raises a single token without them: in m^20/s the 20 becomes ^{20}.
std::string CellUnitsToLatex(std::string_view units) {
  std::string text = EscapeLatexMath(units);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '^') continue;
    std::size_t end = text.find_first_of("/- *", i + 1);
    if (end == std::string::npos) end = text.size();
    // The closing brace goes in first; inserting the opening one earlier in the text would shift
    // `end` by one.
    text.insert(end, 1, '}');
    text.insert(i + 1, 1, '{');
  }
  ReplaceEvery(text, "*", " \\! \\cdot \\!");
  ReplaceEvery(text, std::string_view(&kLatexSolutionMiddleDot, 1),
               " \\! \\cdot \\!");
  return text;
}

// Units naming a string variable take its text.
static std::string ResolvedUnits(std::string_view units) {
  // Units that do not end in "$" are used as typed, cut to 30 characters. The same happens without
  // a main block, which the lookup below needs.
  if (units.empty() || units.back() != '$' || !G().MainBlock) {
    return std::string(units.substr(0, std::min(units.size(), kMaxCellText)));
  }
  std::string bracketed = BracketUnits(*G().MainBlock, 0, units);
  // The brackets come off because VariableCellLatex adds its own \left[ and \right].
  if (bracketed.size() >= 2 && bracketed.front() == '[' &&
      bracketed.back() == ']')
    bracketed = bracketed.substr(1, bracketed.size() - 2);
  return bracketed.substr(0, std::min(bracketed.size(), kMaxCellText));
}

// "\pm" and the uncertainty of main-program variable `var_no` while
// uncertainty results are shown; empty otherwise.
static std::string UncertaintySuffix(std::int32_t var_no) {
  Real u = 0.0L;
  std::string text = UncertaintyText(var_no, u);
  if (text.empty()) return {};
  // The integral's part stands in parentheses after the first.
  std::string suffix = "\\pm " + text.substr(1);
  const std::size_t open = suffix.find(" (");
  if (open != std::string::npos) {
    std::string tail = suffix.substr(open);
    ReplaceEvery(tail, std::string_view(&kLatexSolutionPlusMinus, 1), "\\pm ");
    ReplaceEvery(tail, " for integral)", "\\ \\mbox{for integral})");
    suffix = suffix.substr(0, open) + tail;
  }
  return suffix;
}

// Takes off the outer quotes if both are there; the size test keeps a lone quote character from
// being stripped as a pair.
static std::string StringValueText(Real value) {
  std::string quoted = QuotedStringText(value);
  if (quoted.size() >= 2 && quoted.front() == '\'' && quoted.back() == '\'')
    quoted = quoted.substr(1, quoted.size() - 2);
  return quoted;
}

// Builds name, value and units separately, then joins them between a prefix that opens the math
// and a suffix that closes it. Each part is escaped before commands are wrapped around it, so
// those commands are not escaped in turn. ComplexText, when given, takes the place of the stored
// value.
std::string VariableCellLatex(const LatexReportContext& ctx,
                              const LatexVariableCell& cell) {
  std::int32_t fc = 0, bc = 0, style = 0, cs = 0;
  UnpackFormatCode(cell.Show, fc, bc, style, cs);
  const bool colour = ctx.Options.Colour;
  std::string name = cell.Name.substr(0, kMaxCellText);
  // A backslash in a name would start a TeX command, so it is changed before VarNameToLatex adds
  // commands of its own.
  std::replace(name.begin(), name.end(), '\\', '/');
  name = VarNameToLatex(ctx, name);

  std::string value = cell.ComplexText;
  if (value.empty())
    value = cell.isStringVar ? StringValueText(cell.Value)
                             : FormatValue(cell.DisplayF, cell.Value);
  if (cell.isStringVar) {
    value = "\\SC{" + EscapeLatexText(value) + "}";
  } else if (value.find("//") != std::string::npos) {
    // TeX ignores plain blanks in math, so they become control spaces before the value is
    // converted like a name.
    ReplaceEvery(value, " ", "\\ ");
    value = VarNameToLatex(ctx, value);
  } else {
    // Backslashes pass through this loop untouched, which lets the \angle that ComplexText has put
    // in reach TeX as a command.
    std::string escaped;
    for (const char c : value) {
      if (c == '$' || c == '%' || c == '#' || c == '&' || c == '{' ||
          c == '}') {
        escaped += '\\';
        escaped += c;
      } else if (c == kDegree) {
        escaped += "^{\\circ}";
      } else {
        escaped += c;
      }
    }
    value = std::move(escaped);
    ExponentToLatex(ctx, value, /*box_mode=*/false);
  }
  if (cell.ComplexText.empty() && cell.VarNo > 0 && !cell.isStringVar) {
    std::string suffix = UncertaintySuffix(cell.VarNo);
    ExponentToLatex(ctx, suffix, /*box_mode=*/false);
    value += suffix;
  }
  if (colour && fc > 0)
    name = "{\\color{" + std::string(ColorNameByNumber(fc)) + "}" + name + "}";

  std::string units = CellUnitsToLatex(ResolvedUnits(cell.Units));
  if (!units.empty()) {
    units = "\\left[" + units + "\\right]";
    if (colour) units = "\\ {\\color{blue} " + units + "}";
  }
  units = ReplaceAllNoCase("ohm", "\\Omega", units);
  // A bare hyphen in math is set as a minus sign with operator spacing; in a box it stays a
  // hyphen, as in kJ/kg-K.
  ReplaceEvery(units, "-", " \\mbox{-} ");

  // Clearing the background here keeps prefix and suffix in step, as both test bc: the brace
  // opened after \colorbox needs the extra one in the suffix. Style 3 with background 2 gives
  // \colorbox{silver}{$\bf{ ... }$}.
  if (!colour) bc = 0;
  std::string prefix, suffix;
  const std::string box =
      bc > 0 ? "\\colorbox{" + std::string(HighlightName(bc)) + "}{" : "";
  switch (style) {
    case 2:
      prefix = box + "$\\underline{";
      suffix = bc > 0 ? "}$}" : "}$";
      break;
    case 3:
      prefix = box + "$\\bf{";
      suffix = bc > 0 ? "}$}" : "}$";
      break;
    case 4:
      prefix = box + "\\fbox{$";
      suffix = bc > 0 ? "$}}" : "$}";
      break;
    default:
      prefix = box + "${";
      suffix = bc > 0 ? "}$}" : "}$";
  }
  std::string out = prefix + name + "=" + value + " \\rm" + units;
  // The alternative value goes in ahead of the suffix and so stays inside the cell's math.
  // Underlined, bold and framed cells, styles 2 to 4, go without it.
  if (!cell.AltValueText.empty() && style < 2) {
    out += " \\hspace{0.05in}";
    if (colour) out += "\\textcolor{brown}";
    out += "{\\{" + cell.AltValueText + "\\left[" +
           CellUnitsToLatex(cell.AltUnits) + "\\right]" + "\\}" + "}";
  }
  return out + suffix;
}

// Walks the comment character by character, keeping track of whether a subscript is open and how
// many characters the current line holds. "T_1 in" without colour gives "\it {T$_{1}$ in} \\". An
// open subscript is closed before a column or row ends, since a math group cannot reach across
// either.
std::vector<std::string> KeyVariableCommentLines(std::string_view comment,
                                                 bool colour) {
  if (comment == kKeyVarSeparatorComment)
    return {"\\hrulefill", " & ", "\\hrulefill", " \\\\"};
  const std::string style = colour ? "\\textcolor{brown}" : "";
  std::string out = "\\it " + style + "{";
  bool subscript = false;
  int written = 0;
  for (const char c : comment) {
    // The subscript lasts until a blank, tab, bar or the end of the comment; a further underscore
    // inside it is escaped like other characters.
    if (c == '_' && !subscript) {
      out += "$_{";
      subscript = true;
      continue;
    }
    if (c == ' ' && subscript) {
      out += "}$";
      subscript = false;
    }
    // A tab moves on to the next column. TeX treats each table cell as a group, so italics and
    // colour have to be given again.
    if (c == '\t') {
      if (subscript) out += "}$";
      subscript = false;
      out += " }& \\it " + style + "{";
      written = 0;
    } else if (c == '|' || (c == ' ' && written > kCommentLineChars)) {
      // A bar forces a new line. A blank does so once more than 80 characters stand on the line,
      // so words stay whole; that blank is dropped and its continuation line is indented.
      if (subscript) out += "}$";
      subscript = false;
      out += "} \\\\  \\it " + style + "{";
      if (c != '|') out += "\\hspace{0.20 in}";
      written = 0;
    } else {
      const std::string piece = subscript ? EscapeLatexMath(
                                                std::string_view(&c, 1))
                                          : EscapeLatexText(
                                                std::string_view(&c, 1));
      out += piece;
      ++written;
    }
  }
  if (subscript) out += "}$";
  out += "} \\\\";
  return {out};
}

namespace {

// The cell of `v` as it stands; callers change what their table shows.
LatexVariableCell CellFor(const VariableRec& v) {
  LatexVariableCell cell;
  cell.Name = v.Name;
  cell.Show = v.Show;
  cell.isStringVar = v.isStringVar;
  cell.Units = v.Units;
  cell.DisplayF = v.DisplayF;
  cell.Value = v.Value;
  return cell;
}

// Names starting with "@" are module variables kept in the main block. ModuleTables looks for
// them, while VariablesTable and KeyVariablesTable pass them over, apart from key comment entries.
bool IsInternal(std::string_view name) {
  return !name.empty() && name.front() == '@';
}

// The section's tables: their heads, cells and separators.
class SolutionWriter {
 public:
  SolutionWriter(LatexReportContext& ctx, std::int32_t columns, bool many_tabs)
      : ctx_(ctx), line_(*ctx.Sink), columns_(columns), many_tabs_(many_tabs) {}

  void VariablesTable(BlockRec& block);
  void ModuleTables(const BlockRec& block);
  void RoutineTable(std::int32_t n);
  void KeyVariablesTable();
  void UncertaintyTable();

 private:
  void Head(const std::string& title, std::string_view vspace,
            std::int32_t columns);
  // The flush has to come first, or cells still gathered in line_ could land after the end of the
  // table.
  void Tail() {
    line_.Flush();
    ctx_.Sink->WriteLine("\\end{longtable}");
  }
  // After a written cell: a row ends after `columns_` cells.
  void Separate(bool last) {
    // With three columns, the first two cells are followed by "&" and the third by a row end.
    // Nothing follows the list's last entry.
    if (++counter_ == columns_ && !last) {
      line_ << " \\\\";
      line_.End();
      counter_ = 0;
    } else if (!last) {
      line_ << " & ";
      line_.End();
    }
  }
  std::string AltValue(const BlockRec& block, std::int32_t func_no,
                       const std::string& units, const std::string& alt,
                       Real value, bool uncertainty_test) const;
  std::string ComplexText(BlockRec& block, VariableRec& v);

  LatexReportContext& ctx_;
  LatexLine line_;
  std::int32_t columns_;
  bool many_tabs_;
  std::int32_t counter_ = 0;
};

// Opens a table of left-aligned columns, 3 giving {lll}. Without a title the vertical space is
// left out too, as there is no heading to move up to.
void SolutionWriter::Head(const std::string& title, std::string_view vspace,
                          std::int32_t columns) {
  LatexLineSink& out = *ctx_.Sink;
  if (!title.empty()) {
    out.WriteLine("\\subsubsection*{" + EscapeLatexText(title) + "}");
    out.WriteLine(vspace);
  }
  out.WriteLine("\\setlength\\LTleft{0pt}");
  out.WriteLine("\\setlength\\LTright{0pt}");
  out.WriteLine("\\begin{longtable}{" +
                std::string(static_cast<std::size_t>(columns), 'l') + "}");
  // One writer serves several tabs, so a row left part filled by the previous table must not count
  // towards this one.
  counter_ = 0;
}

// `value` is a copy, so converting it leaves the variable alone. With uncertainty_test set, the
// alternative value is dropped while uncertainty results are shown; VariablesTable asks for this,
// the routine and key tables do not.
std::string SolutionWriter::AltValue(const BlockRec& block,
                                     std::int32_t func_no,
                                     const std::string& units,
                                     const std::string& alt, Real value,
                                     bool uncertainty_test) const {
  if (alt.empty()) return {};
  if (uncertainty_test && G().UncertaintyResults.Shown) return {};
  // A failed conversion leaves the value and its error for Create.
  ConvertValueUnits(block, func_no, units, alt, value);
  return FormatValue(kAutoForm, value);
}

// Joins the variable and its partner part into one text. A partner that is not in use has its
// number set to 0 in the model itself, hence the non-const arguments.
std::string SolutionWriter::ComplexText(BlockRec& block, VariableRec& v) {
  std::int32_t fc = 0, bc = 0, style = 0, cs = 0;
  UnpackFormatCode(v.Show, fc, bc, style, cs);
  std::int32_t partner_no = v.PVarNo;
  const bool has_partner = PartInUse(block, partner_no);
  if (!has_partner) v.PVarNo = 0;
  const VariableRec* partner =
      has_partner ? VariableAt(block, partner_no) : nullptr;
  std::string text = ComplexValueText(v, partner, cs);
  ReplaceEvery(text, std::string_view(&kComplexAngleMarker, 1), "\\angle");
  return text;
}

void SolutionWriter::VariablesTable(BlockRec& block) {
  const Globals& g = G();
  std::string title;
  if (&block == g.MainBlock) {
    if (g.FormatInfo.ShowLocal) title = "Variables in Main program";
  } else {
    title = "Variables in Subprogram " + block.Name;
  }
  Head(many_tabs_ ? title : std::string(), "\\vspace{-0.18 in}", columns_);
  // Names with "[" are array elements; they are left out when the block uses the array table,
  // unless uncertainty results are shown.
  const bool skip_elements =
      block.UseArrayTable && !g.UncertaintyResults.Shown;
  const std::vector<std::int32_t> vars = AlphabeticalVars(block);
  for (std::size_t k = 0; k < vars.size(); ++k) {
    const bool last = k + 1 == vars.size();
    VariableRec* v = VariableAt(block, vars[k]);
    if (!v || HiliteOf(v->Show) == 0 || IsInternal(v->Name)) continue;
    if (skip_elements && v->Name.find('[') != std::string::npos) continue;
    LatexVariableCell cell = CellFor(*v);
    if (block.doComplex) {
      // A complex number is stored as two variables. The real part's cell shows both, so the other
      // part is skipped while its partner is in use, and Z_r is printed under the name Z.
      std::int32_t partner = v->PVarNo;
      if (v->EType != RealImagType::realPart && PartInUse(block, partner))
        continue;
      cell.ComplexText = ComplexText(block, *v);
      const std::size_t r = cell.Name.find("_r");
      if (r != std::string::npos) cell.Name.resize(r);
    }
    cell.AltUnits = v->AltUnits;
    cell.AltValueText =
        AltValue(*g.MainBlock, 0, v->Units, v->AltUnits, v->Value, true);
    if (v->Value == kHeldValueMark) cell.Value = v->HoldValue;
    line_ << VariableCellLatex(ctx_, cell);
    Separate(last);
  }
  Tail();
}

// The module variable's tag, call and local name.
struct ModuleName {
  std::int32_t tag = 0;
  std::int32_t call = 0;
  std::string local;
};

ModuleName ParseModuleVarName(std::string_view name) {
  ModuleName m;
  // The split works on `rest` in place; what it leaves there is used as the local name.
  std::string rest(name);
  SplitModuleVarName(rest, m.tag, m.call);
  m.local = std::move(rest);
  return m;
}

bool ModuleCallExists(const BlockRec& main, const BlockRec& block,
                      std::int32_t call) {
  for (const std::int32_t n : AlphabeticalVars(main)) {
    const VariableRec* v = VariableAt(main, n);
    if (!v || !IsInternal(v->Name)) continue;
    const ModuleName m = ParseModuleVarName(v->Name);
    if (m.tag == block.Tag && m.call == call) return true;
  }
  return false;
}

// Module variables live in the main block under coded names, so each call's table filters the main
// list by tag and call number. The loop starts at 1 and ends at the first number without
// variables, so it relies on calls being numbered without gaps.
void SolutionWriter::ModuleTables(const BlockRec& block) {
  const BlockRec& main = *G().MainBlock;
  for (std::int32_t call = 1; ModuleCallExists(main, block, call); ++call) {
    std::string title =
        "Variables in Module " + block.Name + ":" + std::to_string(call);
    const auto& calls = block.CallStatementList;
    // Call 1 is entry 0 of the list. If the list is too short, the title goes without the call
    // statement.
    if (call <= static_cast<std::int32_t>(calls.size()))
      title += "  (" + calls[static_cast<std::size_t>(call - 1)] + ")";
    Head(title, "\\vspace{-0.2in}", columns_);
    const std::vector<std::int32_t> vars = AlphabeticalVars(main);
    for (std::size_t k = 0; k < vars.size(); ++k) {
      const VariableRec* v = VariableAt(main, vars[k]);
      if (!v || !IsInternal(v->Name)) continue;
      const ModuleName m = ParseModuleVarName(v->Name);
      if (m.tag != block.Tag || m.call != call) continue;
      LatexVariableCell cell = CellFor(*v);
      cell.Name = m.local;
      line_ << VariableCellLatex(ctx_, cell);
      Separate(k + 1 == vars.size());
    }
    Tail();
  }
}

void SolutionWriter::RoutineTable(std::int32_t n) {
  const Globals& g = G();
  const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
  // Returning before Head means an empty slot leaves no longtable open.
  if (!r) return;
  Head("Variables in " +
           std::string(IsProcedure(*r) ? "Procedure " : "Function ") + r->Name,
       "\\vspace{-0.2in}", columns_);
  for (const ParRec* p = FirstListedPar(*r); p; p = p->next) {
    LatexVariableCell cell;
    cell.Name = p->Name;
    cell.Show = p->Show;
    cell.isStringVar = p->IsStringVar;
    cell.AltUnits = p->AltUnits;
    cell.AltValueText =
        AltValue(*g.MainBlock, 0, p->Units, p->AltUnits, p->Value, false);
    cell.Units = p->Units;
    cell.DisplayF = p->DisplayF;
    cell.Value = p->Value;
    line_ << VariableCellLatex(ctx_, cell);
    Separate(p->next == nullptr);
  }
  Tail();
}

// Main-program variables with a key position, by position.
std::vector<std::int32_t> KeyVariableOrder(const BlockRec& main) {
  std::vector<std::int32_t> vars;
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    const VariableRec* v = VariableAt(main, n);
    if (!v || v->KeyVarNo <= 0) continue;
    // Comment entries are kept even when not in use, as they print text and no value.
    if (v->InUse == 0 && !v->isKeyVarComment) continue;
    vars.push_back(n);
  }
  // A stable sort keeps variables that share a key position in order of their number. The
  // comparison can dereference because null entries were never added.
  std::stable_sort(vars.begin(), vars.end(), [&](auto a, auto b) {
    return VariableAt(main, a)->KeyVarNo < VariableAt(main, b)->KeyVarNo;
  });
  return vars;
}

void SolutionWriter::KeyVariablesTable() {
  const Globals& g = G();
  BlockRec& main = *g.MainBlock;
  Head("Key Variables", "\\vspace{-0.18 in}", kKeyColumns);
  for (const std::int32_t n : KeyVariableOrder(main)) {
    VariableRec& v = *VariableAt(main, n);
    if (HiliteOf(v.Show) == 0 && !v.isKeyVarComment) continue;
    if (IsInternal(v.Name) && !v.isKeyVarComment) continue;
    // A comment entry has no cell, so its text starts in the first column; this also leaves both
    // columns free for the separator's two rules.
    if (!v.isKeyVarComment) {
      LatexVariableCell cell = CellFor(v);
      if (main.doComplex) {
        cell.ComplexText = ComplexText(main, v);
        const std::size_t r = cell.Name.find("_r");
        if (r != std::string::npos) cell.Name.resize(r);
      }
      cell.AltUnits = v.AltUnits;
      cell.AltValueText =
          AltValue(main, 0, v.Units, v.AltUnits, v.Value, false);
      line_ << VariableCellLatex(ctx_, cell) << " & ";
      // Ends the gathered line before the comment goes straight to the sink, which keeps the cell
      // ahead of it.
      line_.End();
    }
    // Comments are indexed by variable number. A missing one becomes an empty text that still has
    // to pass through KeyVariableCommentLines, because the row end comes from there.
    const auto& comments = g.KeyVarComments;
    const std::string comment =
        n < static_cast<std::int32_t>(comments.size())
            ? comments[static_cast<std::size_t>(n)]
            : std::string();
    for (const std::string& piece :
         KeyVariableCommentLines(comment, ctx_.Options.Colour))
      ctx_.Sink->WriteLine(piece);
  }
  Tail();
}

// Each calculated variable gets a row of its own, followed by one row for each uncertainty
// variable with the partial derivative and the share in percent.
void SolutionWriter::UncertaintyTable() {
  const Globals& g = G();
  const UncertaintyResultsRec& u = g.UncertaintyResults;
  BlockRec& main = *g.MainBlock;
  Head("Uncertainty Analysis", "\\vspace{-0.2in}", kUncertaintyColumns);
  ctx_.Sink->WriteLine(
      "Variable+Uncertainty & \\hspace{0.5in} Partial Derivative & "
      "\\hspace{0.5in} \\% of Uncertainty \\\\");
  // Setting VarNo makes VariableCellLatex add the plus-minus part. The variable is dereferenced
  // unchecked, so callers test it for null first.
  auto cell_of = [&](std::int32_t n) {
    LatexVariableCell cell = CellFor(*VariableAt(main, n));
    cell.VarNo = n;
    return VariableCellLatex(ctx_, cell);
  };
  for (std::size_t ci = 0; ci < u.CalculatedVars.size(); ++ci) {
    const std::int32_t cn = u.CalculatedVars[ci];
    const VariableRec* c = VariableAt(main, cn);
    if (!c) continue;
    ctx_.Sink->WriteLine(cell_of(cn) + " \\\\");
    // UncertaintyText is called here for the number it stores in uc, which the shares in the rows
    // below need; its text is dropped.
    Real uc = 0.0L;
    (void)UncertaintyText(cn, uc);
    for (const std::int32_t mn : AlphabeticalVars(main)) {
      std::int32_t position = 0;
      const VariableRec* mv = VariableAt(main, mn);
      if (!mv || !IsUncertaintyVar(main, mn, position) || position <= 0)
        continue;
      const VariableRec& m = *mv;
      ctx_.Sink->WriteLine(cell_of(mn) + " & ");
      ctx_.Sink->WriteLine("\\hspace{0.5in}");
      // Both arguments count from 1, so the vector index ci gets 1 added, while `position` has
      // already been checked to be above 0.
      const Real d = UncertaintyPartialDerivative(
          static_cast<std::int32_t>(ci + 1), position);
      std::string derivative = FormatValue(m.DisplayF, d);
      ExponentToLatex(ctx_, derivative, /*box_mode=*/false);
      ctx_.Sink->WriteLine("${{\\partial} " + VarNameToLatex(ctx_, c->Name) +
                           " / {\\partial }" + VarNameToLatex(ctx_, m.Name) +
                           " = " + derivative + " \\rm}$ & \\hspace{0.5in}");
      Real um = 0.0L;
      (void)UncertaintyText(mn, um);
      ctx_.Sink->WriteLine(
          FormatValue(kShareForm, UncertaintyShare(d, um, uc)) + " \\% \\\\");
    }
  }
  Tail();
}

}  // namespace

void WriteSolutionSection(LatexReportContext& ctx,
                          const std::vector<LatexSolutionTab>& tabs,
                          std::int32_t columns) {
  Globals& g = G();
  if (!g.MainBlock) return;
  ctx.Sink->WriteLine("\\subsection*{Solution}");
  const bool many_tabs = tabs.size() > 1 && g.FormatInfo.ShowLocal;
  SolutionWriter writer(ctx, std::clamp(columns, 1, 8), many_tabs);
  // In this case PrintSelected is not looked at, and the table has no heading of its own.
  if (!many_tabs) {
    writer.VariablesTable(*g.MainBlock);
    return;
  }
  for (const LatexSolutionTab& tab : tabs) {
    if (!tab.PrintSelected) continue;
    // The fixed numbers for key variables and uncertainty must be tested ahead of the block range,
    // or a long enough block list would claim them. Negative numbers are routines: -3 means entry
    // 3 of FuncProcTable.
    const std::int32_t object = tab.Object;
    if (object == 0) {
      writer.VariablesTable(*g.MainBlock);
    } else if (object == kKeyVariablesTabObject) {
      writer.KeyVariablesTable();
    } else if (object == kUncertaintyTabObject) {
      writer.UncertaintyTable();
    } else if (object > 0 &&
               object < static_cast<std::int32_t>(g.BlockList.size())) {
      BlockRec& block = *g.BlockList[static_cast<std::size_t>(object)];
      if (block.isSubProgram)
        writer.VariablesTable(block);
      else
        writer.ModuleTables(block);
    } else if (object < 0 && -object <= g.NFuncProcs) {
      const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(-object)].get();
      // Library routines and routines not called in the compile get no table.
      if (r && !r->FromLibrary && r->CalledInCompile) writer.RoutineTable(-object);
    }
  }
}

}  // namespace kyv
