// LatexPreamble.cpp - the report's preamble and the clipboard expansion of
// its commands.
#include "typeset/latex/LatexPreamble.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/catalog/PropertyFunctionTable.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "typeset/latex/LatexText.h"

namespace kyv {

namespace {
// A command the translator writes for a property function: its name
// without the backslash, its definition and what replaces it on the
// clipboard.
struct PropertyCommand {
  std::string_view name;
  std::string_view definition;  // the LaTeX of \mathrm{...}
  std::string_view expansion;
};
}  // namespace

// "_" is text-mode LaTeX in none of these: subscripts stand outside the
// \mbox, where math mode holds.
static constexpr std::array<PropertyCommand, 34> kPropertyCommands{{
    {"temperature", "T", "\\mbox{T}"},
    {"pressure", "P", "\\mbox{P}"},
    {"volume", "v", "\\mbox{v}"},
    {"density", "\\rho", "\\rho"},
    {"intenergy", "u", "\\mbox{u}"},
    {"enthalpy", "h", "\\mbox{h}"},
    {"entropy", "s", "\\mbox{s}"},
    {"molarmass", "MW", "\\mbox{MW}"},
    {"enthalpyfusion", "\\Delta h_{fusion}", "\\Delta h_{fusion}"},
    {"quality", "x", "\\mbox{x}"},
    {"viscosity", "\\mu", "\\mu"},
    {"conductivity", "k", "\\mbox{k}"},
    {"prandtl", "P_r", "\\mbox{P}_{r}"},
    {"cp", "c_p", "\\mbox{c}_{p}"},
    {"cv", "c_v", "\\mbox{c}_{v}"},
    {"specheat", "c_p", "\\mbox{c}_{p}"},
    {"soundspeed", "c", "\\mbox{c}"},
    {"wetbulb", "wb", "wb"},
    {"humrat", "\\omega", "\\omega"},
    {"acentricfactor", "\\omega", "\\omega"},
    {"relhum", "\\phi", "\\phi"},
    {"dewpoint", "DP", "\\mbox{DP}"},
    {"volexpcoef", "\\beta", "\\beta"},
    {"compressibilityfactor", "Z", "\\mbox{Z}"},
    {"surfacetension", "\\gamma", "\\gamma"},
    {"tcrit", "T_{crit}", "\\mbox{T}_{crit}"},
    {"pcrit", "P_{crit}", "\\mbox{P}_{crit}"},
    {"vcrit", "v_{crit}", "\\mbox{v}_{crit}"},
    {"ttriple", "T_{triple}", "\\mbox{T}_{triple}"},
    {"fugacity", "fugacity", "\\mbox{fugacity}"},
    {"tsat", "T_{sat}", "\\mbox{T}_{sat}"},
    {"psat", "P_{sat}", "\\mbox{P}_{sat}"},
    {"eklj", "ek_{LJ}", "\\mbox{ek}_{LJ}"},
    {"sigmalj", "\\sigma_{LJ}", "\\sigma_{LJ}"},
}};

static constexpr std::array<std::string_view, 7> kLayoutCommandLines{{
    "\\newcommand{\\abs}[1]{\\left|#1\\right|}",
    "\\newcommand{\\F}[1]{\\mbox{$#1$}}",
    "\\newcommand{\\K}[1]{\\mbox{\\sf#1\\ \\ \\mit}}",
    "\\newcommand{\\KS}[1]{\\mbox{\\sf\\ \\ #1\\ \\ \\mit}}",
    "\\newcommand{\\SC}[1]{\\mbox{`#1'}\\  }",
    "\\newcommand{\\V}[1]{\\mbox{$ #1 $}}",
    "\\newcommand{\\I}{\\mbox{\\hspace{0.20in}}}",
}};

static constexpr std::array<std::string_view, 12> kColourLines{{
    "\\definecolor{silver}{rgb}{0.75,0.75,0.75}",
    "\\definecolor{gray}{rgb}{0.5,0.5,0.5}",
    "\\definecolor{aqua}{rgb}{0.5,1,1}",
    "\\definecolor{navy}{rgb}{0.0,0.0,0.5}",
    "\\definecolor{orange}{rgb}{1.0,0.5,0.0}",
    "\\definecolor{teal}{rgb}{0.25,0.5,0.5}",
    "\\definecolor{olive}{rgb}{0.5,0.5,0.0}",
    "\\definecolor{purple}{rgb}{0.5,0.0,0.5}",
    "\\definecolor{brown}{rgb}{0.5,0.25,0.0}",
    "\\definecolor{fuchsia}{rgb}{1.0,0.5,1.0}",
    "\\definecolor{buff}{rgb}{1.0,0.94,0.80}",
    "\\definecolor{lime}{rgb}{0.5,1.0,0.0}",
}};

static bool IsDefinedPropertyCommand(std::string_view name) {
  for (const PropertyCommand& c : kPropertyCommands)
    if (c.name == name) return true;
  return false;
}

// The property functions whose commands the definitions above leave out,
// each with its name as the function table spells it, "_" escaped. A
// function with "$" gives text, never a command.
static std::vector<PropertyCommand> ProvidedPropertyCommands() {
  static const std::vector<std::pair<std::string, std::string>> kNames = [] {
    std::vector<std::pair<std::string, std::string>> names;
    for (const PropertyFunctionRec& f : PropertyFunctionTable()) {
      if (f.Name.find('$') != std::string_view::npos) continue;
      std::string command = PropertyCommandName(f.Name);
      if (IsDefinedPropertyCommand(command)) continue;
      std::string shown(f.Name);
      ReplaceAllAnsi("_", "\\_", shown);
      names.emplace_back(std::move(command), std::move(shown));
    }
    return names;
  }();
  std::vector<PropertyCommand> out;
  for (const auto& [command, shown] : kNames)
    out.push_back({command, shown, shown});
  return out;
}

// A length for LaTeX: two significant digits, always with a decimal point.
static std::string LatexLength(Real inches) {
  std::string text = FormatValueNoSeparator(DecForm{DecStyle::Auto, 2}, inches);
  std::ranges::replace(text, SettingsState().DecimalSeparator, '.');
  return text;
}

// The value of a geometry edit in inches; false when it is no number.
static bool GeometryInches(const LatexReportOptions& o, std::string_view text,
                           Real& inches) {
  if (TrimSpaces(text).empty()) return false;
  std::int32_t error_pos = 0;
  const Real v = ParseNumberText(text, error_pos);
  if (error_pos != 0) return false;
  inches = o.MarginUnit == "in" ? v : v / 2.54L;
  return true;
}

static void WriteGeometry(const LatexReportContext& ctx) {
  const LatexReportOptions& o = ctx.Options;
  LatexLineSink& out = *ctx.Sink;
  Real v = 0;
  if (GeometryInches(o, o.TopMargin, v))
    out.WriteLine("\\setlength{\\headsep}{" + LatexLength(v - 1.6L) + "in}");
  if (GeometryInches(o, o.TextHeight, v))
    out.WriteLine("\\setlength{\\textheight}{" + LatexLength(v) + "in}");
  if (!o.Landscape) out.WriteLine("\\setlength{\\footskip}{1.0 in}");
  if (GeometryInches(o, o.LeftMargin, v)) {
    const std::string margin = LatexLength(v - 1.2L);
    out.WriteLine("\\setlength{\\oddsidemargin}{" + margin + "in}");
    out.WriteLine("\\setlength{\\evensidemargin}{" + margin + "in}");
  }
  if (GeometryInches(o, o.TextWidth, v))
    out.WriteLine("\\setlength{\\textwidth}{" + LatexLength(v + 0.3L) + "in}");
}

static void WriteCommandDefinitions(LatexLineSink& out) {
  for (const std::string_view line : kLayoutCommandLines) out.WriteLine(line);
  for (const PropertyCommand& c : kPropertyCommands)
    out.WriteLine("\\newcommand{\\" + std::string(c.name) + "}{\\mathrm{" +
                  std::string(c.definition) + "}}");
  // So that every report compiles, whatever property function it calls.
  for (const PropertyCommand& c : ProvidedPropertyCommands())
    out.WriteLine("\\providecommand{\\" + std::string(c.name) + "}{\\mathrm{" +
                  std::string(c.definition) + "}}");
}

static constexpr std::size_t kTitleCapacity = 255;

// The title as text-mode LaTeX: every character LaTeX would read as a
// command is escaped, in one pass.
static std::string EscapeTitle(std::string_view title) {
  std::string out;
  for (const char c : title) {
    switch (c) {
      case '$':
        out += "$\\$$";
        break;
      case '\\':
        out += "$\\backslash$";
        break;
      case '_':
        out += "$\\_$";
        break;
      case '&':
        out += "$\\&$";
        break;
      case '%':
        out += "$\\%$";
        break;
      case '#':
        out += "$\\#$";
        break;
      case '{':
        out += "$\\{$";
        break;
      case '}':
        out += "$\\}$";
        break;
      case '^':
        out += "\\^{}";
        break;
      case '~':
        out += "\\~{}";
        break;
      default:
        out += c;
    }
  }
  return out;
}

static void WriteTitle(const LatexReportContext& ctx) {
  std::string_view title = ctx.Options.Title;
  while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
  title = title.substr(0, kTitleCapacity);
  if (title.empty()) return;
  // Not cut after escaping: a cut would lose the box's closing brace.
  const std::string boxed = "\\mbox{" + EscapeTitle(title) + "}";
  LatexLineSink& out = *ctx.Sink;
  out.WriteLine("\\begin{center}");
  out.WriteLine("\\bf " + boxed);
  out.WriteLine("\\vspace{0.2 in}");
  out.WriteLine("\\end{center}");
}

void WritePreamble(const LatexReportContext& ctx) {
  const LatexReportOptions& o = ctx.Options;
  LatexLineSink& out = *ctx.Sink;
  const std::string size = std::to_string(o.FontSizePt) + "pt";
  out.WriteLine("%LaTeX reported generated by KYV");
  if (o.LeftJustified) {
    out.WriteLine("\\documentclass[" + size + ",fleqn]{article}");
    out.WriteLine("\\mathindent 0.0in");
  } else {
    out.WriteLine("\\documentclass[" + size + "]{article}");
  }
  if (o.Landscape) {
    out.WriteLine("\\usepackage{lscape}");
    out.WriteLine("\\landscape");
  }
  if (!o.NumberPages) out.WriteLine("\\pagestyle{empty}");
  out.WriteLine("\\usepackage[ansinew]{inputenc}");
  out.WriteLine("\\usepackage{times}");
  out.WriteLine("\\usepackage{graphicx}");
  out.WriteLine("\\usepackage{color}");
  for (const std::string_view line : kColourLines) out.WriteLine(line);
  WriteGeometry(ctx);
  out.WriteLine("\\usepackage{longtable}");
  WriteCommandDefinitions(out);
  out.WriteLine("\\begin{document}");
  WriteTitle(ctx);
}

std::string_view ColorNameByNumber(std::int32_t n) {
  static constexpr std::array<std::string_view, 17> kNames{
      "black",  "blue",  "red",    "green",  "purple", "brown",
      "yellow", "green", "olive",  "cyan",   "gray",   "fuchsia",
      "navy",   "teal",  "silver", "orange", "white"};
  if (n < 0 || n >= static_cast<std::int32_t>(kNames.size())) return "black";
  return kNames[static_cast<std::size_t>(n)];
}

// The "}" that closes a group whose opening brace ends before `from`;
// npos when the line ends first.
static std::size_t ClosingBrace(std::string_view line, std::size_t from) {
  int depth = 1;
  for (std::size_t i = from; i < line.size(); ++i) {
    depth += (line[i] == '{') - (line[i] == '}');
    if (depth == 0) return i;
  }
  return std::string_view::npos;
}

// Replaces each `command` (which ends with "{") by `opening`; the group's
// closing brace gets `before` in front of it and `after` behind it, or is
// replaced by `closing` when that is not empty.
static void ExpandGroupCommand(std::string& line, std::string_view command,
                               std::string_view opening,
                               std::string_view before, std::string_view after,
                               std::string_view closing = {}) {
  for (std::size_t p = line.find(command); p != std::string::npos;
       p = line.find(command)) {
    line.replace(p, command.size(), opening);
    const std::size_t close = ClosingBrace(line, p + opening.size());
    if (close == std::string::npos) continue;
    if (!closing.empty()) {
      line.replace(close, 1, closing);
      continue;
    }
    line.insert(close + 1, after);
    line.insert(close, before);
  }
}

// Replaces the name of every `command` that is followed by a blank.
static void ExpandPropertyCommand(std::string& line,
                                  const PropertyCommand& command) {
  std::string name(1, '\\');
  name += command.name;
  const std::string search = name + " ";
  for (std::size_t p = line.find(search); p != std::string::npos;
       p = line.find(search))
    line.replace(p, name.size(), command.expansion);
}

// Deletes each "\color{name}" with the character after it; a colour group
// keeps its own braces. The line's last character always stays.
static void StripColourCommands(std::string& line) {
  static constexpr std::string_view kColour = "\\color{";
  for (std::size_t p = line.find(kColour); p != std::string::npos;
       p = line.find(kColour)) {
    line.erase(p, kColour.size());
    while (p + 1 < line.size()) {
      const char c = line[p];
      line.erase(p, 1);
      if (c == '}') break;
    }
  }
}

void ExpandPreambleMacros(std::string& line) {
  ExpandGroupCommand(line, "\\abs{", "\\left|", "", "", "\\right|");
  ReplaceAllAnsi("\\F{", "\\mbox{", line);
  ExpandGroupCommand(line, "\\K{", "\\mbox{", "\\ ", "");
  ExpandGroupCommand(line, "\\KS{", "\\mbox{\\ ", "\\ ", "");
  ExpandGroupCommand(line, "\\SC{", "\\mbox{'", "'", "\\ ");
  ReplaceAllAnsi("\\V{", "\\mbox{\\it ", line);
  ReplaceAllAnsi("\\I ", "\\mbox{\\hspace{0.20in}} ", line);
  for (const PropertyCommand& c : kPropertyCommands)
    ExpandPropertyCommand(line, c);
  for (const PropertyCommand& c : ProvidedPropertyCommands()) {
    const std::string boxed = "\\mbox{" + std::string(c.expansion) + "}";
    ExpandPropertyCommand(line, {c.name, c.definition, boxed});
  }
  StripColourCommands(line);
  ReplaceAllAnsi("\\!", "", line);
  ReplaceAllAnsi("^{}", "", line);
}

std::string ExpandLatexText(std::string_view latex_text) {
  std::string out;
  while (!latex_text.empty()) {
    std::size_t end = latex_text.find("\r\n");
    const std::size_t skip = end == std::string_view::npos ? 0 : 2;
    if (end == std::string_view::npos) end = latex_text.size();
    std::string line(latex_text.substr(0, end));
    latex_text.remove_prefix(end + skip);
    ExpandPreambleMacros(line);
    out += line;
    out += "\r\n";
  }
  return out;
}

void CopyLatexTextToClipboard(std::string_view latex_text) {
  const std::string out = ExpandLatexText(latex_text);
  Globals& g = G();
  if (g.services != nullptr) g.services->SetClipboardText(out);
}

}  // namespace kyv
