// VarInfoFilesTest.cpp - the Variable Information dialog's Save and Open of
// variable information files: a round trip of every setting through a
// file, files of the other decimal convention, a missing file, and a saved
// file read by $INCLUDE.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/settings/CharacterSets.h"
#include "core/text/StringTable.h"
#include "entry/EngineEntry.h"
#include "solver/VariableLimits.h"
#include "varinfo/VarInfoModel.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// x^2 = 16 has the roots -4 and 4: the guess decides.
constexpr char kEquations[] =
    "SUBPROGRAM S(A : B)\n B = 2*A\nEND\n"
    "PROCEDURE p(u : w)\n k = 3*u\n w = k + 1\nEND\n"
    "x^2 = 16\ny = -3\nF$ = 'water'\n"
    "DUPLICATE i=1,3\n T[i] = i\nEND\n"
    "CALL S(y : z)\nCALL p(x : v)\n";

class VarInfoFilesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().DocumentFileName = (temp_.path() / "Model.kyv").string();
    Compile(kEquations);
  }
  static void Compile(const char* text) {
    SetEquations(text);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber();
  }
  static BlockRec& Sub() {
    for (const auto& b : G().BlockList)
      if (b->UCName == "S") return *b;
    return *G().MainBlock;
  }
  static VariableRec& Var(const std::string& name, BlockRec* block = nullptr) {
    Globals& g = G();
    g.CurrentBlock = block != nullptr ? block : g.MainBlock;
    VariableRec* v = VariableAt(*g.CurrentBlock, GetVarNo(name));
    g.CurrentBlock = g.MainBlock;
    return *v;
  }
  static ParRec& Local(const std::string& name) {
    const FuncProcRec& p = *G().FuncProcTable[1];
    ParRec* par = p.FirstParHndl;
    while (par != nullptr && par->UCName != name) par = par->next;
    return *par;
  }
  // The dialog's Save (or Open) with `file` picked in its file dialog.
  bool Save(const fs::path& file) {
    services().chosen_files = {file};
    VarInfoModel m;
    m.Open({});
    const bool saved = m.SaveVarInfoFile();
    m.Close();
    return saved;
  }
  bool Open(const fs::path& file, bool ctrl_down = false) {
    services().chosen_files = {file};
    VarInfoModel m;
    m.Open({});
    const bool read = m.OpenVarInfoFile(ctrl_down);
    m.Close();
    return read;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Every setting the dialog edits, saved and read back over other values:
// main-program and subprogram variables, a string variable's text, key
// states with their comments, and the locals of a procedure. Unbounded
// sides read back as unbounded.
TEST_F(VarInfoFilesTest, SaveAndOpenRoundTrip) {
  VariableRec& x = Var("x");
  x.Guess = -3.25L;
  x.Lower = -kInfinity;
  x.Upper = 12.5L;
  x.DisplayF = {DecStyle::SigFigs, 3};
  x.Show = 21;
  x.Units = "m";
  x.KeyVarNo = 1;
  const std::int32_t x_no = GetVarNo("x");
  G().KeyVarComments.resize(static_cast<std::size_t>(x_no) + 1);
  G().KeyVarComments[static_cast<std::size_t>(x_no)] = "the root";
  VariableRec& y = Var("y");
  y.Guess = 1234.5L;
  y.Lower = -5.0L;
  y.Upper = 7.0L;
  y.DisplayF = {DecStyle::FixedDecimal, 2};
  y.Units = "kPa";
  y.KeyVarNo = 0;
  Var("T[2]").DisplayF = {DecStyle::EngDecimal, 4};
  Var("T[2]").Show = 4;
  Var("F$").Value = StoreStringValue("water");
  VariableRec& a = Var("A", &Sub());
  a.Guess = 7.0L;
  a.Upper = 90.0L;
  a.Units = "s";
  ParRec& k = Local("K");
  k.DisplayF = {DecStyle::TimeForm, 2};
  k.Show = 2;
  k.Units = "W";
  const VariableRec x_was = x, y_was = y, t2_was = Var("T[2]"), a_was = a;

  const fs::path file = temp_.path() / "saved.VAR";
  ASSERT_TRUE(Save(file));
  const std::string text = Read(file);
  EXPECT_TRUE(text.starts_with("//" + G().DocumentFileName + "\r\n")) << text;

  // Other values everywhere, then the file read back.
  for (VariableRec* v : {&x, &y, &Var("T[2]"), &a}) {
    v->Guess = 99.0L;
    v->Lower = 98.0L;
    v->Upper = 100.0L;
    v->DisplayF = {DecStyle::Auto, 4};
    v->Show = 1;
    v->Units = "ft";
    v->KeyVarNo = 0;
  }
  y.KeyVarNo = 2;
  G().KeyVarComments[static_cast<std::size_t>(x_no)] = "";
  Var("F$").Value = StoreStringValue("air");
  k.DisplayF = {DecStyle::Auto, 4};
  k.Show = 1;
  k.Units = "";
  ASSERT_TRUE(Open(file));

  for (const auto& [now, was] :
       {std::pair<VariableRec*, const VariableRec*>{&x, &x_was},
        {&y, &y_was},
        {&Var("T[2]"), &t2_was},
        {&a, &a_was}}) {
    SCOPED_TRACE(was->Name);
    EXPECT_EQ(now->Guess, was->Guess);
    if (IsUnboundedLimit(was->Lower)) {
      EXPECT_EQ(now->Lower, -kInfinity);
    } else {
      EXPECT_EQ(now->Lower, was->Lower);
    }
    if (IsUnboundedLimit(was->Upper)) {
      EXPECT_EQ(now->Upper, kInfinity);
    } else {
      EXPECT_EQ(now->Upper, was->Upper);
    }
    EXPECT_EQ(now->DisplayF, was->DisplayF);
    EXPECT_EQ(now->Show, was->Show);
    EXPECT_EQ(now->Units, was->Units);
  }
  EXPECT_EQ(x.KeyVarNo, x_no);  // its own number
  EXPECT_EQ(y.KeyVarNo, 0);
  EXPECT_EQ(G().KeyVarComments[static_cast<std::size_t>(x_no)], "the root");
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(Var("F$").Value)),
            "water");
  EXPECT_EQ(k.DisplayF, (DecForm{DecStyle::TimeForm, 2}));
  EXPECT_EQ(k.Show, 2);
  EXPECT_EQ(k.Units, "W");
}

// Save lists the lines of the block shown, or of every block and routine
// while the main program is shown; sorted ignoring case.
TEST_F(VarInfoFilesTest, SaveWritesTheListedBlocks) {
  const fs::path all = temp_.path() / "all.var";
  ASSERT_TRUE(Save(all));
  const std::string text = Read(all);
  EXPECT_NE(text.find("\r\nS/A\t"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nP/K\t"), std::string::npos) << text;
  EXPECT_LT(text.find("\r\nF$\t"), text.find("\r\nP/K\t")) << text;
  EXPECT_LT(text.find("\r\nP/K\t"), text.find("\r\nS/A\t")) << text;
  EXPECT_LT(text.find("\r\nS/A\t"), text.find("\r\nT[1]\t")) << text;
  EXPECT_EQ(text.find("@"), std::string::npos) << text;

  services().chosen_files = {temp_.path() / "sub.var"};
  VarInfoModel m;
  m.Open({});
  for (std::size_t i = 0; i < m.Items().size(); ++i)
    if (m.Items()[i].Caption == "Subprogram S")
      m.SelectItem(static_cast<std::int32_t>(i));
  ASSERT_TRUE(m.SaveVarInfoFile());
  m.Close();
  const std::string sub = Read(temp_.path() / "sub.var");
  EXPECT_NE(sub.find("\r\nS/A\t"), std::string::npos) << sub;
  EXPECT_EQ(sub.find("\r\nX\t"), std::string::npos) << sub;
  EXPECT_EQ(services().save_dialogs.back().title, "Save Variable Information");
}

// A file saved by a user with the decimal comma (numbers and the indices
// of 2-D arrays in that convention) reads with the decimal point.
TEST_F(VarInfoFilesTest, DecimalCommaFileReadsWithAPoint) {
  const char* equations =
      "DUPLICATE i=1,2\n DUPLICATE j=1,2\n M[i,j] = i + j\n END\nEND\n";
  SetSeparatorCharacterSets(',');
  Compile("DUPLICATE i=1;2\n DUPLICATE j=1;2\n M[i;j] = i + j\n END\nEND\n");
  ASSERT_EQ(Var("M[1;2]").Name, "M[1;2]");
  Var("M[1;2]").Guess = 2.5L;
  Var("M[1;2]").Lower = -0.75L;
  const fs::path file = temp_.path() / "comma.var";
  ASSERT_TRUE(Save(file));
  EXPECT_NE(Read(file).find("M[1;2]\t2,500000E+00\t-7,500000E-01"),
            std::string::npos)
      << Read(file);

  SetSeparatorCharacterSets('.');
  Compile(equations);
  ASSERT_TRUE(Open(file));
  EXPECT_EQ(Var("M[1,2]").Guess, 2.5L);
  EXPECT_EQ(Var("M[1,2]").Lower, -0.75L);
}

// Open of a file that is not there: message 374 with its name, the error
// left set, nothing read.
TEST_F(VarInfoFilesTest, OpenOfAMissingFile) {
  const fs::path gone = temp_.path() / "gone.var";
  EXPECT_FALSE(Open(gone));
  EXPECT_TRUE(IsError(kErrFileNotFound));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "File " + gone.string() + " was not found.");
  ClearError();
}

// The guesses -3 saved by the dialog and read by $INCLUDE lead x*y = 4,
// x = y to the root x = y = -2; the default guesses 1 would lead to 2.
TEST_F(VarInfoFilesTest, IncludeReadsASavedFile) {
  Compile("x*y = 4\nx - y = 0\n");
  Var("x").Guess = -3.0L;
  Var("y").Guess = -3.0L;
  const fs::path file = temp_.path() / "start.var";
  ASSERT_TRUE(Save(file));
  SetEquations("x*y = 4\nx - y = 0\n$INCLUDE '" + file.string() + "'\n");
  CompileAndSolve(/*show_summary=*/false, /*solve_request=*/true);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_NEAR(static_cast<double>(Var("x").Value), -2.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(Var("y").Value), -2.0, 1e-9);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
