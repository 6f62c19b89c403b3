// DiagramFormTest.cpp - the Diagram window's model: which lines of a check
// box's or radio item's equations are kept, the count of drop-down
// entries, and what a document reset leaves.
#include "diagram/DiagramForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/Disposal.h"

namespace kyv {
namespace KYV_TEST_UID {

using DiagramFormTest = CoreTest;

// Equations and directives stay as written, any other line is blanked and
// the line count stays.
TEST_F(DiagramFormTest, JoinEquationLinesKeepsEquationsAndDirectives) {
  struct Case {
    const char* line;
    bool kept;
  };
  const Case cases[] = {
      {"x = 2*y", true},      {"{a comment}", true},   {"\"quoted\"", true},
      {"\\ a note", true},    {"  call Pump(1: x)", true},
      {"$Bookmark 1", true},  {"end", true},           {"  End", true},
      {"Pump.Hide", true},    {"valve.show", true},    {"word", false},
      {"", false},            {"{", false},            {"endless", false},
  };
  std::vector<std::string> lines;
  std::string expected;
  for (const Case& c : cases) {
    if (!lines.empty()) expected.append("\r\n");
    lines.emplace_back(c.line);
    if (c.kept) expected.append(c.line);
  }
  const std::string text = JoinEquationLines(lines);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(SplitEquationLines(text).size(), lines.size());
}

TEST_F(DiagramFormTest, CountsDropDownEntriesOfAllItems) {
  DiagramFormRec& form = DiagramFormState();
  for (const std::size_t n : {3u, 0u, 2u}) {
    form.TextList.push_back(std::make_unique<DiagramTextRec>());
    if (n == 0) continue;
    form.TextList.back()->DropDown.emplace().Items.assign(n, "x");
  }
  EXPECT_EQ(CountDropDownStrings(), 5);
}

TEST_F(DiagramFormTest, ResetClearsTheDiagram) {
  RegisterDiagramResetHook();
  DiagramFormState().TextList.push_back(std::make_unique<DiagramTextRec>());
  DiagramFormState().HotAreaList.push_back(std::make_unique<HotAreaRec>());
  ResetDocument();
  EXPECT_TRUE(DiagramFormState().TextList.empty());
  EXPECT_TRUE(DiagramFormState().HotAreaList.empty());
}

}  // namespace
}  // namespace kyv
