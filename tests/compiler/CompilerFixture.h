// CompilerFixture.h - shared set-up of the compiler tests: a fresh shared
// area with the decimal-point character sets, and helpers that translate a
// statement and read what it produced.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "app/ProgramInit.h"
#include "compiler/Compilation.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/StatementRewrite.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "platform/FixedText.h"
#include "properties/helmholtz/HelmholtzClasses.h"
#include "properties/helmholtz/fluids/HelmholtzFluidRegistry.h"
#include "properties/steam/FluidClasses.h"
#include "properties/substances/SubstanceClasses.h"
#include "tables/TableTabs.h"

namespace kyv {

// The marks as they appear in expected rewritten texts.
#define UM "\xC0"  // unary minus
#define EM "\xC1"  // statement end

class CompilerTest : public CoreTest {
 protected:
  void SetUp() override { FreshDocument(); }

  // A new shared area, for each row of a table of cases.
  void FreshDocument() {
    CoreTest::SetUp();
    RegisterFluidClasses();
    RegisterHelmholtzClasses();
    RegisterHelmholtzFluidClasses();
    RegisterSubstanceClasses();
    SetSeparatorCharacterSets('.');
    // The table windows follow the compile's table changes as in the
    // program.
    RegisterTableWindowActions();
    CompilationState().CompilePass = 1;
  }

  // Translates `statement` as a main-program statement on line 1, with no
  // place in the Equations text.
  static void Translate(std::string statement) {
    TranslateStatement(statement, -1, -1, 1);
  }

  // The rewritten form of `statement`, or "" after an error.
  static std::string Rewritten(std::string statement) {
    G().ErrorNo = 0;
    RemoveStatementBlanks(statement);
    if (G().ErrorNo != 0) return {};
    RewriteStatementText(statement);
    return G().ErrorNo > 0 ? std::string() : statement;
  }

  static std::vector<std::int32_t> Tokens() {
    return G().CurrentEqn ? G().CurrentEqn->PolArray
                          : std::vector<std::int32_t>{};
  }

  static const VariableRec* Var(const std::string& name) {
    const std::int32_t n = GetVarNo(name);
    return n > 0 ? G().CurrentBlock->Variable[n - 1].get() : nullptr;
  }

  // Makes routine slot 1 a FUNCTION (`outputs` 0) or PROCEDURE named
  // `name` with `inputs` inputs, whose parameter chain starts with its own
  // name followed by `params`.
  static FuncProcRec& AddRoutine(const std::string& name, std::int32_t inputs,
                                 std::int32_t outputs,
                                 const std::vector<std::string>& params);

  // The translation's tokens as text, for failure messages.
  static std::string TokenText(const std::vector<std::int32_t>& tokens) {
    std::string text;
    for (std::int32_t t : tokens) text += std::to_string(t) + " ";
    return text;
  }
};

inline FuncProcRec& CompilerTest::AddRoutine(
    const std::string& name, std::int32_t inputs, std::int32_t outputs,
    const std::vector<std::string>& params) {
  Globals& g = G();
  if (g.FuncProcTable.size() < 2) g.FuncProcTable.resize(2);
  g.FuncProcTable[1] = std::make_unique<FuncProcRec>();
  FuncProcRec& r = *g.FuncProcTable[1];
  r.Name = name;
  r.UCName = UpperAscii(name);
  r.NIns = inputs;
  r.NOuts = outputs;
  g.NFuncProcs = 1;
  std::vector<std::string> names{name};
  names.insert(names.end(), params.begin(), params.end());
  ParRec* last = nullptr;
  std::int32_t k = 0;
  for (const std::string& p : names) {
    ParRec* par = g.ParStore.New();
    NewParRec(*par, 1, k++, p);
    if (last) {
      last->next = par;
    } else {
      r.FirstParHndl = par;
    }
    last = par;
  }
  return r;
}

}  // namespace kyv
