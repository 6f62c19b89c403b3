// ArrayEditorCliTest.cpp - the blocks the Array Editor writes, in both
// notations, saved as an equation file, solve in kyv-cli to the values
// entered, each in its row and column.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"
#include "app/ArrayEditorModel.h"

namespace kyv {
namespace KYV_TEST_UID {

class ArrayEditorCli : public CliDocumentFixture {};

std::string Block(const ArrayEditorModel& m) {
  std::string text;
  for (const std::string& line : m.BlockLines(30)) text += line + "\n";
  return text;
}

TEST_F(ArrayEditorCli, WrittenBlocksSolveToTheValuesEntered) {
  for (const bool range : {true, false}) {
    SCOPED_TRACE(range ? "range notation" : "element notation");
    ArrayEditorModel x;
    x.Name = "X";
    x.RangeNotation = range;
    x.Resize(3, 1);
    x.SetCell(1, 1, "1.5");
    x.SetCell(2, 1, "2");
    x.SetCell(3, 1, "3");
    ArrayEditorModel m;
    m.Name = "M";
    m.RangeNotation = range;
    m.Resize(2, 2);
    m.SetCell(1, 1, "1");
    m.SetCell(1, 2, "2");
    m.SetCell(2, 1, "3");
    m.SetCell(2, 2, "4");
    const std::string text = Block(x) + Block(m) +
                             "s = X[1] + X[2] + X[3]\n"
                             "t = 10*M[1,2] + M[2,1]\n";
    const CliResult r = Solve(text);
    ASSERT_EQ(r.status, kSolved) << r.err << "\n" << text;
    const auto values = SolutionValues(r.out);
    ASSERT_TRUE(values.count("s") && values.count("t")) << r.out;
    EXPECT_DOUBLE_EQ(values.at("s"), 6.5);
    EXPECT_DOUBLE_EQ(values.at("t"), 23.0);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
