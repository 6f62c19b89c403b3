// ExportDiagramObjectsCliTest.cpp - kyv-cli --export-diagram draws the
// drawing objects of a document saved by the program's own writer: a
// rectangle turned 30 degrees at its turned corners, a polyline in the
// colour its variable gives, a filled ellipse and an old metafile picture
// as the labelled placeholder.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "diagram/DiagramArrange.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHitTest.h"
#include "plots/render/PlotPictures.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// A path of an SVG file with the pen and brush of the groups around it.
struct SvgPath {
  std::vector<double> numbers;  // the coordinates of "d" in order
  QString stroke;
  QString fill;
};

static std::vector<SvgPath> Paths(const std::string& svg,
                                  std::vector<std::string>& texts) {
  std::vector<SvgPath> paths;
  QXmlStreamReader xml(
      QString::fromUtf8(svg.data(), static_cast<qsizetype>(svg.size())));
  std::vector<std::pair<QString, QString>> style{{"none", "none"}};
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == QStringLiteral("g")) style.pop_back();
    if (!xml.isStartElement()) continue;
    const auto a = xml.attributes();
    if (xml.name() == QStringLiteral("g")) {
      auto s = style.back();
      if (a.hasAttribute("stroke")) s.first = a.value("stroke").toString();
      if (a.hasAttribute("fill")) s.second = a.value("fill").toString();
      style.push_back(s);
      continue;
    }
    if (xml.name() == QStringLiteral("text")) {
      texts.push_back(xml.readElementText().toStdString());
      continue;
    }
    if (xml.name() != QStringLiteral("path")) continue;
    SvgPath p{{}, style.back().first, style.back().second};
    QString d = a.value("d").toString();
    for (const QChar c : QStringLiteral("MLCZz,"))
      d.replace(c, QLatin1Char(' '));
    for (const QString& n : d.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      p.numbers.push_back(n.toDouble());
    paths.push_back(p);
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return paths;
}

class ExportDiagramObjectsCliTest : public ProgramTest {
 protected:
  void SetUp() override {
#ifndef KYV_CLI_PLOTS
    GTEST_SKIP() << "kyv-cli was built without Qt: it cannot draw pictures";
#endif
    ProgramTest::SetUp();
  }
  static DiagramObjectRec& Add(PlotObjecttype kind, SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = r;
    o->LineNo = 1;
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    return *DiagramFormState().ObjectList.Objects.back();
  }
  TempDir work_;
  TempDir out_;
};

TEST_F(ExportDiagramObjectsCliTest, TurnedBoxBoundColourEllipseAndOldPicture) {
  SetEquations("c = 255\n");
  DiagramFormState().Main.ToolBar.Visible = false;  // run mode: bindings act
  Add(PlotObjecttype::PBox, {100, 100, 200, 140}).Angle = 30;
  DiagramObjectRec& poly = Add(PlotObjecttype::PPolyLine, {});
  poly.SingleArrow = true;
  poly.Pts = {{300, 50}, {350, 90}, {400, 60}};
  poly.NPts = 3;
  poly.LineColor = 0;  // black unless bound
  poly.LineColorVarNo = 1;  // c, the only variable
  DiagramObjectRec& ellipse = Add(PlotObjecttype::PCircle, {300, 150, 380, 200});
  ellipse.FillStyleNo = 1;
  ellipse.FillColor = 0x00FF00;
  // An old background as the reading turns it into: an object holding
  // the metafile's bytes (an EMF header record: type 1, " EMF" at 40).
  DiagramObjectRec& old = Add(PlotObjecttype::PMeta, {20, 220, 220, 320});
  old.aMeta = std::vector<std::uint8_t>(88, 0);
  old.aMeta[0] = 1;
  old.aMeta[40] = ' ';
  old.aMeta[41] = 'E';
  old.aMeta[42] = 'M';
  old.aMeta[43] = 'F';
  const fs::path file = temp_.path() / "objects.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));
  const CliResult r =
      RunKyvCli({"--export-diagram=" + out_.path().string(), file.string()},
                work_.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  std::vector<std::string> texts;
  const auto paths = Paths(FileBytes(out_.path() / "diagram.svg"), texts);
  const auto has = [&paths](const std::vector<double>& numbers,
                            const char* stroke) {
    for (const SvgPath& p : paths)
      if (p.numbers.size() >= numbers.size() &&
          std::equal(numbers.begin(), numbers.end(), p.numbers.begin()) &&
          (!stroke || p.stroke == QString::fromLatin1(stroke)))
        return true;
    return false;
  };
  // The corners turned 30 degrees about (150, 120), by hand (see the
  // drawing test): (97, 128), (117, 162), (203, 112), (183, 78).
  EXPECT_TRUE(has({97, 128, 117, 162, 203, 112, 183, 78}, "#000000"));
  EXPECT_TRUE(has({300, 50, 350, 90, 400, 60}, "#ff0000"))
      << "the polyline in the colour 255 of its variable";
  // The ellipse in (300, 150) - (380, 200) filled green: its outline over
  // the pixels 300..379 and 150..199 starts at the right end of its middle,
  // (379, 174.5), and goes on in four arcs.
  bool green_ellipse = false;
  for (const SvgPath& p : paths)
    green_ellipse |= p.fill == QStringLiteral("#00ff00") &&
                     p.numbers.size() == 2 + 4 * 6 && p.numbers[0] == 379 &&
                     p.numbers[1] == 174.5;
  EXPECT_TRUE(green_ellipse);
  // The placeholder fills the picture's rectangle and carries its label.
  EXPECT_TRUE(has({20, 220, 219, 220, 219, 319, 20, 319}, nullptr));
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      std::string(kPicturePlaceholderLabel)),
            texts.end());
}

// Two boxes and a text grouped, saved and read back by kyv-cli are drawn
// as the same items ungrouped: the group itself is never drawn and its
// members are the ones it was made of.
TEST_F(ExportDiagramObjectsCliTest, GroupedItemsDrawAsTheyDidUngrouped) {
  SetEquations("x = 1\n");
  Add(PlotObjecttype::PBox, {100, 100, 200, 140});
  Add(PlotObjecttype::PCircle, {250, 100, 300, 180});
  auto text = std::make_unique<DiagramTextRec>();
  text->theText = "pump";
  text->theRect = {120, 200, 180, 216};
  DiagramFormState().TextList.push_back(std::move(text));
  const auto draw = [this](const char* name) {
    const fs::path file = temp_.path() / name;
    EXPECT_TRUE(SaveCheckedDocument(file.string(), false));
    const fs::path out = out_.path() / fs::path(name).stem();
    fs::create_directories(out);
    const CliResult r = RunKyvCli(
        {"--export-diagram=" + out.string(), file.string()}, work_.path());
    EXPECT_EQ(r.status, kSolved) << r.err;
    return FileBytes(out / "diagram.svg");
  };
  const std::string plain = draw("plain.KYV");
  ASSERT_FALSE(plain.empty());
  for (auto& o : DiagramFormState().ObjectList.Objects) o->Selected = true;
  DiagramFormState().TextList[0]->Selected = true;
  DiagramSelection sel;
  ASSERT_NE(GroupSelected(sel), nullptr);
  UnselectAll(sel);
  EXPECT_EQ(draw("grouped.KYV"), plain);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
