// UserFluidFileTest.cpp - Martin-Hou user fluid files: the pure-fluid and
// blend layouts, the line reported for each fault, records released after
// an error, read once per program run, and registration with its name and
// description.
#include "properties/martinhou/UserFluidFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/martinhou/MartinHouClasses.h"
#include "properties/martinhou/MartinHouFluids.h"
#include "properties/martinhou/MartinHouKernels.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr std::int32_t kUserFluid = 167;
const fs::path kData = KYV_TEST_DATA_DIR;
// R12's record written as a user fluid: 3 comment lines, 74 counted lines,
// one blank line after them; CR LF line ends.
const fs::path kPureFile = kData / "MHUserPure.MHE";
// R407C's latent-heat list and dew coefficients, N = 7.
const fs::path kBlendFile = kData / "MHUserBlend.MHE";

std::vector<std::string> FileLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

class UserFluidFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().WorkingFolder = temp_.path();  // no user library there
    BuildSubstanceTable();
  }

  const FreonPropDataRec* Entry(std::int32_t index = kUserFluid) const {
    return MartinHouRecords().FreonPropDataTable[index].get();
  }

  TempDir temp_;
};

TEST_F(UserFluidFileTest, PureFileFillsTheRecordInIndexOrder) {
  Real MW = 0.0L;
  bool isBlend = true;
  ReadUserFluidFile(kPureFile, kUserFluid, MW, isBlend);
  ASSERT_FALSE(HasError()) << G().MessageArgs[0] << " " << G().MessageArgs[1];
  EXPECT_EQ(MW, 120.91L);
  EXPECT_FALSE(isBlend);
  const FreonPropDataRec* record = Entry();
  ASSERT_NE(record, nullptr);
  FreonPropDataRec r12;
  ASSERT_TRUE(FillBuiltInRecord(2, r12));
  // The line "0.0065093886  label" among them.
  for (std::int32_t k = 1; k <= kQBlend; ++k)
    EXPECT_EQ(record->QQ[k], r12.QQ[k]) << "QQ[" << k << "]";
  EXPECT_EQ(record->QQ[0], 120.91L);
  for (std::int32_t i = 0; i < kMHTransportCoefUsed; ++i) {
    EXPECT_EQ(record->VisCoef[i], r12.VisCoef[i]) << "VisCoef[" << i << "]";
    EXPECT_EQ(record->ConCoef[i], r12.ConCoef[i]) << "ConCoef[" << i << "]";
  }
}

TEST_F(UserFluidFileTest, BlendFileTakesPairsAndTheLatentHeatList) {
  Real MW = 0.0L;
  bool isBlend = false;
  ReadUserFluidFile(kBlendFile, kUserFluid, MW, isBlend);
  ASSERT_FALSE(HasError()) << G().MessageArgs[0] << " " << G().MessageArgs[1];
  EXPECT_EQ(MW, 86.202L);
  EXPECT_TRUE(isBlend);
  const FreonPropDataRec* record = Entry();
  ASSERT_NE(record, nullptr);
  const QQArray& q = record->QQ;
  EXPECT_EQ(q[0], 86.202L);
  EXPECT_EQ(q[kQD1 + 6], -3.150994L);  // line 10
  EXPECT_EQ(q[kQS1 + 1], 52.31183L);   // line 12, bubble
  EXPECT_EQ(q[kQW1 + 1], 52.21183L);   // line 12, dew
  EXPECT_EQ(q[kQW1 + 4], 5.310082e-05L);
  EXPECT_EQ(q[kQR], 0.1245L);           // line 17
  EXPECT_EQ(q[kQTtp], -999.0L);         // line 47
  // Not in the file: the marker and the two entries after it.
  EXPECT_EQ(q[kQBlend], 1.0L);
  EXPECT_EQ(q[kQBlend + 1], 0.0L);
  EXPECT_EQ(q[kQBlend + 2], 0.0L);
  const Real list[] = {1, 0, -2.892717L, 82.55277L, 189.4586L, -130.8601L, 0};
  for (std::int32_t i = 0; i < 7; ++i)
    EXPECT_EQ(q[kQListStart + i], list[i]) << "QQ[" << kQListStart + i << "]";
  EXPECT_EQ(record->VisCoef[0], 1.0L);
  EXPECT_EQ(record->ConCoef[12], 0.0L);
  EXPECT_EQ(record->ConCoef[9], 0.1782729L);
  // The kernels take it for a blend: its dew pressure lies below the
  // bubble pressure (ln form of a user fluid).
  LoadMHFluid(*record, kUserFluid);
  EXPECT_TRUE(MHIsBlend());
  EXPECT_LT(MHPDew(500.0L), MHPSat(500.0L));
}

// Each fault with the line the message names. Lines are counted from the
// name line, one per value line read; comments and skipped blank lines are
// not counted.
TEST_F(UserFluidFileTest, FaultsNameTheirLine) {
  struct Case {
    const char* name;
    const fs::path* source;
    std::int32_t line;         // file line (from 1) to replace; 0 none
    const char* replacement;   // nullptr: delete from `line` to the end
    const char* name_line;
    const char* counted;       // the line number the message gives
  };
  const char* const pure = "R12User|R12 coefficients as a user fluid";
  const Case cases[] = {
      {"bad molar mass after three comments", &kPureFile, 5, "12O.91", pure,
       "2"},
      // A molar mass of 0 or below gave molar enthalpy 0 and negative
      // specific volumes.
      {"zero molar mass", &kPureFile, 5, "0", pure, "2"},
      {"negative molar mass", &kPureFile, 5, "-120.91", pure, "2"},
      {"negative molar mass of a blend", &kBlendFile, 3, "-86.202",
       "R407CUser", "2"},
      {"74 lines, nothing after the last", &kPureFile, 78, nullptr, pure,
       "74"},
      {"file ends after the format number", &kPureFile, 7, nullptr, pure,
       "3"},
      {"nan", &kPureFile, 10, "nan", pure, "7"},
      {"inf", &kPureFile, 10, "inf", pure, "7"},
      {"hex", &kPureFile, 10, "0x1p3", pure, "7"},
      {"decimal comma", &kPureFile, 10, "18,69137", pure, "7"},
      {"missing dew value of a pair", &kBlendFile, 13, "52.31183", "R407CUser",
       "12"},
      {"blend count above 11", &kBlendFile, 49, "12", "R407CUser", "48"},
      {"blend count below 7", &kBlendFile, 49, "6", "R407CUser", "48"},
      {"blend count not whole", &kBlendFile, 49, "7.5", "R407CUser", "48"},
      {"last list value", &kBlendFile, 56, "x", "R407CUser", "55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = FileLines(*c.source);
    if (c.replacement == nullptr) {
      lines.resize(static_cast<std::size_t>(c.line - 1));
    } else {
      lines[static_cast<std::size_t>(c.line - 1)] = c.replacement;
    }
    const fs::path file = temp_.path() / "fault.MHE";
    WriteLines(file, lines);
    // Twice: the record is released, so the second read fails alike.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      ClearError();
      Real MW = -1.0L;
      bool isBlend = false;
      ReadUserFluidFile(file, kUserFluid, MW, isBlend);
      EXPECT_EQ(ErrorNumber(), 336);
      EXPECT_EQ(G().MessageArgs[0], c.name_line);
      EXPECT_EQ(G().MessageArgs[1], c.counted);
      EXPECT_EQ(MW, -1.0L);
      EXPECT_EQ(Entry(), nullptr);
    }
  }
}

TEST_F(UserFluidFileTest, OneMoreBlankLineMakesThe74LineFileValid) {
  std::vector<std::string> lines = FileLines(kPureFile);
  lines.pop_back();  // the blank line
  const fs::path file = temp_.path() / "short.MHE";
  WriteLines(file, lines);
  Real MW = 0.0L;
  bool isBlend = false;
  ReadUserFluidFile(file, kUserFluid, MW, isBlend);
  EXPECT_EQ(ErrorNumber(), 336);
  ClearError();
  lines.push_back("");
  WriteLines(file, lines);
  ReadUserFluidFile(file, kUserFluid, MW, isBlend);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(MW, 120.91L);
}

TEST_F(UserFluidFileTest, BlankLinesBeforeAValueArePassedOver) {
  std::vector<std::string> lines = FileLines(kPureFile);
  lines.insert(lines.begin() + 5, {"", "   "});  // before the format line
  const fs::path file = temp_.path() / "blank.MHE";
  WriteLines(file, lines);
  Real MW = 0.0L;
  bool isBlend = true;
  ReadUserFluidFile(file, kUserFluid, MW, isBlend);
  EXPECT_FALSE(HasError());
  ASSERT_NE(Entry(), nullptr);
  EXPECT_EQ(Entry()->QQ[kQD1], 34.84L);
  // A fault further on still counts value lines only.
  lines[static_cast<std::size_t>(lines.size() - 2)] = "?";
  WriteLines(file, lines);
  MartinHouRecords().FreonPropDataTable[kUserFluid].reset();
  ReadUserFluidFile(file, kUserFluid, MW, isBlend);
  EXPECT_EQ(ErrorNumber(), 336);
  EXPECT_EQ(G().MessageArgs[1], "74");
}

TEST_F(UserFluidFileTest, MissingFileIsAnIOError) {
  const fs::path file = temp_.path() / "absent.MHE";
  Real MW = 0.0L;
  bool isBlend = false;
  ReadUserFluidFile(file, kUserFluid, MW, isBlend);
  EXPECT_EQ(ErrorNumber(), 355);
  EXPECT_EQ(G().MessageArgs[0], "2");
  EXPECT_EQ(G().MessageArgs[1], file.string());
  EXPECT_EQ(G().ErrorText, "IO error 2 encountered while trying to read file " +
                               file.string() + ".");
  EXPECT_EQ(Entry(), nullptr);
}

TEST_F(UserFluidFileTest, SecondObjectUsesTheRecordWithoutTheFile) {
  const fs::path file = temp_.path() / "once.MHE";
  fs::copy_file(kBlendFile, file);
  Real MW = 0.0L;
  bool isBlend = false;
  ReadUserFluidFile(file, kUserFluid, MW, isBlend);
  ASSERT_FALSE(HasError());
  const FreonPropDataRec* first = Entry();
  fs::remove(file);
  Real MW2 = 0.0L;
  bool isBlend2 = false;
  ReadUserFluidFile(file, kUserFluid, MW2, isBlend2);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(Entry(), first);
  EXPECT_EQ(MW2, 86.202L);
  EXPECT_TRUE(isBlend2);
}

TEST_F(UserFluidFileTest, RegisteredNameAndDescriptionComeFromTheNameLine) {
  const fs::path file = temp_.path() / "R12User.MHE";
  fs::copy_file(kPureFile, file);
  AddLibraryFluid(file);
  ASSERT_FALSE(HasError()) << G().ErrorText;
  const SubstanceRec& entry = G().SubstanceTable[kUserFluid];
  EXPECT_EQ(entry.Name, "R12User");
  ASSERT_LT(entry.HelpContext, 0);
  EXPECT_EQ(G().FluidInfoTexts[static_cast<std::size_t>(-entry.HelpContext - 1)],
            "R12 coefficients as a user fluid");
  EXPECT_EQ(MHFluidName(kUserFluid), "R12User");
  Real MW = 0.0L;
  bool isBlend = true;
  ReadUserFluidFile(entry.FileName, kUserFluid, MW, isBlend);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(MW, 120.91L);
}

TEST_F(UserFluidFileTest, DocumentResetKeepsRecordsAndANewRegistrationReads) {
  RegisterMartinHouClasses();
  const FreonPropDataRec* r12 = GetFreonPropData(2);
  ASSERT_NE(r12, nullptr);
  const fs::path file = temp_.path() / "Edited.MHE";
  fs::copy_file(kPureFile, file);
  AddLibraryFluid(file);
  Real MW = 0.0L;
  bool isBlend = false;
  ReadUserFluidFile(file, kUserFluid, MW, isBlend);
  ASSERT_FALSE(HasError());
  std::vector<std::string> lines = FileLines(file);
  lines[4] = "100.5";  // the molar mass
  WriteLines(file, lines);

  RunDocumentHooks(DocumentHook::PropertyCachesReset);
  RunDocumentHooks(DocumentHook::PropertyCachesStale);
  EXPECT_EQ(GetFreonPropData(2), r12);
  ReadUserFluidFile(file, kUserFluid, MW, isBlend);
  EXPECT_EQ(MW, 120.91L);  // the record read first

  // The number given to a fluid registered anew drops the old record.
  G().NSubstances = kUserFluid - 1;
  AddLibraryFluid(file);
  ASSERT_FALSE(HasError()) << G().ErrorText;
  EXPECT_EQ(Entry(), nullptr);
  ReadUserFluidFile(file, kUserFluid, MW, isBlend);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(MW, 100.5L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
