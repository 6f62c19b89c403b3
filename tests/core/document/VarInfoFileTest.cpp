// VarInfoFileTest.cpp - reading variable-information files: the fields of
// a line, unbounded sides, files of the other decimal convention, lines of
// blocks, routines and unused variables, where the reading ends, ties
// released by the Ctrl key, and a file of another document.
#include "core/document/VarInfoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CoreFixture.h"
#include "TempDir.h"
#include "app/ProgramInit.h"
#include "core/document/Blocks.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "core/text/StringTable.h"
#include "platform/Services.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class VarInfoFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetSeparatorCharacterSets('.');
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
  }

  // A variable of `block` (the main program by default) that the equations
  // use, made with its letter's defaults.
  static VariableRec& Used(const std::string& name, BlockRec* block = nullptr) {
    Globals& g = G();
    g.CurrentBlock = block ? block : g.MainBlock;
    std::int32_t n = GetVarNo(name);
    if (n == 0) {
      AddVariable(name);
      n = g.CurrentBlock->NVars;
    }
    VariableRec& v = *g.CurrentBlock->Variable[n - 1];
    v.InUse = n;
    g.CurrentBlock = g.MainBlock;
    return v;
  }

  fs::path Write(const std::string& text) const {
    const fs::path file = dir_.path() / "vars.var";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  TempDir dir_;
};

// Every field of a main-program line: guess, bounds, format, format code,
// units, key state with comment.
TEST_F(VarInfoFileTest, ReadsEveryFieldOfALine) {
  VariableRec& t = Used("T");
  const std::int32_t t_no = G().MainBlock->NVars;
  ReadVarInfoFile(Write("//C:\\doc.kyv\r\n"
                        "T\t3.5E+02\t2.0E+02\t6.0E+02\tF2\t3\tK\t1Outlet "
                        "temperature\r\n"),
                  /*IncludeUnused=*/false);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(t.Guess, 350.0L);
  EXPECT_EQ(t.Lower, 200.0L);
  EXPECT_EQ(t.Upper, 600.0L);
  EXPECT_EQ(t.DisplayF, (DecForm{DecStyle::FixedDecimal, 2}));
  EXPECT_EQ(t.Show, 3);
  EXPECT_EQ(t.Units, "K");
  EXPECT_EQ(t.KeyVarNo, t_no);  // its own number
  EXPECT_EQ(G().KeyVarComments[t_no], "Outlet temperature");
}

// "infinity" and "-infinity" read as unbounded sides; "0" in the key field
// takes a key variable out.
TEST_F(VarInfoFileTest, InfinityIsUnbounded) {
  VariableRec& p = Used("p");
  p.KeyVarNo = 4;
  p.Lower = 1.0L;
  p.Upper = 2.0L;
  ReadVarInfoFile(Write("P\t1\t-infinity\tINFINITY\tE3\t1\tkPa\t0\r\n"), false);
  EXPECT_EQ(p.Lower, -kInfinity);
  EXPECT_EQ(p.Upper, kInfinity);
  EXPECT_EQ(p.KeyVarNo, 0);
}

// A file written with a decimal comma reads with a decimal point, and the
// other way round, 2-D array names included (x[1;2] is x[1,2] there).
TEST_F(VarInfoFileTest, ReadsTheOtherDecimalConvention) {
  struct Case {
    const char* name;
    char user_decimal;
    const char* element;  // as the user's convention writes it
    const char* file;
  };
  const Case cases[] = {
      {"comma file, point user", '.', "x[1,2]",
       "X[1;2]\t1,5\t-2,25\t1,0E+03\tA4\t1\t\r\n"},
      {"point file, comma user", ',', "x[1;2]",
       "X[1,2]\t1.5\t-2.25\t1.0E+03\tA4\t1\t\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SetSeparatorCharacterSets(c.user_decimal);
    VariableRec& x = Used(c.element);
    ReadVarInfoFile(Write(c.file), false);
    EXPECT_EQ(x.Guess, 1.5L);
    EXPECT_EQ(x.Lower, -2.25L);
    EXPECT_EQ(x.Upper, 1000.0L);
  }
}

// Lines of a block go to its variables, lines of a routine to its locals
// (format, format code and units only); a line of a block that does not
// exist is skipped and the next one still read; variables that the
// equations do not use change only when unused ones are included.
TEST_F(VarInfoFileTest, OwnersAndUnusedVariables) {
  BlockRec* pump = FindOrCreateModuleBlock("Pump");
  ASSERT_NE(pump, nullptr);
  VariableRec& head = Used("head", pump);
  G().CurrentBlock = G().MainBlock;
  AddVariable("spare");
  VariableRec& spare = *G().MainBlock->Variable.back();
  const std::string text =
      "GONE/A\t1\t0\t1\tA4\t1\t\r\n"
      "PUMP/HEAD\t12\t0\t100\tF1\t1\tm\r\n"
      "SPARE\t7\t-1\t1\tA4\t1\t\r\n";
  ReadVarInfoFile(Write(text), /*IncludeUnused=*/false);
  EXPECT_EQ(head.Guess, 12.0L);
  EXPECT_EQ(head.Units, "m");
  EXPECT_NE(spare.Guess, 7.0L);
  ReadVarInfoFile(Write(text), /*IncludeUnused=*/true);
  EXPECT_EQ(spare.Guess, 7.0L);
  EXPECT_EQ(G().CurrentBlock, G().MainBlock);
}

// A blank line ends the reading; a bad number ends its line (with the
// error sound), keeping the fields before it.
TEST_F(VarInfoFileTest, WhereTheReadingEnds) {
  VariableRec& a = Used("a");
  VariableRec& b = Used("b");
  VariableRec& c = Used("c");
  ReadVarInfoFile(Write("A\t2\tbad\t9\tF1\t1\tm\r\n"
                        "B\t3\t0\t9\tF1\t1\tm\r\n"
                        "\r\n"
                        "C\t4\t0\t9\tF1\t1\tm\r\n"),
                  false);
  EXPECT_EQ(a.Guess, 2.0L);
  EXPECT_NE(a.Upper, 9.0L);
  EXPECT_NE(a.Units, "m");
  EXPECT_EQ(b.Guess, 3.0L);
  EXPECT_NE(c.Guess, 4.0L);
  // The error sound: its file, or a beep when the file is missing.
  EXPECT_EQ(services().beeps + services().sounds_played.size(), 1u);
}

// A string variable's guess field is its text, stored in the string table.
TEST_F(VarInfoFileTest, StringVariableTakesItsText) {
  VariableRec& s = Used("fluid$");
  ReadVarInfoFile(Write("FLUID$\t'R134a\tmix'\t0\t0\tS4\t1\t\r\n"), false);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(s.Value)), "R134a\tmix");
}

// Field 5 read on a variable in fixed style with 2 digits: "D" is the
// writer's letter for SigFigs, an unknown letter keeps the style, a
// second character that is no digit keeps the digits. An empty key field
// keeps the key state.
TEST_F(VarInfoFileTest, FormatFieldAndEmptyKeyField) {
  struct FormatCase {
    const char* field;
    DecForm form;
  };
  const FormatCase cases[] = {
      {"D3", {DecStyle::SigFigs, 3}},
      {"Fx", {DecStyle::FixedDecimal, 2}},
      {"Q5", {DecStyle::FixedDecimal, 5}},
      {"T", {DecStyle::TimeForm, 2}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.field);
    SetUp();
    VariableRec& t = Used("T");
    t.DisplayF = {DecStyle::FixedDecimal, 2};
    t.KeyVarNo = 3;
    ReadVarInfoFile(Write(std::string("T\t1\t0\t9\t") + c.field +
                          "\t1\tK\t\r\n"),
                    false);
    EXPECT_EQ(t.DisplayF, c.form);
    EXPECT_EQ(t.KeyVarNo, 3);
    EXPECT_EQ(t.Units, "K");
  }
}

// With the Ctrl key held the guesses and bounds read are no longer tied
// to other variables; without it the ties stay.
TEST_F(VarInfoFileTest, CtrlReleasesTies) {
  for (const bool release : {false, true}) {
    SCOPED_TRACE(release);
    SetUp();
    VariableRec& y = Used("y");
    (void)y;
    const std::int32_t y_no = G().MainBlock->NVars;
    VariableRec& x = Used("x");
    x.GuessVarNo = y_no;
    x.LowerVarNo = y_no;
    x.UpperVarNo = y_no;
    ReadVarInfoFile(Write("X\t2\t-1\t\tA4\t1\t\r\n"), false,
                    /*AskIfOtherDocument=*/false, /*ReleaseTies=*/release);
    EXPECT_EQ(x.Guess, 2.0L);
    EXPECT_EQ(x.Lower, -1.0L);
    EXPECT_EQ(x.GuessVarNo, release ? 0 : y_no);
    EXPECT_EQ(x.LowerVarNo, release ? 0 : y_no);
    EXPECT_EQ(x.UpperVarNo, y_no);  // its field was empty
  }
}

// A file saved with another document asks message 567 (named by its first
// line) only when the caller wants it; No reads nothing. The document's
// folder and the letters' case do not make it another document.
TEST_F(VarInfoFileTest, FileOfAnotherDocumentAsks) {
  struct AskCase {
    const char* name;
    bool ask;
    const char* first_line;
    int answer;
    bool asked;
    bool read;
  };
  const AskCase cases[] = {
      {"other document, Yes", true, "//C:\\old\\Boiler.kyv", kResultYes,
       true, true},
      {"other document, No", true, "//C:\\old\\Boiler.kyv", kResultNo,
       true, false},
      {"same document elsewhere", true, "//C:\\old\\PUMP.KYV", kResultNo,
       false, true},
      {"not asked", false, "//C:\\old\\Boiler.kyv", kResultNo, false,
       true},
  };
  for (const AskCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    G().DocumentFileName = "/home/user/Pump.kyv";
    VariableRec& a = Used("a");
    services().answers = {c.answer};
    ReadVarInfoFile(Write(std::string(c.first_line) +
                          "\r\nA\t4\t0\t9\tA4\t1\t\r\n"),
                    true, /*AskIfOtherDocument=*/c.ask);
    ASSERT_EQ(services().boxes.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(services().boxes[0].text,
                "This variable information file was saved with file "
                "C:\\old\\Boiler.kyv.  Continue?");
    }
    EXPECT_EQ(a.Guess == 4.0L, c.read);
    EXPECT_FALSE(HasError());
  }
}

// A missing file shows message 374 and leaves the error.
TEST_F(VarInfoFileTest, MissingFileIsError374) {
  ReadVarInfoFile("/nonexistent/kyv/none.var", false);
  EXPECT_TRUE(IsError(kErrFileNotFound));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "File /nonexistent/kyv/none.var was not found.");
}

}  // namespace
}  // namespace kyv
