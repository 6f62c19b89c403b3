// ParametricTableFileTest.cpp - the stored Parametric table (.PAR): its
// layout, and retrieving it into a document whose variables differ.
#include "tables/data/ParametricTableFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/Services.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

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
  void WriteBytes(const std::string& b) const {
    std::ofstream out(dir_.path() / "Runs.par", std::ios::binary);
    out << b;
  }
  // A document with one table of its own over a and b, current.
  void OwnTable() {
    CoreTest::SetUp();
    G().WorkingFolder = dir_.path();
    G().DocumentFileName = "/work/Plant.kyv";
    AddVariable("a");
    AddVariable("b");
    G().ParametricColumnVars = {1, 2};
    G().TableNR[kParametricKind] = 2;
    G().TableNC[kParametricKind] = 2;
    CurrentTableOf(*CreateTableWindow(kParametricKind))->Name = "Own";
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
  // The version text, zero-filled to its 16 bytes.
  EXPECT_EQ(b.substr(0, 16), std::string("\x05" "9.369") + std::string(10, '\0'));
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
  const MultipleTableRec& t = *CurrentTableOf(*TableForms()[kParametricKind]);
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

// The window's box goes out and comes back; the read table takes the place
// of the current one.
TEST_F(ParametricTableFileTest, StoreThenRetrieveRoundTripsTableAndBox) {
  StoreThreeColumns();
  // Store again with a placed window.
  TableFormRec& form = *TableForms()[kParametricKind];
  form.BoxTop = 40;
  form.BoxLeft = 25;
  form.BoxWidth = 612;
  form.BoxHeight = 377;
  ASSERT_TRUE(StoreTable("Runs.par"));
  OwnTable();
  ParBoxRec box;
  ASSERT_TRUE(RetrieveTable("runs.PAR", &box)) << ErrorNumber();
  EXPECT_EQ(box, (ParBoxRec{40, 25, 612, 377}));
  const TableFormRec& now = *TableForms()[kParametricKind];
  EXPECT_EQ(now.BoxWidth, 612);
  ASSERT_EQ(G().TableLists[kParametricKind].size(), 1u);
  const MultipleTableRec& t = *CurrentTableOf(now);
  EXPECT_EQ(t.Name, "runs");
  EXPECT_EQ(t.ID, 1);
  ASSERT_EQ(t.Links.size(), 3u);
  EXPECT_EQ(t.Links[0]->Data[0], 10.0L);
  EXPECT_EQ(t.Links[0]->Data[2], 30.0L);
  EXPECT_EQ(G().MainBlock->Variable[t.Links[1]->VarNo - 1]->Name, "Flow");
  EXPECT_EQ(G().TableNC[kParametricKind], 3);
  EXPECT_FALSE(G().DocumentSaved);
}

// Every failure leaves the document's own table, its counts and its
// variables as they were, and says what went wrong.
TEST_F(ParametricTableFileTest, FailuresLeaveTheTableAsItWas) {
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
    int answer;
    std::string box_part;  // in the one box shown
  };
  const Case kCases[] = {
      {"version 9.3x9",
       [](std::string b) { b[4] = 'x'; return b; }, kResultYes,
       "position 4 of the string 9.3x9"},
      {"cut inside the block",
       [](std::string b) { return b.substr(0, kBlockOffset + 30); },
       kResultYes, "I/O error: number 100"},
      {"cut inside the head",
       [](std::string b) { return b.substr(0, 100); }, kResultYes,
       "I/O error: number 100"},
      {"other document, No", [](std::string b) {
         b[17] = 'Q';
         return b;
       }, kResultNo, "different name"},
  };
  StoreThreeColumns();
  const std::string good = Bytes();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OwnTable();
    WriteBytes(c.damage(good));
    services().answers = {c.answer};
    EXPECT_FALSE(RetrieveTable("Runs.par"));
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_NE(services().boxes[0].text.find(c.box_part), std::string::npos)
        << services().boxes[0].text;
    ASSERT_EQ(G().TableLists[kParametricKind].size(), 1u);
    EXPECT_EQ(CurrentTableOf(*TableForms()[kParametricKind])->Name, "Own");
    EXPECT_EQ(G().TableNC[kParametricKind], 2);
    EXPECT_EQ(G().ParametricColumnVars, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(G().MainBlock->NVars, 2);
    EXPECT_EQ(GetVarNo("Flow"), 0);
  }
}

TEST(ProposedParFileName, ColonsBecomeBlanks) {
  EXPECT_EQ(ProposedParFileName("Run: 1"), "Run  1.par");
  EXPECT_EQ(ProposedParFileName("Table 2"), "Table 2.par");
}

}  // namespace
}  // namespace kyv
