// DirectiveFixture.h - shared set-up of the directive tests: a fresh shared
// area with the production preferences, a directive handed to the scanner
// as the main pass hands it, and whole compiles through the Solve path.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CompilerFixture.h"
#include "analysis/DataDirectives.h"
#include "compiler/Compilation.h"
#include "compiler/CompileDriver.h"
#include "compiler/DirectiveScanner.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "entry/EngineEntry.h"

namespace kyv {

class DirectiveTest : public CompilerTest {
 protected:
  void SetUp() override { FreshDirectiveDocument(); }

  // A new shared area, for each row of a table of cases.
  void FreshDirectiveDocument() {
    FreshDocument();
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    G().CurrentBlock = G().MainBlock;
    // $OPENLOOKUP and $IMPORT act through the hooks the program sets.
    G().CompileHooks.OpenLookupDirective = OpenLookupDirective;
    G().CompileHooks.ImportDirective = ImportDirectiveNow;
  }

  // Hands `text` to the directive scanner; whether it took it.
  static bool Directive(std::string text) {
    bool handled = false;
    ProcessDirective(text, handled);
    return handled;
  }

  // Compiles and solves `text` as the Solve command does.
  static void Solve(const std::string& text) {
    G().EquationsText.Text = text;
    CompilationState().CompileForInfo = false;
    CompileAndSolve(false, true);
  }

  // The value of main-program variable `name`; a sentinel far from any
  // answer when there is none.
  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    G().ErrorNo = 0;
    return n > 0 ? G().MainBlock->Variable[n - 1]->Value : -1e30L;
  }

  // The boxes shown, for failure messages.
  std::string Boxes() {
    std::string text;
    for (const MessageBoxRequest& box : services().boxes)
      text += "[" + box.text + "] ";
    return text;
  }
};

}  // namespace kyv
