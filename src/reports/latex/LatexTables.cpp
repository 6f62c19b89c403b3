// LatexTables.cpp - the table sections of the LaTeX report.
#include "reports/latex/LatexTables.h"

#include <algorithm>
#include <cmath>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "reports/latex/LatexSectionText.h"
#include "solution/SolutionLayout.h"
#include "tables/data/TableKinds.h"
#include "typeset/latex/LatexMarkers.h"
#include "typeset/latex/LatexNames.h"
#include "typeset/latex/LatexPreamble.h"

namespace kyv {

// Writes stored tables as LaTeX longtables, splitting a wide one into chunks of columns that
// follow one another. WriteTablesOfKind goes through the tables marked for print, and
// LatexTablesWriteTableSection writes heading and description, then asks one TableWriter for chunk
// after chunk. A chunk has a title row, a units row and data rows, made by TableHeadingText,
// UnitsCell and DataCell, which decorates what CellText returns. Where units and number formats
// come from depends on the table kind, so UnitsCell and CellText branch on it.
static const DecForm kLatexTablesAutoForm{DecStyle::Auto, 4};

std::string_view TableColorName(std::int32_t n) {
  static constexpr std::string_view kNames[] = {
      "white", "aqua", "gray", "yellow", "teal", "fuchsia", "lime", "buff"};
  // Numbers 1 to 7 pick a colour, 3 being yellow; 0 and anything outside the range give white.
  if (n < 1 || n > 7) return "white";
  return kNames[n];
}

// A column title can carry its units on a second line: "Heat", CR LF, "[kJ]" gives "kJ". Without a
// CR the result is empty.
std::string UnitsFromTitle(std::string_view title) {
  const std::size_t cr = title.find('\r');
  if (cr == std::string_view::npos) return {};
  std::string_view u = title.substr(cr + 1);
  if (!u.empty() && u.front() == '\n') u.remove_prefix(1);
  if (u.size() >= 2 && u.front() == '[' && u.back() == ']')
    u = u.substr(1, u.size() - 2);
  return std::string(u);
}

// Converts the title's first line by a chain of passes over one string, and their order matters.
// Typed backslashes are replaced first, since later passes add commands that begin with one.
std::string TableHeadingText(const LatexReportContext& ctx,
                             std::string_view title) {
  std::string text(title.substr(0, title.find('\r')));
  ReplaceEvery(text, "\\", "\\backslash ");
  std::replace(text.begin(), text.end(), '`', '\'');
  ProtectSpecialChars(text, /*protect=*/true);
  ProtectSpecialChars(text, /*protect=*/false);
  ReplacePrimes(ctx, text);
  static constexpr std::pair<std::string_view, std::string_view> kAccents[] = {
      {"_dot", "\\dot "},
      {"_ddot", "\\ddot "},
      {"_bar", "\\bar "},
      {"_hat", "\\hat "},
      {"_tilde", "\\tilde "}};
  // Accents come before the underscore pass, which would otherwise make a subscript of the "_dot"
  // in m_dot.
  for (const auto& [suffix, accent] : kAccents)
    text = AccentToLatex(ctx, std::move(text), suffix, accent,
                         /*math_mode=*/true);
  UnderscoreToSubscript(text, /*math_mode=*/true);
  ArrayIndexToSubscript(ctx, text);
  SuperscriptToLatex(ctx, text, /*math_mode=*/true, /*bar_mode=*/true);
  GreekToLatex(ctx, text, /*math_mode=*/true);
  BoxMultiLetterNames(ctx, text);
  std::replace(text.begin(), text.end(), kLatexSubscriptSeparator,
               ctx.ArgumentSeparator);
  ReplaceEvery(text, std::string_view(&kLatexInfinity, 1), "\\infty");
  return text;
}

// Leading control characters and blanks, trailing blanks and a CR off.
static std::string TrimmedUnits(std::string_view units) {
  std::string u(units);
  TrimTrailing(u);
  if (!u.empty() && u.back() == '\r') u.pop_back();
  // The cast matters where char is signed: a degree sign, 0xB0, would be negative there and be
  // stripped like a blank.
  const auto first = std::find_if(u.begin(), u.end(), [](char c) {
    return static_cast<unsigned char>(c) > ' ';
  });
  u.erase(u.begin(), first);
  return u;
}

namespace {

// One table being written.
class TableWriter {
 public:
  // The pointers in columns_ belong to table.Links, so the table must outlive the writer with its
  // links unchanged. Empty links are dropped, and sorting by Column puts the rest in the order
  // that Chunk slices.
  TableWriter(LatexReportContext& ctx, std::int32_t kind,
              const MultipleTableRec& table, const BlockRec& block)
      : ctx_(ctx), kind_(kind), table_(table), block_(block) {
    for (const auto& link : table.Links)
      if (link) columns_.push_back(link.get());
    std::stable_sort(columns_.begin(), columns_.end(),
                     [](const TDataLink* a, const TDataLink* b) {
                       return a->Column < b->Column;
                     });
  }

  // Writes the chunk of columns `first`..`last`; false when no column
  // stands at `first`.
  bool Chunk(std::int32_t columns_per_chunk, std::int32_t first,
             std::int32_t last);

 private:
  bool Parametric() const { return kind_ == kParametricKind; }
  bool Colour() const { return ctx_.Options.Colour; }
  std::string Brown() const { return Colour() ? "\\textcolor{brown}" : ""; }
  const VariableRec* ColumnVar(const TDataLink& c) const {
    return c.VarNo >= 1 && c.VarNo <= block_.NVars ? VariableAt(block_, c.VarNo)
                                                   : nullptr;
  }
  // VarNoCopy counts in the main program's variables, not in block_, and is used for Arrays tables
  // alone; other kinds get null.
  const VariableRec* ArraysVar(const TDataLink& c) const {
    const BlockRec* main = G().MainBlock;
    return kind_ == kArraysKind && main && c.VarNoCopy >= 1 &&
                   c.VarNoCopy <= main->NVars
               ? VariableAt(*main, c.VarNoCopy)
               : nullptr;
  }
  std::string UnitsCell(const TDataLink& c) const;
  std::string CellText(const TDataLink& c, std::int32_t row, bool& input) const;
  std::string DataCell(const TDataLink& c, std::int32_t row, bool sum) const;

  LatexReportContext& ctx_;
  std::int32_t kind_;
  const MultipleTableRec& table_;
  const BlockRec& block_;
  std::vector<const TDataLink*> columns_;
};

// Parametric columns take their units from the variable, other kinds from the second line of the
// title. The result is a complete math group even when there are no units, so the units row keeps
// its column count.
std::string TableWriter::UnitsCell(const TDataLink& c) const {
  const std::string brown = Brown();
  auto alt_group = [&](std::string_view alt) {
    return "\\hspace{0.01 in}" + brown + "{ \\{ \\left[" +
           EscapeLatexMath(TrimmedUnits(alt)) + "\\right] \\} }";
  };
  std::string text;
  const bool titled = c.Title.find('\r') != std::string::npos;
  if (Parametric()) {
    const VariableRec* v = ColumnVar(c);
    const std::string u = v ? EscapeLatexMath(TrimmedUnits(v->Units)) : "";
    if (!u.empty())
      text = Colour() ? "{\\color{blue} \\left[" + u + "\\right] }"
                      : "\\left[" + u + "\\right] ";
    if (c.ShowAltUnits && v) text += alt_group(v->AltUnits);
  } else {
    if (titled) {
      const std::string u = EscapeLatexMath(UnitsFromTitle(c.Title));
      text = Colour() ? "{\\color{blue} \\left[" + u + "\\right] }"
                      : " \\left[" + u + "\\right] ";
    } else {
      text = " ";
    }
    // Units set automatically on the array's variable replace those from the title, in purple
    // instead of blue when colour is on.
    const VariableRec* array = ArraysVar(c);
    if (array && array->AutoSetUnits && !array->Units.empty()) {
      const std::string u = EscapeLatexMath(array->Units);
      text = Colour() ? "{\\color{purple} \\left[" + u + "\\right] }"
                      : "{ \\left[" + u + "\\right] }";
    }
    if (c.ShowAltUnits && !c.AltUnits.empty() && (titled || array))
      text += alt_group(c.AltUnits);
  }
  text = ReplaceAllNoCase("ohm", "\\Omega", text);
  if (text.find_first_not_of(' ') != std::string::npos)
    ReplaceEvery(text, "-", " \\mbox{-} ");
  return "$\\rm " + text + "$";
}

// `row` counts from 1, and NR + 1 asks for the Sum row, read from the same Data vector. Missing
// data gives a blank with `input` false. Parametric and integral columns use their variable's
// display format if they have one, otherwise the column's own.
std::string TableWriter::CellText(const TDataLink& c, std::int32_t row,
                                  bool& input) const {
  input = false;
  const VariableRec* var = ColumnVar(c);
  const DecForm form =
      (kind_ == kParametricKind || kind_ == kIntegralKind) && var
          ? var->DisplayF
          : c.LForm;
  const auto i = static_cast<std::size_t>(row - 1);
  const Real v = i < c.Data.size() ? c.Data[i] : kNoValue;
  if (v == kNoValue) return " ";
  std::string text;
  // A string column stores a string table number as a Real. Rounding first matters because a plain
  // cast would cut 6.9999 to 6.
  if (c.isStrVar) {
    text = EscapeLatexText(
        StringTableText(static_cast<std::int32_t>(std::nearbyint(v))));
  } else {
    text = FormatValue(form, v);
  }
  if (Parametric()) input = i < c.TableConst.size() && c.TableConst[i];
  // A value of 20.5 with uncertainty 0.3 prints as ${20.5\pm 0.3}$ and returns here, so no
  // alternative units are added to it. The Sum row takes its uncertainty from SumUncertainty, not
  // from the per-row data.
  if (Parametric() && !c.UncertData.empty() && table_.ShowMTRUncertainty) {
    if (c.UncertaintyPos < 0) return text;
    const Real u = row > table_.NR        ? c.SumUncertainty
                   : i < c.UncertData.size() ? c.UncertData[i]
                                             : kNoValue;
    if (u == kNoValue) return text;
    const BlockRec* main = G().MainBlock;
    const VariableRec* mv = main && c.VarNo >= 1 && c.VarNo <= main->NVars
                                ? VariableAt(*main, c.VarNo)
                                : nullptr;
    return "${" + text + "\\pm " + FormatValue(mv ? mv->DisplayF : form, u) +
           "}$";
  }
  if (c.ShowAltUnits) {
    // The conversion overwrites its argument, so it gets a copy of the value.
    Real w = v;
    if (Parametric()) {
      if (var) ConvertValueUnits(block_, 0, var->Units, var->AltUnits, w);
    } else {
      ConvertValueUnits(block_, 0, UnitsFromTitle(c.Title), c.AltUnits, w);
    }
    text += "\\hspace{0.025 in}" + Brown() + "{ \\{" +
            FormatValue(kLatexTablesAutoForm, w) + "\\} }";
  }
  return text;
}

std::string TableWriter::DataCell(const TDataLink& c, std::int32_t row,
                                  bool sum) const {
  bool input = false;
  std::string t = CellText(c, row, input);
  // CellText has already escaped string text; escaping it again would leave stray backslashes.
  if (!c.isStrVar) {
    ReplaceEvery(t, "%", "\\%");
    ReplaceEvery(t, "_", "\\_");
  }
  ExponentToLatex(ctx_, t, /*box_mode=*/true);
  const FormatInfoRec& f = G().FormatInfo;
  if (Parametric() && !sum) {
    // Index 0 holds the highlighting of input values, index 1 that of the others. Style 1 is bold
    // and 2 italic, and the Sum row takes neither style nor text colour.
    const std::size_t which = input ? 0 : 1;
    if (f.PrintHiliteTable[which] == 1) t = "\\bf " + t + " \\rm";
    if (f.PrintHiliteTable[which] == 2) t = "\\it " + t + " \\rm";
    if (Colour())
      t = "{\\color{" +
          std::string(ColorNameByNumber(f.HiliteTableColorNo[which])) + "} " +
          t + "}";
  }
  if (Colour()) {
    // A row's colour wins over the column's, which is used when the row has none above 0. The box
    // goes on last and so encloses the text colour and style.
    std::int32_t colour = 0;
    const auto i = static_cast<std::size_t>(row - 1);
    if (i < table_.RowInfo.size()) colour = table_.RowInfo[i].ColorNo;
    if (colour <= 0) colour = c.BackColorIndex;
    if (colour > 0)
      t = "\\colorbox{" + std::string(TableColorName(colour)) + "}{" + t + "}";
  }
  return t;
}

bool TableWriter::Chunk(std::int32_t columns_per_chunk, std::int32_t first,
                        std::int32_t last) {
  const auto at = std::find_if(
      columns_.begin(), columns_.end(),
      [first](const TDataLink* c) { return c->Column == first; });
  if (at == columns_.end()) return false;
  // With 10 columns at 8 to a chunk, the second chunk has `first` 9 and `last` 10: k is 2, the
  // layout is c|cc, and the rule under the head spans 1-3 because the row label takes a column as
  // well.
  const std::int32_t k = std::min(last - first + 1, columns_per_chunk);
  std::vector<const TDataLink*> chunk;
  for (auto c = at; c != columns_.end() && chunk.size() < static_cast<std::size_t>(k);
       ++c)
    chunk.push_back(*c);
  LatexLineSink& out = *ctx_.Sink;
  out.WriteLine("\\setlength\\LTleft{0pt}");
  out.WriteLine("\\setlength\\LTright{0pt}");
  out.WriteLine("\\begin{longtable}{c|" +
                std::string(static_cast<std::size_t>(k), 'c') + "}");
  LatexLine line(out);
  line << (Parametric() ? "Run & " : "Row & ");
  for (std::size_t j = 0; j < chunk.size(); ++j) {
    line << "$" << TableHeadingText(ctx_, chunk[j]->Title) << "$"
         << (j + 1 < chunk.size() ? " & " : " \\\\");
  }
  line.End();
  line << " & ";
  for (std::size_t j = 0; j < chunk.size(); ++j)
    line << UnitsCell(*chunk[j]) << (j + 1 < chunk.size() ? " & " : " \\\\");
  line.End();
  out.WriteLine("\\cline{1-" + std::to_string(k + 1) + "}");
  const bool sum_row = Parametric() && G().FormatInfo.ShowSum;
  const std::int32_t rows = table_.NR + (sum_row ? 1 : 0);
  // Array rows are labelled from the array's lowest index: with MinArrayNumber 0, row 1 is
  // labelled 0. Other kinds count from 1.
  const std::int32_t first_label =
      kind_ == kArraysKind ? table_.MinArrayNumber : 1;
  for (std::int32_t i = 1; i <= rows; ++i) {
    const bool sum = i > table_.NR;
    line << (sum ? std::string("Sum &")
                 : std::to_string(i - 1 + first_label) + " & ");
    for (std::size_t j = 0; j < chunk.size(); ++j)
      line << DataCell(*chunk[j], i, sum) << (j + 1 < chunk.size() ? " & " : "");
    // The last row gets no row end; its line is closed after the loop.
    if (i < rows) {
      line << " \\\\";
      line.End();
    }
  }
  line.End();
  out.WriteLine("\\end{longtable}");
  return true;
}

// The block whose variables a table's columns name: an integral table's
// block of the same name, else the main program.
const BlockRec& VariableBlockOf(std::int32_t kind,
                                const MultipleTableRec& table) {
  const Globals& g = G();
  if (kind == kIntegralKind) {
    for (std::size_t b = 1; b < g.BlockList.size(); ++b)
      if (g.BlockList[b] && CompareUpperAscii(g.BlockList[b]->Name,
                                              table.Name) == 0)
        return *g.BlockList[b];
  }
  // The main block must exist by now; WriteTablesOfKind returns early without one.
  return *g.MainBlock;
}

void LatexTablesWriteTableSection(LatexReportContext& ctx, std::int32_t kind,
                                  const MultipleTableRec& table,
                                  std::int32_t columns_per_chunk) {
  ctx.Sink->WriteLine("\\subsection*{" + TableKindName(kind) + ":" +
                      HeadingCaption(ctx, table.Name) + "}");
  if (table.PrintDescription && !table.Description.empty()) {
    ctx.Sink->WriteLine(DescriptionToLatex(table.Description));
    ctx.Sink->WriteLine("\\newline");
  }
  TableWriter writer(ctx, kind, table, VariableBlockOf(kind, table));
  const std::int32_t nc = table.NC;
  std::int32_t first = 1;
  // For 10 columns at 8 to a chunk, this writes 1 to 8, then 9 to 10, and stops with `first` at
  // 11. A chunk whose first column does not exist ends the loop early.
  do {
    const std::int32_t last = std::min(first + columns_per_chunk - 1, nc);
    if (!writer.Chunk(columns_per_chunk, first, last)) break;
    first = last + 1;
  } while (first <= nc);
}

}  // namespace

void WriteTablesOfKind(
    LatexReportContext& ctx, std::int32_t kind,
    const std::vector<std::unique_ptr<MultipleTableRec>>& tables,
    std::int32_t columns_per_chunk) {
  if (!G().MainBlock) return;
  // The lower limit keeps the chunk loop moving: with 0, `last` would be first - 1 and `first`
  // would not advance.
  const std::int32_t per_chunk = std::clamp(columns_per_chunk, 1, 20);
  for (const auto& table : tables) {
    if (!table) continue;
    // The print choice is copied for tables that are not printed as well.
    table->HoldPrintSelected = table->PrintSelected;
    if (table->PrintSelected)
      LatexTablesWriteTableSection(ctx, kind, *table, per_chunk);
  }
}

}  // namespace kyv
