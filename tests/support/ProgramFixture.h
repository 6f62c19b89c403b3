// ProgramFixture.h - a test whose program is started as the programs start
// it (data from the source tree, settings in a fresh config folder), with
// the equation text put in place as the editor would leave it.
#pragma once

#include <string>

#include "CoreFixture.h"
#include "TempDir.h"
#include "app/ProgramInit.h"
#include "core/model/Globals.h"
#include "platform/SourceData.h"

namespace kyv {

class ProgramTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().ProgramFolder = SourceDataFolder();
    G().ConfigFolder = temp_.path();
    InitializeProgram();
  }

  // The Equations text the next command works on.
  static void SetEquations(const std::string& text) {
    G().EquationsText.Text = text;
    G().EquationsText.Modified = true;
  }

  TempDir temp_;
};

}  // namespace kyv
