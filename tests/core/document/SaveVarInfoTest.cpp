// SaveVarInfoTest.cpp - the .VAR file of the SAVEVARINFO directive: its
// lines, its name and its writing after a calculation; the lines and the
// file of the Variable Information dialog.
#include "core/document/SaveVarInfo.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/Blocks.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/text/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Fixture with a fresh temporary folder as the working folder, where a file without a directive or
// document name ends up. The tests fill variable records by hand, call the writers and compare the
// result byte for byte.
class SaveVarInfoTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // A fatal failure here keeps the test body from running, so no test writes without its own
    // folder.
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
    G().MainBlock->inUse = true;
  }

  const fs::path& dir() const { return dir_.path(); }

  // Needs the main block to be current, since AddVariable adds to the current block. The number is
  // appended to AlphaVar in order of creation, not of name. The returned reference stays good when
  // more variables are added, as the block holds pointers to its records.
  static VariableRec& AddMain(const std::string& name) {
    AddVariable(name);
    BlockRec& main = *G().MainBlock;
    main.AlphaVar[++main.NAlphaVar] = main.NVars;
    return *main.Variable[main.NVars - 1];
  }

  // Binary mode keeps the "\r\n" line ends for the comparison. A file that cannot be opened reads
  // as an empty string.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  TempDir dir_;
};

TEST_F(SaveVarInfoTest, WritesOneSortedLinePerVariableAndTheDiagramState) {
  VariableRec& zeta = AddMain("Zeta");
  // A nonzero InUse lets the value replace the guess: 1234.5 is written as 1.2345E+03.
  zeta.InUse = 1;
  zeta.Value = 1234.5L;  // becomes the guess first
  zeta.Lower = -kInfinity;
  zeta.Upper = kInfinity;
  zeta.DisplayF = {DecStyle::Auto, 4};
  zeta.Units = "kPa";
  VariableRec& name = AddMain("Name$");
  name.InUse = 2;
  // For a string variable Value holds its reference into the string table; the writer puts the
  // quoted text in the guess field.
  name.Value = StoreStringValue("water");
  name.Lower = 0.0L;
  name.Upper = 0.0L;
  VariableRec& b = AddMain("b");
  b.Guess = 0.5L;  // not referenced: its guess stays
  b.Value = 7.0L;
  b.Lower = -10.0L;
  b.Upper = 25.0L;
  // The format field is a style letter and the digits: FixedDecimal with 3 gives F3, SigFigs with
  // 3 gives D3, Auto with 4 gives A4.
  b.DisplayF = {DecStyle::FixedDecimal, 3};
  b.Show = 21;
  b.Units = "m";
  VariableRec& c = AddMain("c");
  c.Guess = 0.001L;
  c.Lower = 0.0L;
  c.Upper = kInfinity;
  c.DisplayF = {DecStyle::SigFigs, 3};
  c.Units = "";
  G().DiagramWindowExists = true;
  // Radio groups and check boxes are numbered from 1 in the file and follow the variables; a
  // checked box is written as 1, a cleared one as 0.
  G().DiagramRadioGroupItems = {2, 0};
  G().DiagramCheckBoxStates = {true, false};
  // The extension .txt is replaced, so the file to look for is out.VAR.
  G().SaveVarInfoFile = (dir() / "out.txt").string();

  WriteSaveVarInfoFile();
  ASSERT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Read(dir() / "out.VAR"),
            "B\t5.0000E-01\t-1.0000E+01\t2.5000E+01\tF3\t21\tm\r\n"
            "C\t1.0000E-03\t0.0000E+00\tinfinity\tD3\t1\t\r\n"
            "NAME$\t'water'\t0.0000E+00\t0.0000E+00\tS0\t1\t\r\n"
            "ZETA\t1.2345E+03\t-infinity\tinfinity\tA4\t1\tkPa\r\n"
            "//RG1=2\r\n"
            "//RG2=0\r\n"
            "//CB1=1\r\n"
            "//CB2=0\r\n");
  // The new guess stays in the variable record as well as in the file.
  EXPECT_EQ(zeta.Guess, 1234.5L);
}

TEST_F(SaveVarInfoTest, LinesCarryTheNameOfACurrentModule) {
  VariableRec& x = AddMain("x");
  x.Guess = 2.0L;
  x.Lower = -1.0L;
  x.Upper = 1.0L;
  x.DisplayF = {DecStyle::EngDecimal, 2};
  BlockRec& pump = *NewBlockRec();
  pump.Name = "Pump";
  // x belongs to the main block, yet its line reads PUMP/X: the prefix comes from the block that
  // is current at the time of writing.
  G().CurrentBlock = &pump;
  G().SaveVarInfoFile = (dir() / "m.var").string();
  WriteSaveVarInfoFile();
  EXPECT_EQ(Read(dir() / "m.var"),
            "PUMP/X\t2.0000E+00\t-1.0000E+00\t1.0000E+00\tG2\t1\t\r\n");
}

TEST_F(SaveVarInfoTest, FileIsNamedAfterDirectiveDocumentOrWorkingFolder) {
  struct NameCase {
    const char* name;
    std::string document;
    std::string directive;
    fs::path written;
  };
  const std::string d = dir().string();
  // Blanks around the document's name are dropped, and a name in the directive wins over the
  // document's. No variable is added here, and the file is written all the same.
  const NameCase cases[] = {
      {"untitled document", "", "", dir() / "work" / "SaveVarInfo.VAR"},
      // Names keep their case: MODEL.VAR and Out.VAR are other files.
      {"the document", "  " + d + "/Model.kyv ", "", dir() / "Model.VAR"},
      {"the directive's quoted name", d + "/Model.kyv", "'" + d + "/Saved.txt'",
       dir() / "Saved.VAR"},
      {"an extension .var as typed", "", "'" + d + "/Out.var'",
       dir() / "Out.var"},
  };
  // A working folder below dir() tells a file placed there from one placed beside the document.
  fs::create_directory(dir() / "work");
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    G().WorkingFolder = dir() / "work";
    G().DocumentFileName = c.document;
    G().SaveVarInfoFile = c.directive;
    WriteSaveVarInfoFile();
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_TRUE(fs::exists(c.written));
  }
}

TEST_F(SaveVarInfoTest, FailedWriteSetsError105) {
  G().SaveVarInfoFile = "/nonexistent-kyv-folder/x.txt";
  WriteSaveVarInfoFile();
  EXPECT_EQ(G().ErrorNo, kErrCannotWrite);
  // The message names the file with its final extension, not the .txt given in the directive.
  EXPECT_EQ(G().MessageArgs[0], "/nonexistent-kyv-folder/x.VAR");
}

// Outside the document's folder the file is written only with consent.
TEST_F(SaveVarInfoTest, FileOutsideTheFolderNeedsConsent) {
  // The fixture's folder will not do here: it is the working folder, where an untitled document
  // writes freely.
  TempDir outside;
  ASSERT_FALSE(outside.path().empty());
  AddMain("x");
  G().SaveVarInfoFile = (outside.path() / "x.var").string();
  G().OutsideWrites = OutsideWritePolicy::Refuse;
  WriteSaveVarInfoFile();
  EXPECT_EQ(G().ErrorNo, kErrOutsideWriteRefused);
  EXPECT_FALSE(fs::exists(outside.path() / "x.var"));
  // Cleared by hand so that the check below sees only the second write.
  G().ErrorNo = 0;
  G().OutsideWrites = OutsideWritePolicy::Allow;
  WriteSaveVarInfoFile();
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(fs::exists(outside.path() / "x.var"));
}

TEST_F(SaveVarInfoTest, AutoUpdateGuessesUpdatesFlaggedBlocksThenWrites) {
  VariableRec& x = AddMain("x");
  x.InUse = 1;
  x.Value = 3.5L;
  x.Guess = 1.5L;
  x.Lower = -2.0L;
  x.Upper = 8.0L;
  x.DisplayF = {DecStyle::Auto, 4};
  BlockRec& sub = *NewBlockRec();
  sub.Name = "Sub";
  sub.isSubProgram = true;
  sub.inUse = true;
  // Sub is current only while s is made, because AddVariable works on the current block.
  G().CurrentBlock = &sub;
  AddVariable("s");
  G().CurrentBlock = G().MainBlock;
  VariableRec& s = *sub.Variable[0];
  s.InUse = 1;
  s.Value = 6.5L;
  s.Guess = 1.5L;

  // Only the main block has the flag, so x takes 3.5 while s keeps 1.5. Without a request no file
  // appears.
  G().MainBlock->AutoUpdateGuesses = true;
  AutoUpdateGuesses();
  EXPECT_EQ(x.Guess, 3.5L);
  EXPECT_EQ(s.Guess, 1.5L);
  EXPECT_FALSE(fs::exists(dir() / "SaveVarInfo.VAR"));

  x.Value = 4.5L;
  G().SaveVarInfoRequested = true;
  AutoUpdateGuesses();
  EXPECT_EQ(x.Guess, 4.5L);
  // Writing the file takes every block's values as guesses first.
  EXPECT_EQ(s.Guess, 6.5L);
  // s received its new guess above but has no line in this file.
  EXPECT_EQ(Read(dir() / "SaveVarInfo.VAR"),
            "X\t4.5000E+00\t-2.0000E+00\t8.0000E+00\tA4\t1\t\r\n");
}

// The dialog's file: six digits, a block's name before its variables, the
// key state last (with the comment of a main-program key variable, its
// line breaks as "|"), a routine's locals without guess and bounds, and a
// line met again in place of the first.
TEST_F(SaveVarInfoTest, DialogLinesOfBlocksAndRoutines) {
  VariableRec& t = AddMain("T");
  t.Guess = 350.25L;
  t.Lower = -kInfinity;
  t.Upper = 600.0L;
  t.DisplayF = {DecStyle::SigFigs, 3};
  t.Show = 21;
  t.Units = "K";
  t.KeyVarNo = 1;
  const std::int32_t t_no = G().MainBlock->NVars;
  // Comments are indexed by variable number, which starts at 1, hence one extra entry.
  G().KeyVarComments.resize(static_cast<std::size_t>(t_no) + 1);
  G().KeyVarComments[static_cast<std::size_t>(t_no)] = "inlet\nside";
  // It is listed in AlphaVar like T, but the expected lines leave it out.
  VariableRec& bound = AddMain("@1_T");  // a bound equation's variable
  bound.Guess = 9.0L;
  BlockRec& pump = *NewBlockRec();
  pump.Name = "Pump";
  G().CurrentBlock = &pump;
  AddVariable("h");
  // AddMain serves the main block only, so the entry in AlphaVar is made by hand for Pump.
  pump.AlphaVar[++pump.NAlphaVar] = pump.NVars;
  VariableRec& h = *pump.Variable[0];
  h.Guess = 1.0L;
  h.Lower = 0.0L;
  h.Upper = kInfinity;
  h.DisplayF = {DecStyle::TimeForm, 2};
  h.KeyVarNo = 1;  // outside the main program: no comment
  G().CurrentBlock = G().MainBlock;

  FuncProcRec heat;
  heat.Name = "Heat";
  ParRec q, hidden, cp;
  q.Name = "q";
  q.ParVarNo = 0;
  // The first digit is the one kept: 12 is written as F1.
  q.DisplayF = {DecStyle::FixedDecimal, 12};  // one digit remains
  q.Show = 3;
  q.Units = "W";
  hidden.Name = "link";
  // A negative number keeps the parameter out of the lines, while the walk along the chain goes on
  // to cp. Zero, as in q, is still written.
  hidden.ParVarNo = -2;  // a COMMON name
  cp.Name = "cp";
  cp.ParVarNo = 2;
  q.next = &hidden;
  hidden.next = &cp;
  heat.FirstParHndl = &q;

  // The stale T line is found by its name and replaced in place, so T stays second; the header
  // line is left alone.
  std::vector<std::string> lines = {"//C:\\doc.kyv", "T\tstale"};
  WriteVarInfoLines(*G().MainBlock, lines);
  WriteVarInfoLines(pump, lines);
  WriteVarInfoLines(heat, lines);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "//C:\\doc.kyv",
                "T\t3.502500E+02\t-infinity\t6.000000E+02\tD3\t21\tK\t"
                "1inlet|side",
                "PUMP/H\t1.000000E+00\t0.000000E+00\tinfinity\tT2\t1\t\t1",
                "HEAT/Q\t\t\t\tF1\t3\tW",
                "HEAT/CP\t\t\t\tA4\t1\t",
            }));
}

// The file: the document's name first, then the lines sorted ignoring
// case; nothing at all without a data line; a failed write is error 105.
TEST_F(SaveVarInfoTest, DialogFileIsSortedUnderTheDocumentsName) {
  G().DocumentFileName = "/work/Pump.kyv";
  const fs::path file = dir() / "pump.var";
  EXPECT_FALSE(WriteVarInfoFile(file, {}));
  // A line starting with "//" does not count as data. The result is false without an error here,
  // so a caller needs HasError to tell this from a failed write.
  EXPECT_FALSE(WriteVarInfoFile(file, {"//RG1=2"}));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(HasError());
  ASSERT_TRUE(WriteVarInfoFile(file, {"b\t1", "A\t2", "C\t3", "a\t4"}));
  // The header is "//" followed by the path, which gives three slashes. A and a are both kept, and
  // C comes last, where plain byte order would put it before a.
  EXPECT_EQ(Read(file), "///work/Pump.kyv\r\nA\t2\r\na\t4\r\nb\t1\r\nC\t3\r\n");
  EXPECT_FALSE(
      WriteVarInfoFile("/nonexistent-kyv-folder/x.var", {"A\t1"}));
  EXPECT_TRUE(IsError(kErrCannotWrite));
  EXPECT_EQ(G().MessageArgs[0], "/nonexistent-kyv-folder/x.var");
}

}  // namespace
}  // namespace kyv
