// SolveDocumentFixture.h - shared set-up of the tests that compile and solve
// whole documents: the production preferences and variable defaults, and
// the Solve command's path.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"
#include "compiler/Compilation.h"
#include "compiler/CompileDriver.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "entry/EngineEntry.h"

namespace kyv {

class SolveDocumentTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetSeparatorCharacterSets('.');
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
  }

  // Compiles and solves `text` as the Solve command does.
  static void Solve(const std::string& text) {
    G().EquationsText.Text = text;
    CompilationState().CompileForInfo = false;
    CompileAndSolve(false, true);
  }

  static int ReportedError() { return G().LastErrorReport.Number; }
};

}  // namespace kyv
