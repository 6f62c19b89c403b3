// ExportDiagramButtonCliTest.cpp - a calculate button placed by the tool
// bar's rules and set up in its dialog's model, saved by the program's
// writer: kyv-cli --export-diagram draws it with its caption.
#include <gtest/gtest.h>

#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "CliRunner.h"
#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "TempDir.h"
#include "app/DocumentCommands.h"
#include "diagram/DiagramButtonDialogs.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Returns the trimmed content of each text element in document order, so a caption compares equal
// whatever white space surrounds it. readElementText reads on to the closing tag and raises a
// reader error if it meets a child element.
std::vector<std::string> SvgTexts(const std::string& svg) {
  std::vector<std::string> texts;
  QXmlStreamReader xml(QString::fromUtf8(svg.data(), static_cast<qsizetype>(svg.size())));
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QStringLiteral("text"))
      texts.push_back(xml.readElementText().trimmed().toStdString());
  }
  // atEnd() is also true after a parse error, so broken or empty SVG leaves the loop like a
  // complete file; only this check tells them apart.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

class ExportDiagramButtonCliTest : public ProgramTest {
 protected:
  void SetUp() override {
#ifndef KYV_CLI_PLOTS
    // Returns from SetUp at once, so neither the base class's set-up nor the test body runs.
    GTEST_SKIP() << "kyv-cli was built without Qt: it cannot draw pictures";
#endif
    ProgramTest::SetUp();
  }
  TempDir work_;
  TempDir out_;
};

TEST_F(ExportDiagramButtonCliTest, PlacedCalculateButtonIsDrawnWithItsCaption) {
  SetEquations("y = 2*3\n");
  DiagramFormState().Main.ToolBar.Visible = true;
  DiagramFormState().AnimationBar.Visible = true;  // no "Select Type"
  const FixedWidthPlotTextMetrics metrics;
  TPlotButton* b = MakeCalcButton({0, 600, 350, {}}, metrics, nullptr);
  ASSERT_NE(b, nullptr);
  // The dialog model starts from the button's present values; the caption and action set here
  // reach the button through ApplyButtonDialog, once Ok() has named no field.
  ButtonDlgModel m(ButtonDlgKind::Calculate, ValuesFromButton(*b));
  m.Edits.Caption = "Run it";
  m.SetAction(0);
  ASSERT_EQ(m.Ok(), ButtonDlgField::None);
  (void)ApplyButtonDialog(*b, ButtonDlgKind::Calculate, 1, m.Values(), metrics);
  const fs::path file = temp_.path() / "button.KYV";
  // kyv-cli runs as its own process and knows the button only from this file, so every change must
  // come before the save.
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r =
      RunKyvCli({"--export-diagram=" + out_.path().string(), file.string()}, work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::vector<std::string> texts = SvgTexts(FileBytes(out_.path() / "diagram.svg"));
  // Searches the list instead of comparing all of it, so other texts in the picture do not matter.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Run it"), texts.end())
      << ::testing::PrintToString(texts);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
