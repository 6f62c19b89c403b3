// DiagramFormTest.cpp - the Diagram window's model: which lines of a check
// box's or radio item's equations are kept, the count of drop-down
// entries, and what a document reset leaves.
#include "diagram/DiagramForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/Disposal.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"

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

// Plot buttons keep opening the plot they opened when plots move or go;
// other buttons' tags are not plot numbers.
TEST_F(DiagramFormTest, PlotButtonsFollowTheirPlots) {
  RegisterDiagramPlotHooks();
  for (int i = 0; i < 4; ++i) AppendNewPlot(PlotFormState());
  auto& buttons = DiagramFormState().ButtonList;
  const auto add = [&](TButtonType type, std::int32_t tag) {
    buttons.push_back(std::make_unique<TPlotButton>());
    buttons.back()->ButtonType = type;
    buttons.back()->Tag = tag;
  };
  for (const std::int32_t tag : {3, 1, 2, 4}) add(TButtonType::PlotBButton, tag);
  add(TButtonType::LinkBButton, 1);
  const auto tags = [&] {
    std::vector<std::int32_t> t;
    for (const auto& b : buttons) t.push_back(b->Tag);
    return t;
  };
  MovePlotTab(PlotFormState(), 2, 0);
  EXPECT_EQ(tags(), (std::vector<std::int32_t>{1, 2, 3, 4, 1}));
  // Plot 3 (the old plot 2) goes: its button with it, plot 4's moves down.
  EXPECT_TRUE(DeletePlotFromTab(PlotFormState(), 2));
  EXPECT_EQ(tags(), (std::vector<std::int32_t>{1, 2, 3, 1}));
  PlotHooks() = {};
}

}  // namespace
}  // namespace kyv
