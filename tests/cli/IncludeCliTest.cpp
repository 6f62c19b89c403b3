// IncludeCliTest.cpp - $INCLUDE through kyv-cli: a document that includes
// a text file of equations, an error inside the file, a missing file, an
// include cycle and a variable-information file.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"
#include "core/messages/MessageTable.h"

namespace kyv {
namespace KYV_TEST_UID {

class IncludeCli : public CliDocumentFixture {
 protected:
  // Runs kyv-cli on the document `name` below the test folder.
  CliResult SolveFile(const std::string& name) {
    return RunKyvCli({(Dir() / name).string()}, Dir());
  }
};

// Q = m*cp*(T2 - T1) = 2*4.18*(80 - 15) = 543.4; the inputs come from a
// file in a subfolder, named with "\" and another letter case.
TEST_F(IncludeCli, DocumentIncludesATextFileOfEquations) {
  WriteFile("Parts/water.txt", "m = 2\ncp = 4.18\nT1 = 15; T2 = 80\n");
  WriteFile("heat.txt",
            "Q = m*cp*(T2 - T1)\n$INCLUDE parts\\Water.TXT \"the inputs\"\n");
  const CliResult r = SolveFile("heat.txt");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "cp=4.18\nm=2\nQ=543.4\nT1=15\nT2=80\n\n");
}

// A file written with a decimal comma: rho*V = 998.2*0.5 = 499.1.
TEST_F(IncludeCli, FileWithDecimalCommaMark) {
  WriteFile("eu.txt", "{$DS,}\nrho = 998,2: V = 0,5\n");
  WriteFile("main.txt", "M = rho*V\n$INCLUDE eu.txt\n");
  const CliResult r = SolveFile("main.txt");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "M=499.1\nrho=998.2\nV=0.5\n\n");
}

// cp = (4.18 lacks its ")": the error names the $INCLUDE line of the
// document.
TEST_F(IncludeCli, ErrorInTheFileReportsTheIncludeLine) {
  WriteFile("bad.txt", "m = 2.5\ncp = (4.18\n");
  WriteFile("doc.txt", "x = 1\n$INCLUDE bad.txt\ny = 2\n");
  const CliResult r = SolveFile("doc.txt");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  const std::string expected = "Error 1: " + std::string(MessageTemplate(1)) +
                               "\n  line 2: $INCLUDE bad.txt\n";
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
}

// Nobody can browse for a missing file: the run stops with the message.
TEST_F(IncludeCli, MissingFileStopsTheRun) {
  WriteFile("doc.txt", "x = 1\n$INCLUDE gone.txt\n");
  const CliResult r = SolveFile("doc.txt");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Warning: File gone.txt was not found.\n"),
            std::string::npos)
      << r.err;
}

// A document that includes itself stops with error 1230 at its line.
TEST_F(IncludeCli, DocumentIncludingItselfIsAnError) {
  WriteFile("self.txt", "x = 1\n$INCLUDE self.txt\n");
  const CliResult r = SolveFile("self.txt");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1230: File self.txt is included again"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("  line 2: $INCLUDE self.txt\n"), std::string::npos)
      << r.err;
}

// x*y = 4 with x = y has the roots 2 and -2; the guesses -5 of the .VAR
// file lead to -2, which x shows with three decimals (format F3).
TEST_F(IncludeCli, VarInfoFileSetsTheGuesses) {
  WriteFile("start.var",
            "//doc\r\nX\t-5\t-infinity\t0\tF3\t1\t\r\n"
            "Y\t-5\t-infinity\t0\tA4\t1\t\r\n");
  WriteFile("doc.txt", "x*y = 4\nx - y = 0\n$INCLUDE start.var\n");
  const CliResult r = SolveFile("doc.txt");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "x=-2.000\ny=-2\n\n");
}

}  // namespace
}  // namespace kyv
