// LatexPassFixture.h - what the tests of the translator's passes share: a
// fresh shared area with the report context for a decimal point, and
// tables of text cases run through one pass.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/settings/CharacterSets.h"
#include "typeset/latex/LatexReportContext.h"

namespace kyv {

class LatexPassTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetSeparatorCharacterSets('.');
    ctx_ = MakeLatexReportContext();
  }
  void TearDown() override { SetSeparatorCharacterSets('.'); }
  // The context of a user who types a decimal comma.
  LatexReportContext CommaContext() {
    SetSeparatorCharacterSets(',');
    return MakeLatexReportContext();
  }
  LatexReportContext ctx_;
};

struct LatexPassCase {
  const char* name;
  std::string from;
  std::string to;
};

// Runs `pass` on each case's text and compares the result with the case's.
template <typename Pass>
void ExpectLatexPass(std::span<const LatexPassCase> cases, Pass pass) {
  for (const LatexPassCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.from;
    pass(text);
    EXPECT_EQ(text, c.to);
  }
}

// The same for a table written in place.
template <typename Pass>
void ExpectLatexPass(const std::vector<LatexPassCase>& cases, Pass pass) {
  ExpectLatexPass(std::span<const LatexPassCase>(cases), pass);
}

}  // namespace kyv
