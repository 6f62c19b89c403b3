// ParIndexTest.cpp - the parameter index of user routines: hash slots,
// the rebuilt index and freed statement texts.
#include "core/document/ParIndex.h"

#include "CoreFixture.h"
#include "core/document/Disposal.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class ParIndexTest : public CoreTest {
 protected:
  // Routine 1 with parameters named `names` (upper case) in chain order.
  FuncProcRec& Routine(const std::vector<std::string>& names) {
    G().FuncProcTable[1] = std::make_unique<FuncProcRec>();
    G().NFuncProcs = 1;
    FuncProcRec& routine = *G().FuncProcTable[1];
    pars_.clear();
    ParRec* previous = nullptr;
    for (const std::string& name : names) {
      ParRec& p = pars_.emplace_back();
      p.Name = name;
      p.UCName = name;
      p.ParVarNo = static_cast<std::int32_t>(pars_.size());
      if (previous) {
        previous->next = &p;
      } else {
        routine.FirstParHndl = &p;
      }
      previous = &p;
    }
    return routine;
  }

  void TearDown() override {
    if (G().FuncProcTable[1]) G().FuncProcTable[1]->FirstParHndl = nullptr;
  }

  std::deque<ParRec> pars_;
};

// Hash of a name of length L (first character c0, second c1, third-last
// c3, last cL): cL*1024 + (L-33)*32 + (c1-32)*16 + (c0-32) + 3*c3 - 20 for
// L > 3; a single character uses -31 and 199 for the middle terms; an
// array element sums its index characters in place of cL.
//   X     = 88*1024 - 31*32 + 199*16 + 56              = 92360
//   AB    = 66*1024 - 31*32 + 34*16 + 33               = 67169
//   T[12] = (49+50)*1024 - 28*32 + 59*16 + 52 + 147-20 = 101603
// With 3 parameters the hash has 12 slots: slot = h mod 12 + 1.
TEST_F(ParIndexTest, SlotsAreTheWorkedOnes) {
  Routine({"X", "AB", "T[12]"});
  BuildFuncParIndex(1);
  const FuncProcRec& routine = *G().FuncProcTable[1];
  ASSERT_EQ(routine.ParHashSize, 12);
  struct SlotCase {
    const char* name;
    std::int32_t slot;
  };
  const SlotCase cases[] = {
      {"X", 9},       // 92360 mod 12 = 8
      {"AB", 6},      // 67169 mod 12 = 5
      {"T[12]", 12},  // 101603 mod 12 = 11
      // One letter c hashes to 1025*c + 2160. L: 80060, mod 12 = 8 like
      // X; slot 9 is taken, so the next empty one.
      {"L", 10},
      // C: 1025*67 + 2160 = 70835, mod 12 = 11; slot 12 is taken and the
      // probe does not wrap around.
      {"C", 0},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindFuncProcVarSlot(c.name, 1), c.slot);
  }
  EXPECT_EQ(routine.ParHash[9], &pars_[0]);
  EXPECT_EQ(routine.ParHash[6], &pars_[1]);
  EXPECT_EQ(routine.ParHash[12], &pars_[2]);
}

TEST_F(ParIndexTest, SmallHashIsNotSearched) {
  Routine({"X"});
  BuildFuncParIndex(1);
  EXPECT_EQ(G().FuncProcTable[1]->ParHashSize, 4);
  EXPECT_EQ(FindFuncProcVarSlot("X", 1), 0);
  EXPECT_EQ(FindFuncProcVarSlot("X", 2), 0);  // no such routine
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(ParIndexTest, IndexFollowsTheChainAndNotesCommonNames) {
  FuncProcRec& routine = Routine({"A", "B", "C"});
  routine.CommonText = "G1, G2";
  pars_[1].ParVarNo = -4;  // stands for main variable 4
  BuildFuncParIndex(1);
  EXPECT_EQ(routine.NParRecs, 3);
  EXPECT_EQ(routine.ParArray,
            (std::vector<ParRec*>{&pars_[0], &pars_[1], &pars_[2]}));
  EXPECT_TRUE(routine.HasNegativeParVarNo);
  EXPECT_EQ(routine.CommonText, "G1, G2");

  pars_[1].ParVarNo = 2;
  pars_.emplace_back();  // a fourth parameter joins the chain
  pars_[3].UCName = "D";
  pars_[2].next = &pars_[3];
  BuildFuncParIndex(1);
  EXPECT_EQ(routine.NParRecs, 4);
  EXPECT_EQ(routine.ParHashSize, 16);
  EXPECT_EQ(routine.ParArray.back(), &pars_[3]);
  EXPECT_FALSE(routine.HasNegativeParVarNo);
  EXPECT_EQ(routine.CommonText, "");
  for (const ParRec& p : pars_) {
    SCOPED_TRACE(p.UCName);
    const std::int32_t slot = FindFuncProcVarSlot(p.UCName, 1);
    ASSERT_GT(slot, 0);
    EXPECT_EQ(routine.ParHash[slot], &p);
  }
}

TEST_F(ParIndexTest, FreesTheStatementTextsOfTheRoutine) {
  FuncProcRec& routine = Routine({"A"});
  EquationRec* second = NewEquationRec();
  EquationRec* first = NewEquationRec();
  ASSERT_TRUE(first && second);
  first->PEqn = "(a)=(b+1)";
  second->PEqn = "(b)=(2)";
  first->NextEqn = second;
  routine.FirstEqnHndl = first;
  FreeFuncProcEquationTexts(1);
  EXPECT_EQ(first->PEqn, "");
  EXPECT_EQ(second->PEqn, "");
  EXPECT_EQ(routine.FirstEqnHndl, first);
}

}  // namespace
}  // namespace kyv
