// PropertyLibraryCallTest.cpp - a CALL of the built-in procedure KYVREFP6
// reaches the outside property library's binding through the evaluator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "compiler/SolveDocumentFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "external/ExternalLoaders.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class PropertyLibraryCall : public SolveDocumentTest {
 protected:
  void SetUp() override {
    SolveDocumentTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    fs::create_directories(dir_.path() / "FLUIDS");
    std::ofstream(dir_.path() / "FLUIDS" / "WATER.FLD") << "";
    fs::copy_file(KYV_FAKE_REFP32, dir_.path() / "REFP32.so");
    G().PropertyLibraryFolder = dir_.path().string();
    AddExternalPropertyLibraryEntry();
  }

  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    G().ErrorNo = 0;
    return n > 0 ? G().MainBlock->Variable[n - 1]->Value : -1e30L;
  }

  TempDir dir_;
};

TEST_F(PropertyLibraryCall, CallIsAnsweredByTheBinding) {
  // The stand-in library answers 1000 + p at its result position p; code 0
  // (the molar mass) returns position 1.
  Solve("CALL KYVREFP6('WATER', 0 : M)\n");
  EXPECT_EQ(ReportedError(), 0);
  EXPECT_NEAR(Value("M"), 1001.0L, 1e-9L);
}

TEST_F(PropertyLibraryCall, BindingErrorStopsTheCalculation) {
  // A fluid string naming a folder is refused before the library loads.
  Solve("CALL KYVREFP6('../WATER', 0 : M)\n");
  EXPECT_EQ(ReportedError(), 100);
  EXPECT_NE(G().LastErrorReport.Text.find("does not accept a folder"),
            std::string::npos)
      << G().LastErrorReport.Text;
}

}  // namespace
}  // namespace kyv
