// ParametricTableFileTest.cpp - the stored Parametric table (.PAR): its
// layout, and retrieving it into a document whose variables differ.
#include "tables/ParametricTableFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/Services.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace {

constexpr std::size_t kBlockOffset = 288;  // behind the 288-byte head

class ParametricTableFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
    G().DocumentFileName = "/work/Plant.kyv";
  }
  // Stores a table over T, Flow and Fluid$ of three runs.
  void StoreThreeColumns() {
    Globals& g = G();
    AddVariable("T");
    AddVariable("Flow");
    AddVariable("Fluid$");
    g.ParametricColumnVars = {1, 2, 3};
    g.TableNR[kParametricKind] = 3;
    g.TableNC[kParametricKind] = 3;
    MultipleTableRec& t = *CurrentTableOf(*CreateTableWindow(kParametricKind));
    t.Links[0]->Data = {10.0L, 20.0L, 30.0L, kNoValue};
    t.Links[0]->TableConst = {true, true, true, false};
    t.Links[2]->Data[1] = static_cast<Real>(StoreStringValue("air"));
    ASSERT_TRUE(StoreTable("Runs.par"));
  }
  std::string Bytes() const {
    std::ifstream in(dir_.path() / "Runs.par", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  TempDir dir_;
};

TEST_F(ParametricTableFileTest, LayoutOfTheFile) {
  StoreThreeColumns();
  const std::string b = Bytes();
  EXPECT_EQ(b.substr(0, 6), std::string("\x05" "9.369"));
  EXPECT_EQ(b.substr(16, 10), std::string("\x09" "PLANT.KYV"));
  // The block: three columns with string cells, then the version text.
  EXPECT_EQ(static_cast<unsigned char>(b[kBlockOffset]), 0xFD);  // -3
  EXPECT_EQ(static_cast<unsigned char>(b[kBlockOffset + 1]), 0xFF);
  // Ten reserved zero integers end the file.
  EXPECT_EQ(b.substr(b.size() - 40), std::string(40, '\0'));
}

// Retrieved into a document that has only Fluid$: T and Flow become new
// variables, Fluid$ is reused, and the table is named after the file.
TEST_F(ParametricTableFileTest, RetrieveCreatesNewAndReusesExistingNames) {
  StoreThreeColumns();
  CoreTest::SetUp();
  G().WorkingFolder = dir_.path();
  G().DocumentFileName = "/elsewhere/PLANT.KYV";
  AddVariable("Fluid$");
  ASSERT_TRUE(RetrieveTable("Runs.par")) << ErrorNumber();
  const BlockRec& main = *G().MainBlock;
  ASSERT_EQ(main.NVars, 3);
  EXPECT_EQ(main.Variable[1]->Name, "T");
  EXPECT_EQ(main.Variable[2]->Name, "Flow");
  const MultipleTableRec& t = *CurrentTableOf(*G().TableForms[kParametricKind]);
  EXPECT_EQ(t.Name, "Runs");
  EXPECT_EQ(t.Links[0]->VarNo, 2);
  EXPECT_EQ(t.Links[1]->VarNo, 3);
  EXPECT_EQ(t.Links[2]->VarNo, 1);
  EXPECT_EQ(t.Links[0]->Data[2], 30.0L);
  EXPECT_TRUE(t.Links[0]->TableConst[2]);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(t.Links[2]->Data[1])),
            "air");
  EXPECT_TRUE(services().boxes.empty());
}

// A table saved from a document of another name is read only on Yes.
TEST_F(ParametricTableFileTest, OtherDocumentAsksFirst) {
  StoreThreeColumns();
  for (const int answer : {kResultNo, kResultYes}) {
    SCOPED_TRACE(answer);
    CoreTest::SetUp();
    G().WorkingFolder = dir_.path();
    G().DocumentFileName = "/work/Other.kyv";
    services().answers = {answer};
    EXPECT_EQ(RetrieveTable("Runs.par"), answer == kResultYes);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_NE(services().boxes[0].text.find("different name"),
              std::string::npos);
    EXPECT_EQ(G().TableLists[kParametricKind].size(),
              answer == kResultYes ? 1u : 0u);
  }
}

}  // namespace
}  // namespace kyv
