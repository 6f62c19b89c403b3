// LatexCompileTest.cpp - the preamble and the clipboard expansion checked by
// pdflatex: every command the translator may write compiles.
#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"
#include "LatexCommandRows.h"
#include "PdfLatexCheck.h"
#include "core/settings/CharacterSets.h"
#include "reports/latex/LatexPreamble.h"

namespace kyv {
namespace KYV_TEST_UID {

// The command a definition line defines, with its backslash.
static std::string DefinedCommand(std::string_view definition) {
  const std::size_t open = definition.find('{') + 1;
  return std::string(definition.substr(open, definition.find('}') - open));
}

// One use of each of the 64 commands, in math mode as the translator
// writes them; property commands are followed by a blank and a call.
static std::string UseOfEveryCommand() {
  std::string uses =
      "\\abs{x+\\V{ab}} \\F{f}(x) \\K{if} \\KS{then} \\SC{text} \\V{xy} \\I ";
  for (std::size_t i = 7; i < std::size(kDefinitions); ++i)
    uses += DefinedCommand(kDefinitions[i]) + " \\left( \\F{Water} \\right) ";
  for (const auto& row : kProvided)
    uses += std::string("\\") + row[0] + " \\left( x \\right) ";
  return uses;
}

class LatexCompile : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    if (!HasPdfLatex()) GTEST_SKIP() << "pdflatex is not installed";
    SetSeparatorCharacterSets('.');
  }
};

TEST_F(LatexCompile, CheckCatchesAnUndefinedCommand) {
  EXPECT_NE(PdfLatexErrors("\\documentclass{article}\r\n\\begin{document}"
                           "\r\n$\\freezingpt x$\r\n\\end{document}\r\n"),
            "");
}

TEST_F(LatexCompile, PreambleWithEveryCommand) {
  const struct {
    const char* name;
    bool landscape;
    bool left;
    const char* unit;
  } cases[] = {
      {"portrait, left, inches", false, true, "in"},
      {"landscape, centred, centimetres", true, false, "cm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LatexReportContext ctx = MakeLatexReportContext();
    MemoryLineSink sink;
    ctx.Sink = &sink;
    ctx.Options.Landscape = c.landscape;
    ctx.Options.LeftJustified = c.left;
    ctx.Options.MarginUnit = c.unit;
    ctx.Options.Title = "Boiler $5 {a}^b~c \\ d_e & 10% #1";
    WritePreamble(ctx);
    sink.WriteLine("\\begin{equation}" + UseOfEveryCommand() +
                   "\\end{equation}");
    sink.WriteLine("{\\color{teal} $x$} {\\color{" +
                   std::string(ColorNameByNumber(13)) + "} y}");
    sink.WriteLine("\\end{document}");
    EXPECT_EQ(PdfLatexErrors(sink.Text()), "");
  }
}

TEST_F(LatexCompile, ExpansionsInAMinimalArticle) {
  std::string line = "$" + UseOfEveryCommand() + "$ {\\color{red}x}";
  ExpandPreambleMacros(line);
  const std::string document =
      "\\documentclass{article}\r\n\\begin{document}\r\n" + line +
      "\r\n\\end{document}\r\n";
  EXPECT_EQ(PdfLatexErrors(document), "");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
