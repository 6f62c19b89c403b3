// LatexEquationsTest.cpp - the Equations section of the LaTeX report and
// "Copy as LaTeX": statements in, lines out; the section of every example
// compiled by pdflatex; generated broken statements.
#include "typeset/latex/LatexEquations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "LatexPassFixture.h"
#include "PdfLatexCheck.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/TextRoutines.h"
#include "platform/SourceData.h"
#include "typeset/latex/LatexMarkers.h"
#include "typeset/latex/LatexPreamble.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs whole statements through WriteEquationsSection and EquationsLatexText and checks the lines
// that come out. Lines points ctx_ at a sink of its own, writes the section and splits the result,
// so a test sets options on ctx_ first and compares plain strings after. Exact comparisons cover
// environments, comments, units, strings and indentation. The later tests look at the copied text,
// compile complete reports with pdflatex and feed in random broken input.
class LatexEquationsTest : public LatexPassTest {
 protected:
  // The section's lines for `text`, its lines ended by CR.
  std::vector<std::string> Lines(const std::string& text) {
    MemoryLineSink sink;
    ctx_.Sink = &sink;
    WriteEquationsSection(ctx_, text, false);
    // The sink dies with this call while ctx_ lives on, so the pointer must not stay behind.
    ctx_.Sink = nullptr;
    std::vector<std::string> lines;
    std::string_view all = sink.Text();
    // Relies on the writer ending its lines with CR LF, two characters that are skipped after each
    // cut. An empty line in the section shows up as an empty string in the result.
    while (!all.empty()) {
      const std::size_t end = all.find("\r\n");
      lines.emplace_back(all.substr(0, end));
      all.remove_prefix(end + 2);
    }
    return lines;
  }
};

using TextLines = std::vector<std::string>;

// Numbered statements use `equation` with a running label, unnumbered ones `displaymath`. A
// semicolon either splits a line into two displays or, with OneEquationPerLine off, stays between
// the statements with an `\I ` gap after it. The section closes with an empty line, hence the
// final "" in the expected lists.
TEST_F(LatexEquationsTest, EnvironmentsNumbersAndSeparators) {
  ctx_.Options.Colour = false;
  EXPECT_EQ(Lines("x=1\ry=2\r"),
            (TextLines{"\\begin{equation}\\label{KYV Eqn:1}x=1", "\\end{equation}",
                   "\\begin{equation}\\label{KYV Eqn:2}y=2", "\\end{equation}",
                   ""}));
  ctx_.Options.EquationNumbers = false;
  EXPECT_EQ(Lines("x=1\ry=2"),
            (TextLines{"\\begin{displaymath} x=1", "\\end{displaymath}",
                   "\\begin{displaymath} y=2", "\\end{displaymath}", ""}));
  EXPECT_EQ(Lines("a=1; b=2"),
            (TextLines{"\\begin{displaymath} a=1", "\\end{displaymath}",
                   "\\begin{displaymath} b=2", "\\end{displaymath}", ""}));
  ctx_.Options.OneEquationPerLine = false;
  EXPECT_EQ(Lines("a=1; b=2"),
            (TextLines{"\\begin{displaymath} a=1; \\I  b=2", "\\end{displaymath}",
                   ""}));
  // A PROCEDURE header keeps its separator whatever the choice.
  ctx_.Options.OneEquationPerLine = true;
  EXPECT_EQ(Lines("PROCEDURE p(a: b; c)\rEND")[0],
            "\\begin{displaymath} \\K{procedure} p \\left( a: b; c \\right) ");
  // A statement continued by "&": no number, the next one indented once.
  ctx_.Options.EquationNumbers = true;
  // The continued first line carries no label but still counts, so the line after it is number 2.
  EXPECT_EQ(Lines("z = a + &\rb\r"),
            (TextLines{"\\begin{displaymath} z = a + ", "\\end{displaymath}",
                   "\\begin{equation}\\I \\label{KYV Eqn:2}b", "\\end{equation}",
                   ""}));
  // A report reads the document's text, its lines ended by LF alone.
  G().EquationsText.Text = "x=1\ny=2\n";
  MemoryLineSink sink;
  ctx_.Sink = &sink;
  // This overload takes no text and writes the section's heading, which the calls made through
  // Lines do not produce.
  WriteEquationsSection(ctx_);
  ctx_.Sink = nullptr;
  EXPECT_EQ(sink.Text(),
            "\\subsection*{Equations}\r\n"
            "\\begin{equation}\\label{KYV Eqn:1}x=1\r\n\\end{equation}\r\n"
            "\\begin{equation}\\label{KYV Eqn:2}y=2\r\n\\end{equation}\r\n\r\n");
}

// A comment behind an equation goes inside its environment, where math mode calls for an `\mbox`.
// With CommentsOnNewLine it follows `\end{equation}` and needs only a font switch. In both forms
// special characters have to suit text, so `&` is escaped and `<` gets its own small math.
TEST_F(LatexEquationsTest, Comments) {
  // The first colour is for plain comments, the second for those that begin with `!`.
  ctx_.CommentColours = {2, 4};  // red, purple
  EXPECT_EQ(Lines("x=y \"a comment\""),
            (TextLines{"\\begin{equation}\\label{KYV Eqn:1}x=y",
                   "{\\color{red} \\mbox{\\I a comment}}", "\\end{equation}",
                   ""}));
  EXPECT_EQ(Lines("x=y \"!A & B < 2\""),
            (TextLines{"\\begin{equation}\\label{KYV Eqn:1}x=y",
                   "{\\color{purple} \\mbox{\\I \\bf A \\& B $<$ 2}}",
                   "\\end{equation}", ""}));
  ctx_.Options.CommentsOnNewLine = true;
  EXPECT_EQ(Lines("x=y \"a comment\""),
            (TextLines{"\\begin{equation}\\label{KYV Eqn:1}x=y", "\\end{equation}",
                   "{\\color{red} \\rm a comment}", ""}));
  // A comment alone starts a paragraph; "!" sets it bold in the second
  // colour; tabs are spaced.
  ctx_.Options.Colour = true;
  // Two comments in a row give two paragraphs, each with an empty line, a `\vspace` and
  // `\noindent` before its text. The `!` itself is not printed, and `->` becomes an arrow in math
  // mode.
  EXPECT_EQ(Lines("\"!Bold\ttext\"\r\"plain -> on\"\r"),
            (TextLines{"", "\\vspace{0.10in}", "\\noindent",
                   "{\\color{purple} \\bf Bold \\hspace{0.20in} text}", "",
                   "\\vspace{0.10in}", "\\noindent",
                   "{\\color{red} \\rm plain $\\rightarrow$ on}", ""}));
  // Brace comments and "//" lines write nothing.
  EXPECT_EQ(Lines("{one {nested}} w = 1\r// not this\r{open"),
            (TextLines{"\\begin{equation}\\label{KYV Eqn:1}w = 1",
                   "\\end{equation}", ""}));
}

TEST_F(LatexEquationsTest, UnitsIndicesAndParentheses) {
  // Returns the first line of the section, which is enough here because the closing
  // `\end{equation}` never differs. at(0) throws should the section be empty.
  const auto line = [this](const std::string& text) {
    return Lines(text).at(0);
  };
  EXPECT_EQ(line("x = 5 [m]"),
            "\\begin{equation}\\label{KYV Eqn:1}x = 5   \\   \\left[ \\rm m "
            "\\right]");
  // The Part's last edge case: the caret before the product's dot, the
  // negative exponent parenthesised and its dash boxed.
  EXPECT_NE(line("c = 4.2E3 [kJ/kg-K]")
                .find("4.2\\times 10^{3}   \\   \\left[ \\rm kJ/kg^{} \\! \\cdot "
                      "\\!K \\right]"),
            std::string::npos)
      << line("c = 4.2E3 [kJ/kg-K]");
  // The minus of an exponent goes into an `\mbox`, which sets it as a short dash and not as a
  // minus sign with math spacing.
  EXPECT_NE(line("g = 9.81 [m/s^-2]").find("\\rm m/s^{ \\mbox{-}2} \\right]"),
            std::string::npos)
      << line("g = 9.81 [m/s^-2]");
  // After a name the bracket is an index; after "=" an array constant.
  EXPECT_EQ(line("A[2] = 4"), "\\begin{equation}\\label{KYV Eqn:1}A_{2} = 4");
  // TeX demands a `\right` for every `\left`. A side missing in the statement is filled with the
  // invisible delimiter, `\right.` here and `\left.` for the stray closing parenthesis in the next
  // check.
  EXPECT_EQ(line("y = (a+b"),
            "\\begin{equation}\\label{KYV Eqn:1}y =  \\left( a+b \\right.");
  EXPECT_EQ(line("y = a+b)"),
            "\\begin{equation}\\label{KYV Eqn:1}\\left. y = a+b \\right) ");
  // Index 6 is the bracket itself: `x = 5 ` takes up the places 0 to 5.
  const std::string units = "x = 5 [m]";
  EXPECT_TRUE(IsUnitsBracket(ctx_, units, 6));
  // What stands before the bracket decides, blanks aside. A number, with or without an exponent, a
  // closing parenthesis or nothing at all makes it units; a name or an equals sign does not. In `x
  // = a*3 [m]` the operand next to the bracket is the number 3, so the name before the `*` has no
  // effect.
  for (const auto& [text, at, expected] :
       std::vector<std::tuple<std::string, std::size_t, bool>>{
           {"x = 2.5E3 [kg]", 10, true},
           {"x = 2.5e-3[kg]", 10, true},
           {"x = A [m]", 6, false},
           {"y = [1,2]", 4, false},
           {"x = (a+2) [m]", 10, true},
           {"[m]", 0, true},
           {"x = a*3 [m]", 8, true}}) {
    EXPECT_EQ(IsUnitsBracket(ctx_, text, at), expected) << text;
  }
}

TEST_F(LatexEquationsTest, DirectivesAndStrings) {
  // A directive is copied as it was typed into a `verbatim` block. The block's end shares its
  // output line with the next statement, since no line break is written between them.
  EXPECT_EQ(Lines("$TabStops 1 in\rx=1"),
            (TextLines{"\\begin{verbatim}", "$TabStops 1 in",
                   "\\end{verbatim}  \\begin{equation}\\label{KYV Eqn:1}x=1",
                   "\\end{equation}", ""}));
  // Braces are comments in a directive too, so none ends the block.
  EXPECT_EQ(Lines("$X \\end{verbatim} \\input{x}"),
            (TextLines{"\\begin{verbatim}", "$X \\end \\input",
                       "\\end{verbatim}  "}));
  // Inside `\SC{}` the text is set as text, so `_` and `%` get a backslash.
  EXPECT_EQ(Lines("s$ = 'it_s 50%'")[0],
            "\\begin{equation}\\label{KYV Eqn:1}s\\$ = \\SC{it\\_s 50\\%}");
  // A backslash and braces in a string stay text and keep groups whole.
  EXPECT_EQ(Lines("s$ = 'a\\b c}|'")[0],
            "\\begin{equation}\\label{KYV Eqn:1}s\\$ = "
            "\\SC{a\\textbackslash{}b c\\}}");
  // An unclosed quote leaves the text in the statement.
  std::string line = "a = 'x' + 'y";
  // The closed string leaves one marker in the line and its text is kept outside it. Restoring
  // therefore needs the same context, and the two calls belong together as a pair.
  ExtractStringConstants(ctx_, line);
  EXPECT_EQ(line, std::string("a = ") + kLatexStringConstant + " + 'y");
  // Puts the kept text back inside `\SC{}`. The unclosed `'y` was never taken out and is
  // unchanged.
  RestoreStringConstants(ctx_, line);
  EXPECT_EQ(line, "a = \\SC{x} + 'y");
}

TEST_F(LatexEquationsTest, ProceduralCodeIndentation) {
  // Without numbers all statements use the same environment, so the expected lines differ in their
  // indentation alone.
  ctx_.Options.EquationNumbers = false;
  // One `\I ` is written per open block: one in the function's body, two inside the IF. ELSE and
  // ENDIF stand at the level of their IF, and END at that of FUNCTION. The `\vspace` after END
  // sets the routine off from the equation that follows.
  const TextLines lines = Lines(
      "FUNCTION f(a)\rIF a > 1 THEN\rf := 2\rELSE\rf := 3\rENDIF\rEND\r"
      "y = f(2)\r");
  EXPECT_EQ(lines,
            (TextLines{"\\begin{displaymath} \\K{function} f \\left( a \\right) ",
                       "\\end{displaymath}",
                       "\\begin{displaymath} \\I \\K{If} a  > 1 \\KS{then}",
                       "\\end{displaymath}",
                       "\\begin{displaymath} \\I \\I f := 2",
                       "\\end{displaymath}",
                       "\\begin{displaymath} \\I \\K{else}",
                       "\\end{displaymath}",
                       "\\begin{displaymath} \\I \\I f := 3",
                       "\\end{displaymath}",
                       "\\begin{displaymath} \\I \\K{endif}",
                       "\\end{displaymath}",
                       "\\begin{displaymath} \\K{end}",
                       "\\end{displaymath}",
                       "\\vspace{0.1 in}",
                       "\\begin{displaymath} y = f \\left( 2 \\right) ",
                       "\\end{displaymath}",
                       ""}));

  const auto first_lines = [this](const std::string& text) {
    TextLines out;
    for (const std::string& l : Lines(text))
      if (l.rfind("\\begin", 0) == 0) out.push_back(l);
    return out;
  };
  // A one-line IF opens no block; ENDX and PRINTER are names; a keyword
  // after other text is set with \KS{; a DUPLICATE body is indented, its
  // END not.
  EXPECT_EQ(first_lines("FUNCTION g(a)\rIF (a > 1) THEN g := 2\rg := 3\rEND"),
            (TextLines{"\\begin{displaymath} \\K{function} g \\left( a \\right) ",
                   "\\begin{displaymath} \\I \\K{If}{ \\left( a  > 1 \\right) } "
                   "\\KS{then} g := 2",
                   "\\begin{displaymath} \\I g := 3",
                   "\\begin{displaymath} \\K{end}"}));
  EXPECT_EQ(first_lines("ENDX = 1\rPRINTER = 2\rx = 3 ELSE"),
            (TextLines{"\\begin{displaymath} \\V{ENDX}  = 1",
                   "\\begin{displaymath} \\V{PRINTER}  = 2",
                   "\\begin{displaymath} x = 3 \\KS{else}"}));
  EXPECT_EQ(first_lines("DUPLICATE i=1,3\rx[i] = i\rEND\rz = 1"),
            (TextLines{"\\begin{displaymath} \\K{duplicate} i=1,\\ 3",
                   "\\begin{displaymath} \\I x_{i} = i",
                   "\\begin{displaymath} \\K{end}",
                   "\\begin{displaymath} z = 1"}));
  // UNTIL closes the block before it is written, so it lines up with REPEAT while the statement
  // between them is one level deeper.
  EXPECT_EQ(first_lines("PROCEDURE p(a: b)\rREPEAT\rb := b + 1\r"
                        "UNTIL (b >= a)\rEND"),
            (TextLines{"\\begin{displaymath} \\K{procedure} p \\left( a: b "
                   "\\right) ",
                   "\\begin{displaymath} \\I \\K{repeat}",
                   "\\begin{displaymath} \\I \\I b := b + 1",
                   "\\begin{displaymath} \\I \\K{until}  \\left( b \\geq  a "
                   "\\right) ",
                   "\\begin{displaymath} \\K{end}"}));
}

TEST_F(LatexEquationsTest, CopyAsLatexExpandsTheCommands) {
  // The buffer ends in two zero characters, added one by one because a literal would stop at the
  // first. They leave no trace in the expected text.
  const std::string buffer = std::string("x_1 = 2*y\r\nT = 5 [C] \"!hot\"\r\n") +
                             '\0' + '\0';
  const std::string latex = EquationsLatexText(buffer);
  // The copy has neither numbers nor colours, and the `\I ` before the comment appears as the
  // `\mbox{\hspace{0.20in}}` it stands for.
  EXPECT_EQ(latex,
            "\\begin{displaymath} x_{1} = 2\\cdot y\r\n"
            "\\end{displaymath}\r\n"
            "\\begin{displaymath} T = 5   \\   \\left[ \\rm C \\right]\r\n"
            "{ \\mbox{\\mbox{\\hspace{0.20in}} \\bf hot}}\r\n"
            "\\end{displaymath}\r\n"
            "\r\n");
  // Procedural code, strings and names use the report's own commands.
  const std::string code = EquationsLatexText(
      "FUNCTION f(ab)\r\nIF ab > 1 THEN\r\nf := 'yes'\r\nELSE\r\n"
      "f := ab\r\nENDIF\r\nEND\r\n");
  // The opening brace or blank belongs to the search text, so longer commands that merely start
  // with the same letters are not counted.
  for (const char* command : {"\\I ", "\\K{", "\\KS{", "\\SC{", "\\V{",
                              "\\F{", "\\color"})
    EXPECT_EQ(code.find(command), std::string::npos) << command << "\n" << code;
}

// An array assignment as the formatted page copies it keeps every element.
TEST_F(LatexEquationsTest, CopyAsLatexKeepsAnArrayAssignmentWhole) {
  const std::string latex = EquationsLatexText(
      std::string("k[1..3] = [0.5, 1.2, 0.3]\r\n") + '\0' + '\0');
  for (const char* part : {"0.5", "1.2", "0.3"})
    EXPECT_NE(latex.find(part), std::string::npos) << part << "\n" << latex;
  // Finding `k_{1} =` would mean that the assignment was written element by element and not as one
  // statement.
  EXPECT_EQ(latex.find("k_{1} ="), std::string::npos) << latex;
}

// Every construct the section meets, and every example of the repository,
// compiled with the report's preamble.
TEST_F(LatexEquationsTest, SectionsCompile) {
  if (!HasPdfLatex()) GTEST_SKIP() << "pdflatex is not installed";
  // The constructs text and the examples may use CONVERT, which needs the units table.
  LoadUnitsFile(SourceDataFolder());
  std::vector<std::pair<std::string, std::string>> texts = {
      {"constructs",
       "\"Every construct\"\r{brace} $TabStops 1 in\r"
       "FUNCTION f(a, b)\r  IF (a > b) THEN\r    f := a^2 \"!larger\"\r"
       "  ELSE\r    f := sqrt(abs(b))\r  ENDIF\rEND\r"
       "PROCEDURE p(x: y, z)\r  REPEAT\r    x := x - 1\r  UNTIL (x <= 0)\r"
       "  y := x; z := 2*x\rEND\r"
       "DUPLICATE i=1,3\r  v[i] = i*2.5E3 [kJ/kg-K]\rEND\r"
       "h = Enthalpy(R134a, T=T1, P=200 [kPa]) + INTEGRAL(x^2, x, 0, 1)\r"
       "s = SUM(v[i], i=1, 3) + CONVERT(kJ, J) + FACTORIAL(4) &\r"
       "  + dX\\dt + T_dot + alpha_bar \"comment with 50% & $ # { }\"\r"
       "s$ = 'a\\b_c {d} 50%'; q = sin(x)*cos(y)/(1+x)\r"
       "g = 9.81 [m/s^-2]\rT1 = 300 [K]; x = 1\r"}};
  const std::filesystem::path examples = KYV_EXAMPLES_DIR;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".txt") continue;
    // Binary mode keeps the file's line ends as they are, so the replacement below sees the real
    // bytes on any platform.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    // The section takes CR as the end of a line. A file with CR LF thus gets two of them, which
    // adds an empty line between statements.
    std::replace(text.begin(), text.end(), '\n', '\r');
    texts.emplace_back(entry.path().filename().string(), text);
  }
  // The list already holds the constructs text, so this asks for at least five example files.
  // Without it an almost empty folder would let the test pass having compiled next to nothing.
  ASSERT_GT(texts.size(), 5u);
  for (const auto& [name, text] : texts) {
    SCOPED_TRACE(name);
    // A new context and sink per text keep the reports apart, so an error belongs to the text
    // named in the trace.
    LatexReportContext ctx = MakeLatexReportContext();
    MemoryLineSink sink;
    ctx.Sink = &sink;
    WritePreamble(ctx);
    WriteEquationsSection(ctx, text, true);
    sink.WriteLine("\\end{document}");
    EXPECT_EQ(PdfLatexErrors(sink.Text()), "");
  }
  // A copy's text, its commands expanded, in an article with the preamble.
  LatexReportContext ctx = MakeLatexReportContext();
  MemoryLineSink sink;
  ctx.Sink = &sink;
  WritePreamble(ctx);
  // The constructs text was put in first and is used again here. Its CR line ends are turned into
  // LF and then into CR LF, the form the copy tests pass in.
  std::string buffer = texts[0].second;
  std::replace(buffer.begin(), buffer.end(), '\r', '\n');
  ReplaceAllAnsi("\n", "\r\n", buffer);
  EXPECT_EQ(PdfLatexErrors(sink.Text() + EquationsLatexText(buffer + '\0' + '\0') +
                           "\\end{document}\r\n"),
            "");
}

// Generated statements of broken pieces (unclosed quotes, braces and
// brackets, control bytes) translate without a fault.
TEST_F(LatexEquationsTest, BrokenStatementsTranslate) {
  const std::vector<std::string> pieces = {
      "x", "=", "(", ")", "[", "]", "{", "}", "\"", "'", "\r", "\n", "&",
      ";", "$", "\\", "2.5E3", "[m]", "IF ", " THEN", "ELSE", "ENDIF",
      "END", "REPEAT", "UNTIL", "FUNCTION f(a)", "DUPLICATE", "!", "^-",
      "-", "/", "**", "`", "\x0B", "\x19", "\x1E", "\x1F", "\t", " ",
      "SUM(", "INTEGRAL(", "CONVERT(", "Enthalpy(", " for ", " to "};
  // The fixed seed gives the same statements on every run with a given standard library, so a
  // failure can be repeated.
  std::mt19937 random(20261217);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(1, 60);
  for (int n = 0; n < 400; ++n) {
    std::string text;
    for (int k = length(random); k > 0; --k) text += pieces[pick(random)];
    // Exactly one value of `b` fits each round, namely 11 + n % 21: round 0 appends byte 11, round
    // 20 byte 31, round 21 byte 11 again. Over 400 rounds each of these control bytes ends at
    // least 19 statements.
    for (int b = 11; b <= 31; ++b)
      if (n % 21 == b - 11) text += static_cast<char>(b);
    MemoryLineSink sink;
    ctx_.Sink = &sink;
    WriteEquationsSection(ctx_, text, true);
    // A generous limit that catches output growing out of hand: a text of 10 characters may give
    // just under 3000. The statement is printed on failure.
    EXPECT_LT(sink.Text().size(), 200 * text.size() + 1000) << text;
  }
  // The last round's sink is already gone, so the pointer to it is cleared before the fixture is
  // torn down.
  ctx_.Sink = nullptr;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
