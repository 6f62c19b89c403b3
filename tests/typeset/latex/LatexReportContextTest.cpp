// LatexReportContextTest.cpp - where the report's lines go.
#include "typeset/latex/LatexReportContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"

namespace kyv {
namespace KYV_TEST_UID {

// Writes the same three lines to a memory sink and a file sink through their common base and
// compares the bytes, then checks that a file sink with no folder to write in reports failure.
TEST(LatexLineSinks, LinesEndWithCrLfInMemoryAndInAFile) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = (dir.path() / "r.tex").string();
  // This text is longer than the new report, so anything not truncated would show in the
  // comparison.
  std::ofstream(path) << "an older, longer report that must go\n";
  MemoryLineSink memory;
  {
    FileLineSink file(path);
    for (LatexLineSink* sink : {static_cast<LatexLineSink*>(&memory),
                                static_cast<LatexLineSink*>(&file)}) {
      sink->WriteLine("\\begin{document}");
      sink->WriteLine("");
      sink->WriteLine("x \xE5");
    }
    EXPECT_TRUE(file.Good());
  }
  const std::string expected = "\\begin{document}\r\n\r\nx \xE5\r\n";
  EXPECT_EQ(memory.Text(), expected);
  // Binary mode matters on Windows, where a text read would turn CR LF into LF.
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), expected);
}

TEST(LatexLineSinks, FileThatCannotBeOpenedIsNotGood) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  FileLineSink file((dir.path() / "no such folder" / "r.tex").string());
  file.WriteLine("x");
  EXPECT_FALSE(file.Good());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
