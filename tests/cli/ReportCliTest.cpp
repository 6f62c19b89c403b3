// ReportCliTest.cpp - a document whose Report holds references, solved and
// saved by kyv-cli: the Report's bytes travel unchanged, and the solved
// values show once the references are updated.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "reports/ReportReferences.h"

namespace kyv {
namespace KYV_TEST_UID {

// T = 2 * 175 = 350 and p = T / 7 = 50; the stored Report still shows the
// values of an older calculation (300 and 1), with spacing and a
// generator group of another writer that must survive byte for byte.
constexpr char kEquations[] = "T = 2 * 175\np = T / 7\n";
constexpr char kReportRtf[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Arial;}}\r\n{\\*\\generator Riched20 5.50.99.2014;}\\viewkind4\\uc1"
    "\\pard\\f0\\fs20 The result: \\protect\\v ##03_1_\\v0 T=300\\v ##99"
    "\\protect0\\v0   and \\protect\\v ##01_2_\\v0 1\\v ##99\\protect0\\v0 "
    " \\par\r\n}\r\n";

class ReportCli : public CliDocumentFixture {
 protected:
  std::filesystem::path SaveOriginal() {
    ResetGlobals(std::make_unique<ScriptedServices>(),
                 std::make_unique<ManualClock>());
    SetBuiltInDefaultSettings();
    SetDefaultPreferences();
    ResetDocument();
    DocumentState().MainBlock->UnitInfo = SettingsState().UnitInfo;
    SettingsState().WorkingFolder = Dir();
    SettingsState().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    WindowLinks().EquationsText.Text = kEquations;
    AddVariable("T");
    AddVariable("p");
    LoadReportRtf({std::begin(kReportRtf), std::end(kReportRtf) - 1});
    const std::filesystem::path path = Dir() / "report.KYV";
    EXPECT_TRUE(SaveDocument(path.string(), /*compatible=*/false,
                             /*auto_save=*/false));
    return path;
  }

  static std::vector<std::string> VisibleTexts() {
    std::vector<std::string> out;
    for (const ReportParagraph& para : ReportState().Doc.Paragraphs) {
      for (const ReportItem& item : para.Items) {
        const auto* ref = std::get_if<ReportVarRef>(&item);
        if (!ref) continue;
        out.emplace_back();
        for (const ReportRun& r : ref->Visible) out.back() += r.Text;
      }
    }
    return out;
  }
};

TEST_F(ReportCli, SolvedAndSavedReportKeepsItsBytesAndUpdates) {
  const std::filesystem::path original = SaveOriginal();
  const std::filesystem::path saved = Dir() / "solved.KYV";
  const CliResult r =
      RunKyvCli({"--save-as=" + saved.string(), original.string()}, Dir());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.out.find("T=350"), std::string::npos) << r.out;

  StartProgram();
  ASSERT_TRUE(ReadaFile(saved.string()));
  const std::vector<std::uint8_t>& bytes = ReportState().Rtf;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kReportRtf);
  EXPECT_EQ(VisibleTexts(), (std::vector<std::string>{"T=300", "1"}));

  // What the Report window does after a calculation.
  UpdateReport();
  EXPECT_EQ(VisibleTexts(), (std::vector<std::string>{"T=350", "50"}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
