// SolverFixture.h - hand-assembled blocks for the solver tests: variables
// with guesses and limits, equation records whose token code names their
// variables, and a residual function per equation in place of the
// evaluator.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/settings/DefaultsFile.h"
#include "solver/SolveContext.h"

namespace kyv {

// Residual of one test equation, given the block's values by number.
using TestResidual = std::function<Real(const std::vector<Real>& x)>;

class SolverTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    G().MainBlock->inUse = true;
    residuals_.clear();
    evaluations_ = 0;
  }

  BlockRec& Main() { return *G().MainBlock; }

  // The limits of a new variable in the built-in defaults: no bounds.
  static Real NoLower() { return BuiltInDefaultVarInfo().Lower; }
  static Real NoUpper() { return BuiltInDefaultVarInfo().Upper; }

  // Variable `name` of the current block, open (a reference number), with
  // value and guess `guess` and limits [lower, upper].
  std::int32_t Var(const std::string& name, Real guess = 1.0L,
                   Real lower = NoLower(), Real upper = NoUpper()) {
    AddVariable(name);
    const std::int32_t n = G().CurrentBlock->NVars;
    VariableRec& v = At(n);
    v.Value = guess;
    v.Guess = guess;
    v.Lower = lower;
    v.Upper = upper;
    MarkVarInUse(n, {});
    return n;
  }

  VariableRec& At(std::int32_t n) { return *G().CurrentBlock->Variable[n - 1]; }

  // An equation of the current block whose token code names `vars` in
  // order; `residual` stands in for its evaluation.
  EquationRec* Eqn(const std::vector<std::int32_t>& vars,
                   TestResidual residual = {}, const std::string& text = {}) {
    EquationRec* eqn = NewEquationRec();
    for (const std::int32_t v : vars) {
      eqn->PolArray.push_back(kTokVariable);
      eqn->PolArray.push_back(v);
    }
    eqn->PolArray.push_back(kTokEnd);
    eqn->PEqn = text;
    eqn->Res = kNoValue;
    eqn->OneUnknown = true;
    BlockRec& block = *G().CurrentBlock;
    if (block.FirstEqnHndl) {
      EquationRec* last = block.FirstEqnHndl;
      while (last->NextEqn) last = last->NextEqn;
      last->NextEqn = eqn;
    } else {
      block.FirstEqnHndl = eqn;
    }
    ++block.NEqns;
    residuals_[eqn] = std::move(residual);
    return eqn;
  }

  // The values of the current block by number (entry 0 unused).
  static std::vector<Real> Values() {
    const BlockRec& block = *G().CurrentBlock;
    std::vector<Real> x(block.NVars + 1, 0.0L);
    for (std::int32_t i = 1; i <= block.NVars; ++i)
      x[i] = block.Variable[i - 1]->Value;
    return x;
  }

  // The stand-in evaluator: residual from the equation's function, LHS 1
  // and RelRes equal to the residual, as for an equation "f = 0".
  EquationEvaluator Evaluator() {
    return [this](EquationRec& eqn) -> Real {
      ++evaluations_;
      const auto it = residuals_.find(&eqn);
      if (it == residuals_.end() || !it->second) return 0.0L;
      const Real r = it->second(Values());
      eqn.LHS = 1.0L;
      eqn.RelRes = r;
      return r;
    };
  }

  std::map<const EquationRec*, TestResidual> residuals_;
  int evaluations_ = 0;
};

}  // namespace kyv
