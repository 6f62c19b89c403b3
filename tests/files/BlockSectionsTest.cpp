// BlockSectionsTest.cpp - whole documents whose variables, blocks,
// routines and closing lists are saved and opened again, in the current
// and in the compatible form.
#include "files/BlockSections.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/Blocks.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/ParRec.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultsFile.h"
#include "files/DocumentReader.h"
#include "files/DocumentSections.h"
#include "files/DocumentWriter.h"

namespace kyv {
namespace KYV_TEST_UID {

// Fixture for whole-document round trips. SetUp gives each test its own temporary working folder
// and a section table in which RegisterBlockSections supplies the handlers that do real work. A
// test fills the global document with BuildDocument, turns it into bytes or a file through table_,
// and checks what the reader puts back into the same global state.
class BlockSectionsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInDefaultSettings();
    ASSERT_FALSE(dir_.path().empty());
    // Documents are named without a folder, so this setting decides where they are looked for; the
    // Big.KYV written by hand in a test below has to lie in the same place.
    SettingsState().WorkingFolder = dir_.path();
    // The other sections write and read nothing here.
    for (std::int32_t n = kFirstTableSection; n <= kLastSection; ++n) {
      table_.Register(n, {{}, [](DocumentReadContext&) {},
                          [](DocumentWriteContext&) {}});
    }
    RegisterBlockSections(table_);
    WindowLinks().EquationsText.Text = "T_in = 20\n";
  }

  // A document with something in every section of variables and lists.
  void BuildDocument() {
    DocumentArea& d = DocumentState();
    AddVariable("T_in");
    VariableRec& t = *d.MainBlock->Variable[0];
    t.Value = 20.0L;
    t.Units = "C";
    // Number 1 pairs T_in with entry 1 of KeyVarComments below.
    t.KeyVarNo = 1;
    t.Uncertainty = 0.5L;
    AddVariable("Fluid$");
    d.KeyVarComments = {"", "inlet temperature", ""};
    d.MainBlock->VarInfoEqnList = {"@2_T_in=T_0-5"};
    pump_ = FindOrCreateModuleBlock("Pump");
    // The block is stored because of this flag; UnknownBlockDoesNotLoseTheLongTexts clears it to
    // keep Pump out of the file.
    pump_->inEqnWindow = true;
    // AddVariable puts a name into the current block, so Pump is made current for W and the main
    // block is put back afterwards.
    d.CurrentBlock = pump_;
    AddVariable("W");
    pump_->Variable[0]->Value = 1500.0L;
    pump_->VarInfoEqnList = {"@1_W=W_0"};
    d.CurrentBlock = d.MainBlock;
    auto heat = std::make_unique<FuncProcRec>();
    heat->Name = "Heat";
    heat->UCName = "HEAT";
    d.FuncProcTable[1] = std::move(heat);
    d.NFuncProcs = 1;
    NewParRec(par_, 1, 1, "Q");
    par_.Units = "kW";
    // The table entry points straight at a fixture member, so par_ must stay in place as long as
    // the document uses the entry.
    d.FuncProcTable[1]->FirstParHndl = &par_;
    // T_in is entered as a measured variable so that its uncertainty also survives the compatible
    // form, whose variable records have no room for it.
    d.UncertaintySetup.NMeasured = 1;
    d.UncertaintySetup.MeasuredVarNo[1] = 1;
    d.LongStringList = {u"\u0394p across the pump"};
  }

  // The document is not reset between saving and opening, so the reader itself has to replace what
  // is in memory. A failed write returns false without trying to read.
  bool SaveAndOpen(bool compatible) {
    if (!WriteDocumentFile(table_, {"Loop.KYV", compatible})) return false;
    DocumentOpenRequest request;
    request.FileName = "Loop.KYV";
    return ReadDocumentFile(table_, request);
  }

  static BlockRec* Find(const char* name) {
    for (const auto& b : DocumentState().BlockList) {
      if (b && b->Name == name) return b.get();
    }
    return nullptr;
  }

  TempDir dir_;
  DocumentSectionTable table_;
  BlockRec* pump_ = nullptr;
  ParRec par_;
};

TEST_F(BlockSectionsTest, DocumentRoundTripsInBothForms) {
  for (const bool compatible : {false, true}) {
    SCOPED_TRACE(compatible ? "compatible" : "current");
    ResetDocument();
    BuildDocument();
    ASSERT_TRUE(SaveAndOpen(compatible));
    const DocumentArea& d = DocumentState();
    // The version is the header's text plus 0.0001, so 9.369 and 9.944 come back as these exact
    // values.
    EXPECT_EQ(d.DocumentVersion, compatible ? 9.3691L : 9.9441L);
    ASSERT_EQ(d.MainBlock->NVars, 2);
    const VariableRec& t = *d.MainBlock->Variable[0];
    EXPECT_EQ(t.Value, 20.0L);
    EXPECT_EQ(t.Units, "C");
    EXPECT_EQ(t.KeyVarNo, 1);
    EXPECT_EQ(t.Uncertainty, 0.5L);  // by the set-up's records when short
    EXPECT_TRUE(d.MainBlock->Variable[1]->isStringVar);
    EXPECT_EQ(d.KeyVarComments[1], "inlet temperature");
    EXPECT_EQ(d.MainBlock->VarInfoEqnList,
              (std::vector<std::string>{"@2_T_in=T_0-5"}));
    BlockRec* pump = Find("Pump");
    ASSERT_NE(pump, nullptr);
    ASSERT_EQ(pump->NVars, 1);
    EXPECT_EQ(pump->Variable[0]->Value, 1500.0L);
    EXPECT_EQ(pump->VarInfoEqnList, (std::vector<std::string>{"@1_W=W_0"}));
    ASSERT_EQ(d.KeptParSettings.size(), 1u);
    EXPECT_EQ(d.KeptParSettings[0]->Units, "kW");
    // The kept settings record carries the routine's name as written in Name, not the upper-case
    // HEAT and not the parameter's name Q.
    EXPECT_EQ(d.KeptParSettings[0]->UCName, "Heat");
    EXPECT_EQ(d.UncertaintySetup.MeasuredVarNo[1], 1);
    EXPECT_EQ(d.LongStringList,
              (std::vector<std::u16string>{u"\u0394p across the pump"}));
    EXPECT_EQ(d.CurrentBlock, d.MainBlock);
    EXPECT_TRUE(services().boxes.empty());
  }
}

// The lists of a block that is not stored are skipped, and the long texts
// behind them are read all the same.
TEST_F(BlockSectionsTest, UnknownBlockDoesNotLoseTheLongTexts) {
  BuildDocument();
  pump_->inEqnWindow = false;
  ASSERT_TRUE(SaveAndOpen(false));
  EXPECT_EQ(Find("Pump"), nullptr);
  EXPECT_EQ(CalculationState().WarningList.size(), 1u);
  EXPECT_EQ(DocumentState().LongStringList.size(), 1u);
}

TEST_F(BlockSectionsTest, TooManyVariablesEndsTheReadWithItsMessage) {
  BuildDocument();
  bool ok = false;
  auto bytes = BuildDocumentBytes(table_, false, ok);
  ASSERT_TRUE(ok);
  // Behind the 16-byte header, the text length and the text: the count.
  const std::size_t at = 20 + bytes[16];
  // The count is stored low byte first: 12001 is 46 * 256 + 225, so the two bytes become 225 and
  // 46.
  bytes[at] = 12001 & 0xFF;
  bytes[at + 1] = 12001 >> 8;
  // Without the reset the variables built above would still be there, and a count of 0 after the
  // refused read would prove nothing.
  ResetDocument();
  DocumentOpenRequest request;
  request.FileName = "Big.KYV";
  {
    std::FILE* f = std::fopen((dir_.path() / "Big.KYV").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  EXPECT_FALSE(ReadDocumentFile(table_, request));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("uses 12001 variables"),
            std::string::npos);
  EXPECT_EQ(DocumentState().MainBlock->NVars, 0);
  EXPECT_EQ(Find("Pump"), nullptr);  // the read ended there
}

// A file cut anywhere in these sections is read up to the cut and never
// beyond it.
TEST_F(BlockSectionsTest, TruncatedSectionsAreReadSafely) {
  BuildDocument();
  bool ok = false;
  const auto bytes = BuildDocumentBytes(table_, false, ok);
  ASSERT_TRUE(ok);
  // The sections start behind 16 header bytes, a 4-byte text length and the text. Just the lowest
  // length byte is added, which is enough while the text is shorter than 256 bytes.
  const std::size_t sections = 20 + bytes[16];
  const std::span<const std::uint8_t> all(bytes);
  // The first cut leaves no section bytes at all and the last one lacks a single byte; the whole
  // file is not tried here.
  for (std::size_t cut = sections; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    ResetDocument();
    DocumentReadContext context{ByteReader(all.subspan(sections,
                                                       cut - sections))};
    // The header is not read on this path, so the version that selects the stored form has to be
    // set by hand.
    context.V = 9.9441L;
    const bool completed = ReadDocumentSections(table_, context);
    // A read that stops early passes. One that runs to its end may leave no error or one of these
    // two, but no other.
    EXPECT_TRUE(!completed || !HasError() || IsError(kErrUncertaintyRead) ||
                IsError(kErrUnexpectedFileRead));
    // A pending error would otherwise be taken for the result of the next cut.
    ClearError();
  }
}

}  // namespace
}  // namespace kyv
