// ListCallsTest.cpp - PRINT in a routine and the cursor over the list-call
// references, on token code laid out as the compiler lays out
// print@=print(mode,'file',values...).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EquationBuilder.h"
#include "SolverFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "solver/Evaluator.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t C = kTokConstant;
constexpr std::int32_t S = kTokString;
constexpr std::int32_t P = kTokParameter;
constexpr std::int32_t kRoutine = 1;
constexpr Real kPrintSub = kSubPrint;

class ListCallsTest : public SolverTest {
 protected:
  void SetUp() override {
    SolverTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
    // PROCEDURE Logger(x, A$: ...) with the local print@ and an array.
    Globals& g = G();
    g.FuncProcTable.resize(2);
    g.FuncProcTable[kRoutine] = std::make_unique<FuncProcRec>();
    FuncProcRec& r = *g.FuncProcTable[kRoutine];
    r.Name = "Logger";
    r.UCName = "LOGGER";
    r.NIns = 2;
    r.NOuts = 1;
    g.NFuncProcs = 1;
    const std::vector<std::pair<const char*, Real>> params{
        {"print@", kNotSet},
        {"x", 2.5L},
        {"A$", StoreStringValue("hello")},
        {"X[1]", 1},
        {"X[2]", 2}};
    ParRec* last = nullptr;
    std::int32_t k = 0;
    for (const auto& [name, value] : params) {
      ParRec* par = g.ParStore.New();
      NewParRec(*par, kRoutine, k++, name);
      par->Value = value;
      (last ? last->next : r.FirstParHndl) = par;
      last = par;
    }
  }

  static FuncProcRec& Routine() { return *G().FuncProcTable[kRoutine]; }

  // print@=print(mode,'name',x,A$) in routine Logger at its call `calls`.
  Real Print(Real mode, const char* name, std::int32_t calls = 3) {
    eqn_ = BuildEquation({P, 0, C, C, S, P, 1, P, 2, C, kTokListFunction, 7},
                         {kPrintSub, mode, 4}, {name},
                         std::string("print@=print(0,'") + name + "',x,A$)");
    Routine().EvalCount = calls;  // the evaluator numbers the line by it
    G().ErrorNo = 0;
    return EvaluateEquation(*eqn_, kRoutine);
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(dir_.path() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_.path() / name, std::ios::binary) << text;
  }

  TempDir dir_;
  std::unique_ptr<EquationRec> eqn_;
};

TEST_F(ListCallsTest, FirstPrintReplacesTheFileAndLaterOnesAppend) {
  Write("out.txt", "old line\n");
  // print@ - (-999): the statement assigns -999 to print@.
  EXPECT_EQ(Print(0, "out.txt", 3), kNotSet + 999);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Read("out.txt"), "\"Logger(3)\"\t2.5\thello\n");
  Print(0, "OUT.TXT", 4);  // the same file: names ignore letter case
  EXPECT_EQ(Read("out.txt"),
            "\"Logger(3)\"\t2.5\thello\n\"Logger(4)\"\t2.5\thello\n");
  EXPECT_EQ(Routine().FirstParHndl->Show, 0);  // print@ is not shown
}

TEST_F(ListCallsTest, OddModeAppendsToTheFileFromTheFirstPrint) {
  Write("log.txt", "old line\n");
  Print(1, "log.txt");
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Read("log.txt"), "old line\n\"Logger(3)\"\t2.5\thello\n");
}

TEST_F(ListCallsTest, FileThatCannotBeWrittenIsWarning421) {
  const std::size_t before = G().WarningList.size();
  Print(0, "no folder/out.txt");
  EXPECT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(G().WarningList.size(), before + 1);
  EXPECT_EQ(G().WarningList.back(), "Error in file no folder/out.txt.");
  EXPECT_TRUE(Routine().PrintFiles.empty());
}

// Outside the document's folder PRINT writes only with consent; without
// it the calculation stops with the error, not a warning.
TEST_F(ListCallsTest, PrintOutsideTheFolderNeedsConsent) {
  TempDir outside;
  ASSERT_FALSE(outside.path().empty());
  const std::string file = (outside.path() / "p.txt").string();
  G().OutsideWrites = OutsideWritePolicy::Refuse;
  const std::size_t before = G().WarningList.size();
  Print(0, file.c_str());
  EXPECT_EQ(G().ErrorNo, kErrOutsideWriteRefused);
  EXPECT_EQ(G().WarningList.size(), before);
  EXPECT_FALSE(fs::exists(file));
  G().OutsideWrites = OutsideWritePolicy::Allow;
  Print(0, file.c_str());
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(fs::exists(file));
}

// print@=print(0,'r.txt',MAX(x,x),X[1..2],A$): the MAX call runs first and
// takes the first reference; PRINT's reference counts two values for the
// range, so the string argument's value is the fourth.
TEST_F(ListCallsTest, RangeArgumentsTakeTheirCountFromTheNextReference) {
  auto max_ref = std::make_unique<FunctionRefRec>();
  max_ref->NActualArgs = 2;
  max_ref->ArgCount = {1, 1};
  auto print_ref = std::make_unique<FunctionRefRec>();
  print_ref->NActualArgs = 5;
  print_ref->ArgCount = {1, 1, 1, 2, 1};
  max_ref->next = print_ref.get();
  eqn_ = BuildEquation({P, 0, C, C,
                        S, C, P, 1,
                        P, 1, C, kTokListFunction,
                        P, 3, P, 4,
                        P, 2, C, kTokListFunction,
                        7},
                       {kPrintSub, 0, 2, 2, 6}, {"r.txt"},
                       "print@=print(0,'r.txt',MAX(x,x),X[1..2],A$)");
  eqn_->FirstNArgFuncRefHndl = max_ref.get();
  eqn_->FuncRefs.push_back(std::move(max_ref));
  eqn_->FuncRefs.push_back(std::move(print_ref));
  Routine().EvalCount = 1;
  EvaluateEquation(*eqn_, kRoutine);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(Read("r.txt"), "\"Logger(1)\"\t2.5\t1\t2\thello\n");
}

}  // namespace
}  // namespace kyv
