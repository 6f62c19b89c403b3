// MathTypeExportTest.cpp - the LaTeX to MTEF converter read back record by
// record, the decoder of the editor's text data, and the two copy
// commands with a fake translator and a fake editor link.
#include "typeset/MathTypeExport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FixedWidthFontMetrics.h"
#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "compiler/PageSource.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "typeset/FormattedPage.h"

namespace kyv {
namespace KYV_TEST_UID {

using Bytes = std::vector<std::uint8_t>;

// The records after the preamble, each as its bytes.
std::vector<Bytes> Records(const Bytes& mtef) {
  std::vector<Bytes> records;
  std::size_t p = MtefPreamble().size();
  while (p < mtef.size()) {
    std::size_t n = 1;
    switch (mtef[p]) {
      case 1: n = 2; break;
      case 2: n = (mtef[p + 1] & 4) ? 6 : 5; break;
      case 3: n = 5; break;
      case 6: n = 4; break;
      default: n = 1; break;
    }
    records.emplace_back(mtef.begin() + static_cast<std::ptrdiff_t>(p),
                         mtef.begin() + static_cast<std::ptrdiff_t>(
                                            std::min(p + n, mtef.size())));
    p += n;
  }
  return records;
}

std::vector<Bytes> Convert(const std::string& latex) {
  Bytes mtef;
  EXPECT_EQ(LatexToMtef(latex, mtef), MtefStatus::Converted) << latex;
  return Records(mtef);
}

// The 16-bit codes of the character records, in order.
std::vector<std::uint16_t> CharCodes(const std::vector<Bytes>& records) {
  std::vector<std::uint16_t> codes;
  for (const Bytes& r : records)
    if (r[0] == 2 && r.size() >= 5)
      codes.push_back(static_cast<std::uint16_t>(r[3] | (r[4] << 8)));
  return codes;
}

TEST(MathTypeExport, PreambleAndFraction) {
  const auto& preamble = MtefPreamble();
  EXPECT_EQ(preamble.size(), 191u);
  EXPECT_EQ(Bytes(preamble.begin(), preamble.begin() + 12),
            (Bytes{0x05, 0x01, 0x00, 0x05, 0x02, 0x44, 0x53, 0x4D, 0x54, 0x35,
                   0x00, 0x00}));
  Bytes mtef;
  ASSERT_EQ(LatexToMtef("\\begin{displaymath} \r\n\\frac{a}{b}\r\n"
                        "\\end{displaymath}",
                        mtef),
            MtefStatus::Converted);
  EXPECT_EQ(Bytes(mtef.begin() + 191, mtef.end()),
            (Bytes{0x0A, 0x01, 0x00, 0x03, 0x00, 0x0B, 0x00, 0x00, 0x01, 0x00,
                   0x02, 0x00, 0x83, 0x61, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00,
                   0x83, 0x62, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  // The translator's own opening (on the equation's line, with a label)
  // is dropped the same way.
  Bytes numbered;
  ASSERT_EQ(LatexToMtef("\\begin{equation}\\label{KYV Eqn:3}\\frac{a}{b}\r\n"
                        "\\end{equation}",
                        numbered),
            MtefStatus::Converted);
  EXPECT_EQ(numbered, mtef);
}

TEST(MathTypeExport, ConstructsAsRecords) {
  using R = std::vector<Bytes>;
  struct Case {
    const char* latex;
    R records;  // after the opening size and line records
  };
  const Case cases[] = {
      {"x^{2}",
       {{2, 0, 0x83, 'x', 0}, {3, 0, 28, 0, 0}, {11}, {1, 1}, {1, 0},
        {2, 0, 0x88, '2', 0}, {0}, {0}, {10}}},
      {"\\sinh",
       {{2, 2, 0x83, 's', 0}, {2, 0, 0x83, 'i', 0}, {2, 0, 0x83, 'n', 0},
        {2, 0, 0x83, 'h', 0}}},
      {"\\sinx",
       {{2, 2, 0x83, 's', 0}, {2, 0, 0x83, 'i', 0}, {2, 0, 0x83, 'n', 0},
        {2, 0, 0x83, 'x', 0}}},
      {"\\Delta", {{2, 4, 0x84, 0x94, 0x03, 68}}},
      {"\\Pi", {{2, 0, 0x83, 'P', 0}, {2, 0, 0x83, 'i', 0}}},
      {"a\\leq b",
       {{2, 0, 0x83, 'a', 0}, {2, 4, 0x86, 0x64, 0x22, 163},
        {2, 0, 0x83, 'b', 0}}},
      {"\\dot{x}", {{2, 1, 0x83, 'x', 0}, {6, 0, 2, 0}}},
      {"\\left( a \\right)",
       {{3, 0, 1, 3, 0}, {1, 0}, {2, 0, 0x83, 'a', 0}, {0},
        {2, 0, 0x96, 0x28, 0}, {2, 0, 0x96, 0x29, 0}, {0}}},
      {"\\sum\\limits_{i=1}^{n} x}",
       {{3, 0, 16, 112, 0}, {1, 0}, {2, 0, 0x83, 'x', 0}, {0}, {11},
        {1, 0}, {2, 0, 0x83, 'i', 0}, {2, 4, 0x86, '=', 0, '='},
        {2, 0, 0x88, '1', 0}, {0}, {1, 0}, {2, 0, 0x83, 'n', 0}, {0}, {13},
        {2, 4, 0x86, 0x11, 0x22, 229}, {10}, {0}}},
      // The integral closes at the end of its variable: after "x".
      {"\\int_{0}^{1} t\\mbox{\\ d}x + 1",
       {{3, 0, 15, 113, 0}, {1, 0}, {2, 0, 0x83, 't', 0},
        {2, 2, 0x81, ' ', 0}, {2, 0, 0x81, ' ', 0}, {2, 0, 0x81, 'd', 0},
        {2, 0, 0x83, 'x', 0}, {0}, {11}, {1, 0}, {2, 0, 0x88, '0', 0}, {0},
        {1, 0}, {2, 0, 0x88, '1', 0}, {0}, {13},
        {2, 4, 0x86, 0x2B, 0x22, 242}, {10}, {0},
        {2, 4, 0x86, '+', 0, '+'}, {2, 0, 0x88, '1', 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latex);
    std::vector<Bytes> records = Convert(c.latex);
    ASSERT_GE(records.size(), 7u);
    EXPECT_EQ(records[0], Bytes{10});
    EXPECT_EQ(records[1], (Bytes{1, 0}));
    const std::vector<Bytes> ends(records.end() - 4, records.end());
    EXPECT_EQ(ends, std::vector<Bytes>(4, Bytes{0}));
    EXPECT_EQ(R(records.begin() + 2, records.end() - 4), c.records);
  }
}

// The code points of the letters and signs, against the Unicode names
// (written from Python's unicodedata.lookup of each name).
TEST(MathTypeExport, CodePointsFollowTheUnicodeNames) {
  struct Row {
    const char* latex;
    std::uint16_t code;
  };
  const Row rows[] = {
      {"\\alpha", 0x03B1},  // GREEK SMALL LETTER ALPHA
      {"\\beta", 0x03B2},  // GREEK SMALL LETTER BETA
      {"\\chi", 0x03C7},  // GREEK SMALL LETTER CHI
      {"\\delta", 0x03B4},  // GREEK SMALL LETTER DELTA
      {"\\epsilon", 0x03B5},  // GREEK SMALL LETTER EPSILON
      {"\\phi", 0x03C6},  // GREEK SMALL LETTER PHI
      {"\\gamma", 0x03B3},  // GREEK SMALL LETTER GAMMA
      {"\\eta", 0x03B7},  // GREEK SMALL LETTER ETA
      {"\\iota", 0x03B9},  // GREEK SMALL LETTER IOTA
      {"\\varphi", 0x03D5},  // GREEK PHI SYMBOL
      {"\\kappa", 0x03BA},  // GREEK SMALL LETTER KAPPA
      {"\\lambda", 0x03BB},  // GREEK SMALL LETTER LAMDA
      {"\\mu", 0x03BC},  // GREEK SMALL LETTER MU
      {"\\nu", 0x03BD},  // GREEK SMALL LETTER NU
      {"\\pi", 0x03C0},  // GREEK SMALL LETTER PI
      {"\\theta", 0x03B8},  // GREEK SMALL LETTER THETA
      {"\\rho", 0x03C1},  // GREEK SMALL LETTER RHO
      {"\\sigma", 0x03C3},  // GREEK SMALL LETTER SIGMA
      {"\\tau", 0x03C4},  // GREEK SMALL LETTER TAU
      {"\\upsilon", 0x03C5},  // GREEK SMALL LETTER UPSILON
      {"\\omega", 0x03C9},  // GREEK SMALL LETTER OMEGA
      {"\\xi", 0x03BE},  // GREEK SMALL LETTER XI
      {"\\psi", 0x03C8},  // GREEK SMALL LETTER PSI
      {"\\zeta", 0x03B6},  // GREEK SMALL LETTER ZETA
      {"\\Delta", 0x0394},  // GREEK CAPITAL LETTER DELTA
      {"\\Phi", 0x03A6},  // GREEK CAPITAL LETTER PHI
      {"\\Gamma", 0x0393},  // GREEK CAPITAL LETTER GAMMA
      {"\\Lambda", 0x039B},  // GREEK CAPITAL LETTER LAMDA
      {"\\Theta", 0x0398},  // GREEK CAPITAL LETTER THETA
      {"\\Sigma", 0x03A3},  // GREEK CAPITAL LETTER SIGMA
      {"\\Omega", 0x03A9},  // GREEK CAPITAL LETTER OMEGA
      {"\\Xi", 0x039E},  // GREEK CAPITAL LETTER XI
      {"\\Psi", 0x03A8},  // GREEK CAPITAL LETTER PSI
      {"\\leq", 0x2264},  // LESS-THAN OR EQUAL TO
      {"\\geq", 0x2265},  // GREATER-THAN OR EQUAL TO
      {"\\infty", 0x221E},  // INFINITY
      {"\\cdot", 0x22C5},  // DOT OPERATOR
      {"\\times", 0x00D7},  // MULTIPLICATION SIGN
      {"\\sum\\limits_{}^{} }", 0x2211},  // N-ARY SUMMATION
      {"\\prod\\limits_{}^{} }", 0x220F},  // N-ARY PRODUCT
      {"\\int t\\mbox{\\ d}t", 0x222B},  // INTEGRAL
      {"-", 0x2212},  // MINUS SIGN
  };
  for (const Row& row : rows) {
    const std::vector<std::uint16_t> codes = CharCodes(Convert(row.latex));
    EXPECT_NE(std::find(codes.begin(), codes.end(), row.code), codes.end())
        << row.latex;
  }
}

TEST(MathTypeExport, RefusedConversionsHandOverNothing) {
  Bytes mtef;
  std::string long_text;
  for (int i = 0; i < 1200; ++i) long_text += "x+";
  EXPECT_EQ(LatexToMtef(long_text, mtef), MtefStatus::TooComplicated);
  EXPECT_TRUE(mtef.empty());
  EXPECT_EQ(LatexToMtef(std::string(101, '{'), mtef),
            MtefStatus::TooComplicated);
  EXPECT_EQ(LatexToMtef(std::string(100, '{'), mtef), MtefStatus::Converted);
  for (const char* failed : {"a \\right)", "\\left( a \\right.", "\\right"}) {
    EXPECT_EQ(LatexToMtef(failed, mtef), MtefStatus::Failed) << failed;
    EXPECT_TRUE(mtef.empty());
  }
}

TEST(MathTypeExport, DecodesTheEditorsTextData) {
  EXPECT_EQ(DecodeMathTypeClipboard("xxMathType\r\nbaaa"), "1 0 0 ");
  EXPECT_EQ(DecodeMathTypeClipboard("aBaa"), "192 6 0 ");
  EXPECT_EQ(DecodeMathTypeClipboard(""), "0 0 0 ");
  EXPECT_EQ(DecodeMathTypeClipboard("ba% aa\r\nbaaa"), "1 0 0 1 0 0 ");
}

// A translator that keeps what it was given and answers each equation
// line with a display of it.
class FakeTranslator : public LatexTranslator {
 public:
  std::string Translate(std::string_view buffer) override {
    buffers.emplace_back(buffer);
    std::string out;
    std::string_view rest = buffer;
    for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;
         rest.remove_prefix(end + 2))
      out += "\\begin{displaymath} \r\n" + std::string(rest.substr(0, end)) +
             "\r\n\\end{displaymath}\r\n";
    return out;
  }
  std::vector<std::string> buffers;
};

class FakeLink : public MathTypeLink {
 public:
  bool Located() override { return located; }
  Bytes Transform(std::span<const std::uint8_t> mtef) override {
    handed.emplace_back(mtef.begin(), mtef.end());
    if (refuse-- > 0) return {};
    return {0xEE, static_cast<std::uint8_t>(handed.size())};
  }
  bool located = true;
  int refuse = 0;
  std::vector<Bytes> handed;
};

class EquationCopyTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    page_.FontSize = 16;
    page_.AvgCharWidth = 8;
    page_.ClientWidth = 4000;
    const std::string text = "x = 2*y\ny = 3\nz = x + y\n";
    SetEquations(text);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError());
    page_.Source.Text = text;
    FillPageLists(page_.Source);
    page_.DrawFormatEqns();
  }
  // Selects the equations whose text starts with each of `starts`.
  void Select(std::initializer_list<const char*> starts) {
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
      for (const char* s : starts)
        if (e->PEqn.starts_with(s)) e->FormatEqnSelected = true;
  }
  FixedWidthTypesetMetrics metrics_;
  FormattedPage page_{metrics_};
  FakeTranslator translator_;
  FakeLink link_;
};

TEST_F(EquationCopyTest, LatexTakesTheSelectionInPageOrder) {
  Select({"z", "x"});
  const EquationCopy copy = CopyAsLatex(page_, translator_);
  ASSERT_EQ(translator_.buffers.size(), 1u);
  EXPECT_EQ(translator_.buffers[0],
            std::string("x=2*y\r\nz=x+y\r\n") + '\0' + '\0');
  EXPECT_NE(copy.Latex.find("x=2*y"), std::string::npos);
  EXPECT_FALSE(page_.IsSelected(false));
}

TEST_F(EquationCopyTest, MathTypeEquationByEquation) {
  Select({"x", "y"});
  EquationCopy copy = CopyAsMathType(page_, translator_, link_);
  ASSERT_EQ(copy.Equations.size(), 2u);
  EXPECT_EQ(copy.Equations[1], (Bytes{0xEE, 2}));
  ASSERT_EQ(link_.handed.size(), 2u);
  EXPECT_EQ(Bytes(link_.handed[0].begin(), link_.handed[0].begin() + 12),
            Bytes(MtefPreamble().begin(), MtefPreamble().begin() + 12));
  EXPECT_EQ(translator_.buffers[0], std::string("x=2*y\r\n") + '\0' + '\0');
  EXPECT_FALSE(page_.IsSelected(false));
  const std::string rtf = EquationsRichText(copy.Equations);
  EXPECT_EQ(rtf.find("{\\rtf1"), 0u);
  EXPECT_NE(rtf.find("ee01}}\\par\\par "), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("ee02}}\\par\\par "), std::string::npos) << rtf;

  // An equation the editor does not take asks 157; No ends the copy.
  Select({"x", "y", "z"});
  link_.refuse = 1;
  services().answers = {kResultNo};
  copy = CopyAsMathType(page_, translator_, link_);
  EXPECT_TRUE(copy.Equations.empty());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("not properly converted to "
                                          "MathType.  Continue?:  x=2*y"),
            std::string::npos)
      << services().boxes[0].text;
  EXPECT_FALSE(page_.IsSelected(false));
  EXPECT_FALSE(HasError());
}

TEST_F(EquationCopyTest, MissingEditorIsReportedOnce) {
  Select({"x", "y"});
  link_.located = false;
  const EquationCopy copy = CopyAsMathType(page_, translator_, link_);
  EXPECT_TRUE(copy.Equations.empty());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, "Mathtype was not located");
  EXPECT_TRUE(link_.handed.empty());
  EXPECT_FALSE(page_.IsSelected(false));
  EXPECT_FALSE(HasError());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
