// VarInfoTest.cpp - the $VARINFO settings applied to the variables: guess,
// bounds (numbers, infinite, other variables), units, display format,
// style, key variables and their full list, blocks, and the application at
// the end of a compile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "app/ProgramInit.h"
#include "compiler/Compilation.h"
#include "compiler/CompileDriver.h"
#include "compiler/VarInfoDirective.h"
#include "core/document/Blocks.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "entry/EngineEntry.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

// The no-value sentinel stands for an infinite bound.
constexpr Real kInfiniteBound = 9.99e3998L;
// Values the solver finds to its stop criteria (residual 1e-6 relative).
constexpr double kSolved = 1e-9;

class VarInfoTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetSeparatorCharacterSets('.');
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
  }

  // Variable `name` of `block`, made with its letter's defaults when new.
  static VariableRec& Var(const std::string& name, BlockRec* block = nullptr) {
    Globals& g = G();
    BlockRec* const kept = g.CurrentBlock;
    g.CurrentBlock = block ? block : g.MainBlock;
    std::int32_t n = GetVarNo(name);
    if (n == 0) {
      AddVariable(name);
      n = g.CurrentBlock->NVars;
    }
    VariableRec& v = *g.CurrentBlock->Variable[n - 1];
    g.CurrentBlock = kept;
    return v;
  }

  static std::int32_t VarNo(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }

  // Applies `entries`, each of the main program unless it has a prefix.
  static void Apply(const std::vector<std::string>& entries) {
    CompilationState().VarInfoRequests = entries;
    VarInfoDirective(1);
  }

  // Compiles and solves `text` as the Solve command does.
  static void Solve(const std::string& text) {
    G().EquationsText.Text = text;
    CompilationState().CompileForInfo = false;
    CompileAndSolve(false, true);
  }

};

// The fields $VARINFO sets.
struct VarInfoFields {
  Real Guess, Lower, Upper;
  std::int32_t GuessVarNo, LowerVarNo, UpperVarNo;
  std::string Units;
  bool AutoSetUnits;
  DecForm DisplayF;
  std::int32_t Show, KeyVarNo;

  static VarInfoFields Of(const VariableRec& v) {
    return {v.Guess,      v.Lower,      v.Upper,   v.GuessVarNo,
            v.LowerVarNo, v.UpperVarNo, v.Units,   v.AutoSetUnits,
            v.DisplayF,   v.Show,       v.KeyVarNo};
  }
  bool operator==(const VarInfoFields&) const = default;
};

std::ostream& operator<<(std::ostream& out, const VarInfoFields& f) {
  return out << "guess " << static_cast<double>(f.Guess) << " (var "
             << f.GuessVarNo << ") lower " << static_cast<double>(f.Lower)
             << " (var " << f.LowerVarNo << ") upper "
             << static_cast<double>(f.Upper) << " (var " << f.UpperVarNo
             << ") units '" << f.Units << "' auto " << f.AutoSetUnits
             << " style " << static_cast<int>(f.DisplayF.Style) << " digits "
             << f.DisplayF.Digits << " show " << f.Show << " key "
             << f.KeyVarNo;
}

// Each row: the entry for variable x of the main program, and what it
// changes of x as its letter's defaults made it. Variables t_min and T_MAX
// are numbers 2 and 3.
TEST_F(VarInfoTest, SettingsOfOneEntry) {
  struct Case {
    const char* entry;
    std::function<void(VarInfoFields&)> expect;
  };
  const Case cases[] = {
      {":x GUESS=2.5 LOWER=-INF UPPER=Infinity",
       [](VarInfoFields& f) {
         f.Guess = 2.5L;
         f.Lower = -kInfiniteBound;
         f.Upper = kInfiniteBound;
       }},
      {":x lower=-infinity upper=inf",
       [](VarInfoFields& f) {
         f.Lower = -kInfiniteBound;
         f.Upper = kInfiniteBound;
       }},
      {":x lower = t_min, upper= T_MAX guess =T_min",
       [](VarInfoFields& f) {
         f.LowerVarNo = 2;
         f.UpperVarNo = 3;
         f.GuessVarNo = 2;
       }},
      {":x GUESS=-2.5e-3 LOWER=-10 UPPER=1E3",
       [](VarInfoFields& f) {
         f.Guess = -2.5e-3L;
         f.Lower = -10.0L;
         f.Upper = 1000.0L;
       }},
      // Neither "." nor "+" begins a number here: the values name
      // variables, which do not exist.
      {":x GUESS=.5", [](VarInfoFields& f) { f.GuessVarNo = 0; }},
      {":x GUESS=+5", [](VarInfoFields& f) { f.GuessVarNo = 0; }},
      {":x units='kJ/kg' display=F3 style=bold",
       [](VarInfoFields& f) {
         f.Units = "kJ/kg";
         f.AutoSetUnits = false;
         f.DisplayF = {DecStyle::FixedDecimal, 3};
         f.Show = 3;
       }},
      {":x UNITS=kPa DISPLAY='N5' STYLE=Underline",
       [](VarInfoFields& f) {
         f.Units = "kPa";
         f.AutoSetUnits = false;
         f.DisplayF = {DecStyle::SigFigs, 5};
         f.Show = 2;
       }},
      {":x DISPLAY=G2 STYLE=BOXED",
       [](VarInfoFields& f) {
         f.DisplayF = {DecStyle::EngDecimal, 2};
         f.Show = 4;
       }},
      {":x DISPLAY=T0 STYLE=NORMAL",
       [](VarInfoFields& f) {
         f.DisplayF = {DecStyle::TimeForm, 0};
         f.Show = 1;
       }},
      {":x DISPLAY=A7 STYLE=hidden",
       [](VarInfoFields& f) {
         f.DisplayF = {DecStyle::Auto, 7};
         f.Show = 0;
       }},
      // Lower-case style letters and unknown style words change nothing.
      {":x DISPLAY=e4 STYLE=fancy",
       [](VarInfoFields& f) { f.DisplayF.Digits = 4; }},
      // F10 is not two characters: it ends the entry.
      {":x GUESS=4 DISPLAY=F10 STYLE=HIDDEN KEY='k'",
       [](VarInfoFields& f) { f.Guess = 4.0L; }},
      // An empty guess ends the entry; the blank behind "=" goes first, so
      // "GUESS= LOWER=3" is a guess named LOWER=3 and a lower bound 3.
      {":x GUESS=, LOWER=3", [](VarInfoFields&) {}},
      {":x GUESS= LOWER=3",
       [](VarInfoFields& f) {
         f.GuessVarNo = 0;
         f.Lower = 3.0L;
       }},
      {":x UPPER=, GUESS=3", [](VarInfoFields& f) { f.Guess = 3.0L; }},
      {":x KEY='text with blanks'", [](VarInfoFields& f) { f.KeyVarNo = 1; }},
      // An entry without ":" and one for a variable that does not exist.
      {"x GUESS=3", [](VarInfoFields&) {}},
      {":nothere GUESS=3", [](VarInfoFields&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SetUp();
    const VarInfoFields before = VarInfoFields::Of(Var("x"));
    Var("t_min");
    Var("T_MAX");
    Var("x").AutoSetUnits = true;
    VarInfoFields expected = VarInfoFields::Of(Var("x"));
    c.expect(expected);
    Apply({c.entry});
    EXPECT_FALSE(HasError());
    EXPECT_EQ(VarInfoFields::Of(Var("x")), expected) << "was " << before;
  }
}

// KEY makes a main-program variable the next key variable with its comment;
// a second KEY for it in the same compile is ignored.
TEST_F(VarInfoTest, KeyVariablesAreListedInOrder) {
  Var("a");
  Var("b");
  Var("c");
  Apply({":c KEY='first one'", ":a key=second", ":c KEY='again'"});
  EXPECT_EQ(G().KeyVarCount, 2);
  EXPECT_EQ(G().KeyVarList,
            (std::vector<std::int32_t>{VarNo("c"), VarNo("a")}));
  EXPECT_EQ(Var("c").KeyVarNo, 1);
  EXPECT_EQ(Var("a").KeyVarNo, 2);
  EXPECT_EQ(Var("b").KeyVarNo, 0);
  EXPECT_EQ(G().KeyVarComments[VarNo("c")], "first one");
  EXPECT_EQ(G().KeyVarComments[VarNo("a")], "second");
}

// The key-variable list holds 500 variables; one more is a clear error
// (1231 naming the variable) instead of a write past the list, and the
// variable stays what it was.
TEST_F(VarInfoTest, FullKeyVariableListIsAnError) {
  Globals& g = G();
  Var("filler");
  g.KeyVarList.assign(kMaxKeyVariables, VarNo("filler"));
  g.KeyVarCount = kMaxKeyVariables;
  Var("late");
  Apply({":late GUESS=7 KEY='one too many'", ":filler GUESS=8"});
  EXPECT_TRUE(IsError(kErrKeyVariablesFull));
  EXPECT_EQ(GetMessageText(ErrorNumber()),
            MessageWithArgs(kErrKeyVariablesFull, "late", "500"));
  EXPECT_EQ(g.KeyVarCount, kMaxKeyVariables);
  EXPECT_EQ(g.KeyVarList.size(), static_cast<std::size_t>(kMaxKeyVariables));
  EXPECT_EQ(Var("late").KeyVarNo, 0);
  EXPECT_EQ(Var("late").Guess, 7.0L);  // settings before KEY stay
  EXPECT_NE(Var("filler").Guess, 8.0L);
}

// An entry goes to the block whose name prefixes it; KEY does nothing
// there. The main program's entry after it still goes to the main
// program, and the current block is kept.
TEST_F(VarInfoTest, EntriesOfModulesGoToTheirBlock) {
  BlockRec* module = FindOrCreateModuleBlock("Pump");
  ASSERT_NE(module, nullptr);
  G().CurrentBlock = G().MainBlock;
  Var("x", module);
  Var("x");
  Apply({"PUMP:x GUESS=7 KEY='no'", ":x GUESS=3"});
  EXPECT_EQ(Var("x", module).Guess, 7.0L);
  EXPECT_EQ(Var("x", module).KeyVarNo, 0);
  EXPECT_EQ(Var("x").Guess, 3.0L);
  EXPECT_EQ(G().KeyVarCount, 0);
  EXPECT_EQ(G().CurrentBlock, G().MainBlock);
}

// Applied at the end of the compile, before the calculation: x*y = 4 with
// x = y has the roots 2 and -2, and the guesses -5 lead to -2.
TEST_F(VarInfoTest, SettingsApplyBeforeTheCalculation) {
  const std::string text =
      "x*y = 4\nx - y = 0\n$VARINFO x GUESS=-5 LOWER=-INF\n"
      "$VarInfo y guess=-5, upper=0, units='m'\n";
  Solve(text);
  ASSERT_TRUE(G().CalcDone);
  EXPECT_NEAR(static_cast<double>(Var("x").Value), -2.0, kSolved);
  EXPECT_NEAR(static_cast<double>(Var("y").Value), -2.0, kSolved);
  EXPECT_EQ(Var("y").Units, "m");
  // Each pass queues afresh.
  Solve(text);
  EXPECT_EQ(CompilationState().VarInfoRequests.size(), 2u);
}

// x^2 = 4 has one unknown, which the compile solves at once; the guess and
// limits of $VARINFO hold for that solve wherever the directive stands (a
// later entry for x overriding an earlier one), so x = -2, the root in
// [-10, 0], and y = x + 1 = -1 is solved from it. Run as the Solve
// command runs, where an error of that solve stops the calculation.
TEST_F(VarInfoTest, SettingsHoldForTheSolveWhileCompiling) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"entry before", "$VARINFO x GUESS=-3 LOWER=-10 UPPER=0\nx^2 = 4\n"},
      {"entry after", "x^2 = 4\n$VARINFO x GUESS=-3 LOWER=-10 UPPER=0\n"},
      {"guess alone after", "x^2 = 4\n$VARINFO x GUESS=-3\n"},
      {"later entry wins",
       "$VARINFO x GUESS=3\nx^2 = 4\n$VARINFO x GUESS=-3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    G().CalcBusy = true;
    Solve(std::string(c.text) + "y = x + 1\n");
    ASSERT_TRUE(G().CalcDone);
    EXPECT_EQ(G().LastErrorReport.Number, 0);
    // |x^2 - 4| / 4 < 1e-6 puts x within 1e-6 of -2.
    EXPECT_NEAR(static_cast<double>(Var("x").Value), -2.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(Var("y").Value), -1.0, 1e-6);
  }
}

// Colebrook's friction factor for Re = 1e5 and relative roughness 1e-4:
// from the default guess 1 the secant reaches f < 0 (error 8); from the
// guess 0.02 above 0.001 it converges to 0.018513866077 (fixed-point
// iteration of the same equation in mpmath, 30 digits). A relative
// residual below 1e-6 of 1/sqrt(f) = 7.35 moves f by at most 2e-6 of it.
TEST_F(VarInfoTest, SettingsAfterAFailingSolveAreUsed) {
  G().CalcBusy = true;
  Solve(
      "Re = 1e5\neps = 1e-4\n"
      "1/sqrt(f) = -2*log10(eps/3.7 + 2.51/(Re*sqrt(f)))\n"
      "$VARINFO f GUESS=0.02 LOWER=0.001\n");
  ASSERT_TRUE(G().CalcDone);
  EXPECT_EQ(G().LastErrorReport.Number, 0);
  constexpr double kColebrookF = 0.018513866077471643;
  EXPECT_NEAR(static_cast<double>(Var("f").Value), kColebrookF,
              2e-6 * kColebrookF);
}

// A full key-variable list found at the end of the compile is reported and
// no calculation follows.
TEST_F(VarInfoTest, FullKeyListStopsTheCalculation) {
  Var("filler");
  G().KeyVarList.assign(kMaxKeyVariables, VarNo("filler"));
  G().KeyVarCount = kMaxKeyVariables;
  Solve("z = 2\n$VARINFO z KEY='z'\n");
  EXPECT_FALSE(G().CalcDone);
  EXPECT_FALSE(G().CompiledOK);
  EXPECT_EQ(G().LastErrorReport.Number, kErrKeyVariablesFull);
  EXPECT_EQ(G().LastErrorReport.Text,
            MessageWithArgs(kErrKeyVariablesFull, "z", "500"));
}

}  // namespace
}  // namespace kyv
