// LatexPassCorpusTest.cpp - the structure and call passes on a generated
// corpus of broken statements: unbalanced parentheses, brackets and braces,
// empty arguments, keywords at the end, stray markers, 255 characters. Each
// pass must end and stay in bounds (the sanitizer build watches the
// latter); none may blow the text up.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/ErrorState.h"
#include "core/settings/CharacterSets.h"
#include "typeset/latex/LatexCalls.h"
#include "typeset/latex/LatexMarkers.h"
#include "typeset/latex/LatexStructures.h"

namespace kyv {
namespace KYV_TEST_UID {

// The pieces statements are made of: the keywords and LaTeX the passes
// look for, with the characters that end or open their parts.
static std::vector<std::string> Pieces() {
  const std::string m28(1, kLatexArgumentOpen), m29(1, kLatexArgumentClose);
  return {"(",
          ")",
          "[",
          "]",
          "{",
          "}",
          ",",
          ";",
          "=",
          "/",
          "+",
          "-",
          "^",
          " ",
          "\r",
          "\"",
          "x",
          "ab",
          "d",
          "2E-3",
          "sin",
          "FACTORIAL",
          "CONVERT",
          "ConvertTemp",
          "INTEGRAL \\left(",
          "INTEGRALTABLE",
          " \\left( ",
          " \\right) ",
          "\\right)",
          "\\F{SUM}" + m28 + " \\left(",
          "\\mbox{Product}" + m28 + " \\left(",
          "i=1",
          "Enthalpy \\",
          "\\sigma_LJ ",
          "\\sqrt",
          "\\abs{",
          "\\V{d",
          "\\V",
          "INTERPOLATE",
          "$}",
          "kJ",
          std::string(1, kLatexBackslash),
          m28,
          m29,
          std::string(1, kLatexPlainBracket),
          std::string(1, kLatexPlainSlash),
          std::string(1, kLatexDollar),
          std::string(1, kLatexPercent),
          std::string(1, kLatexPending),
          std::string(1, kLatexNotACall)};
}

// Texts of up to 255 characters, the same ones every run.
static std::vector<std::string> Corpus() {
  const std::vector<std::string> pieces = Pieces();
  std::vector<std::string> corpus = {
      "", "(", ")", "/", "CONVERT(", "FACTORIAL(", std::string(255, '('),
      std::string(255, '/'), std::string(255, ','), std::string(255, ')')};
  std::mt19937 random(20261217);
  for (int n = 0; n < 1500; ++n) {
    std::string text;
    const std::size_t length = 1 + random() % 255;
    while (text.size() < length) text += pieces[random() % pieces.size()];
    text.resize(length);
    corpus.push_back(std::move(text));
  }
  return corpus;
}

class LatexPassCorpus : public CoreTest {
 protected:
  void TearDown() override { SetSeparatorCharacterSets('.'); }
};

TEST_F(LatexPassCorpus, EveryPassEndsWithinBounds) {
  using Pass = std::function<void(const LatexReportContext&, std::string&)>;
  const std::vector<std::pair<const char*, Pass>> passes = {
      {"fractions",
       [](auto& c, auto& t) { t = FractionsToLatex(c, std::move(t)); }},
      {"integral", [](auto& c, auto& t) { IntegralToLatex(c, t); }},
      {"sum", [](auto& c, auto& t) { SumProductToLatex(c, "SUM", t); }},
      {"product",
       [](auto& c, auto& t) { SumProductToLatex(c, "PRODUCT", t); }},
      {"convert", [](auto& c, auto& t) { ConvertToLatex(c, t); }},
      {"names", [](auto& c, auto& t) { FunctionNamesToLatex(c, t); }},
      {"factorial", [](auto& c, auto& t) { FactorialToLatex(c, t); }},
      {"properties", [](auto& c, auto& t) { PropertyFunctionsToLatex(c, t); }},
      {"separators", [](auto& c, auto& t) { SpaceArgumentSeparators(c, t); }},
      {"sqrt", [](auto&, auto& t) { SqrtToLatex(t); }},
      {"abs", [](auto&, auto& t) { AbsToLatex(t); }},
      {"derivatives", [](auto&, auto& t) { DerivativesToLatex(t); }},
      {"named arguments",
       [](auto& c, auto& t) { NamedArgumentsToLatex(c, t); }},
      {"dollars", [](auto&, auto& t) { EscapeDollarBeforeBrace(t); }},
  };
  const std::vector<std::string> corpus = Corpus();
  for (const char decimal : {'.', ','}) {
    SetSeparatorCharacterSets(decimal);
    const LatexReportContext ctx = MakeLatexReportContext();
    for (const auto& [name, pass] : passes) {
      SCOPED_TRACE(name);
      for (const std::string& statement : corpus) {
        std::string text = statement;
        pass(ctx, text);
        ASSERT_LT(text.size(), 64u * 1024u) << statement;
        ASSERT_FALSE(HasError()) << statement;
      }
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
