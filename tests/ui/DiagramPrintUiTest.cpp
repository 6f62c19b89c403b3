// DiagramPrintUiTest.cpp - the Diagram window printed and saved as
// pictures: the Print dialog's run with one hot area chosen, on a PDF
// file read back by pdfinfo and pdftotext and on the recording device;
// a print button printing; Save Diagram's extensions; each window its own
// picture; grey JPEGs; an object's GIF read back by giflib; an
// unwritable picture or animation frame and a JPEG the encoder refuses
// reported while the old file stays; a scrolled window's SVG frame.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "PdfReaders.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/print/PrintRun.h"
#include "core/print/PrintSelection.h"
#include "core/print/RecordingPrintDevice.h"
#include "core/ui/PaperPrintDevice.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/DiagramButtonWindows.h"
#include "diagram/ui/DiagramFrameWriter.h"
#include "diagram/ui/DiagramPictureFiles.h"
#include "diagram/ui/TDiagramForm.h"
#include "plots/output/PlotPicture.h"

namespace kyv {
namespace KYV_TEST_UID {

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DiagramPrintUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
  void TearDown() override { PrintJob().PrintCanvas = nullptr; }

  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  void Solve(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->EquationsEditor()->document()->setModified(true);
    w_->OnSolve();
    ASSERT_TRUE(G().CalcDone);
  }
  // A hot area of the main window with its own window in run mode.
  static HotAreaRec& AddHotArea(const char* name) {
    auto& list = DiagramFormState().HotAreaList;
    auto area = std::make_unique<HotAreaRec>();
    area->Name = name;
    area->theRect = {20, 20, 120, 80};
    area->theForm = std::make_unique<DiagramWindowRec>();
    area->theForm->DiagramWindowNo = static_cast<std::int32_t>(list.size()) + 1;
    list.push_back(std::move(area));
    return *list.back();
  }
  static void AddOutput(std::int32_t window_no, const char* name,
                        SmallRect at) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::outputvar;
    t->VarNo = GetVarNo(*G().MainBlock, name);
    t->ShowVar = true;
    t->SizeNo = 12;
    t->WindowNo = window_no;
    t->theRect = at;
    DiagramFormState().TextList.push_back(std::move(t));
  }
  // A filled rectangle of colour 0x00BBGGRR in window `window_no`.
  static void AddFilledBox(std::int32_t window_no, SmallRect at,
                           std::int32_t colour) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    o->WindowNo = window_no;
    o->theRect = at;
    o->LineColor = colour;
    o->FillColor = colour;
    o->FillStyleNo = 1;  // solid
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  }
  // The Print dialog's choice: hot area 1 alone.
  static void ChooseHotAreaOnly(PrintDialogModel& dialog) {
    dialog.Activate();
    dialog.UnselectAll();
    DiagramFormState().doPrint = false;
    DiagramFormState().HotAreaList[0]->doPrint = true;
    dialog.SetBox(kPrintDiagram, kPrintBoxGrayed);
  }

  TempDir dir_;
};

TEST_F(DiagramPrintUiTest, OneHotAreaPrintsAsManyPdfPagesAsRecorded) {
  ASSERT_NO_FATAL_FAILURE(Solve("y = 6\n"));
  AddHotArea("Pump");
  AddOutput(1, "y", {30, 40, 9999, 9999});
  AddOutput(0, "y", {30, 40, 9999, 9999});
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  ASSERT_NE(PrintItems().Find(kPrintDiagram), nullptr);

  const QString pdf = QString::fromStdString((dir_.path() / "d.pdf").string());
  {
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                     QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    PaperPrintDevice device(writer);
    PrintJob().PrintCanvas = &device;
    PrintDialogModel dialog;
    ChooseHotAreaOnly(dialog);
    ASSERT_EQ(RunPrintDialog(dialog, /*preview=*/false, {}),
              PrintRunOutcome::Done);
    PrintJob().PrintCanvas = nullptr;
  }
  RecordingPrintDevice recording;
  PrintJob().PrintCanvas = &recording;
  PrintDialogModel dialog;
  ChooseHotAreaOnly(dialog);
  ASSERT_EQ(RunPrintDialog(dialog, /*preview=*/false, {}),
            PrintRunOutcome::Done);
  PrintJob().PrintCanvas = nullptr;

  const int pages = PdfPages(pdf);
  ASSERT_GT(pages, 0) << "pdfinfo (poppler-utils) did not read the file";
  EXPECT_EQ(pages, static_cast<int>(recording.Pages.size()));
  // In reading order: -layout joins the words of a short line.
  const QString text = RunReader("pdftotext", {"-raw", pdf, "-"});
  EXPECT_TRUE(text.contains(QStringLiteral("y = 6"))) << text.toStdString();
  std::string recorded;
  for (const RecordedPage& page : recording.Pages)
    for (const RecordedText& t : page.Texts) recorded += t.Text + "|";
  EXPECT_NE(recorded.find("= 6"), std::string::npos) << recorded;
}

// A print button of the diagram prints it alone, with no message.
TEST_F(DiagramPrintUiTest, APrintButtonPrintsTheDiagram) {
  ASSERT_NO_FATAL_FAILURE(Solve("y = 6\n"));
  AddOutput(0, "y", {30, 40, 9999, 9999});
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  RecordingPrintDevice recording;
  PrintJob().PrintCanvas = &recording;
  DiagramButtonWindows(*w_, *Diagram()).PrintDiagram(0, "pump.kyv");
  PrintJob().PrintCanvas = nullptr;
  EXPECT_TRUE(services_->boxes.empty());
  ASSERT_EQ(recording.Pages.size(), 1u);
  std::string texts;
  for (const RecordedText& t : recording.Pages[0].Texts) texts += t.Text;
  EXPECT_NE(texts.find("= 6"), std::string::npos) << texts;
}

TEST_F(DiagramPrintUiTest, SaveDiagramWritesBmpInAnyCaseAndNothingForJpeg) {
  AddFilledBox(0, {10, 10, 60, 40}, 0x0000FF);
  struct Case {
    const char* name;
    SaveDiagramOutcome outcome;
    const char* magic;  // the file's first bytes
  };
  const Case cases[] = {
      {"a.bmp", SaveDiagramOutcome::Written, "BM"},
      {"b.BMP", SaveDiagramOutcome::Written, "BM"},
      {"c.Jpg", SaveDiagramOutcome::Written, "\xFF\xD8"},
      {"d.jpeg", SaveDiagramOutcome::NotWritten, nullptr},
      {"e.png", SaveDiagramOutcome::NotWritten, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir_.path() / c.name;
    EXPECT_EQ(SaveDiagramPicture(0, {200, 100}, file), c.outcome);
    if (c.magic == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(file));
      continue;
    }
    EXPECT_EQ(FileBytes(file).substr(0, 2), c.magic);
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(),
              QSize(200, 100));
  }
}

// The Edit menu's Save Diagram with the Diagram window in front.
TEST_F(DiagramPrintUiTest, TheEditMenuSavesTheDiagramInFront) {
  AddFilledBox(0, {10, 10, 60, 40}, 0x0000FF);
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  Diagram()->BringToFront();
  QApplication::processEvents();
  auto* item = w_->findChild<QAction*>(QStringLiteral("SaveDiagram1"));
  ASSERT_NE(item, nullptr);
  const std::filesystem::path bmp = dir_.path() / "front.BMP";
  const std::filesystem::path jpeg = dir_.path() / "front.jpeg";
  services_->chosen_files = {bmp, jpeg};
  item->trigger();
  item->trigger();
  ASSERT_EQ(services_->save_dialogs.size(), 2u);
  EXPECT_EQ(services_->save_dialogs[0].title, "Save Diagram Window");
  EXPECT_EQ(services_->save_dialogs[0].default_extension, "jpg");
  EXPECT_EQ(FileBytes(bmp).substr(0, 2), "BM");
  EXPECT_FALSE(std::filesystem::exists(jpeg));
  EXPECT_TRUE(services_->boxes.empty());
}

TEST_F(DiagramPrintUiTest, EachWindowIsItsOwnPictureAndJpegsAreGrey) {
  AddHotArea("Valve");
  AddFilledBox(0, {0, 0, 100, 100}, 0xFF0000);  // blue in the main window
  AddFilledBox(1, {0, 0, 100, 100}, 0x0000FF);  // red in the child
  const QImage main = DiagramWindowImage(0, {120, 120});
  const QImage child = DiagramWindowImage(1, {120, 120});
  EXPECT_EQ(main.pixelColor(50, 50), QColor(0, 0, 255));
  EXPECT_EQ(child.pixelColor(50, 50), QColor(255, 0, 0));
  EXPECT_EQ(child.pixelColor(110, 110), QColor(255, 255, 255));

  const std::filesystem::path grey = dir_.path() / "grey.jpg";
  G().FormatInfo.CopyPlotInColor = false;
  ASSERT_TRUE(MakeJPG(1, grey, 100));
  const QImage read(QString::fromStdString(grey.string()));
  ASSERT_FALSE(read.isNull());
  EXPECT_TRUE(read.isGrayscale());
  // Red's luminance Y = 0.2126 (sRGB, IEC 61966-2-1) encoded back as
  // sRGB: 1.055 * 0.2126^(1/2.4) - 0.055 = 0.4985, 127 of 255; within the
  // coder's loss.
  EXPECT_NEAR(qGray(read.pixel(50, 50)), 127, 5);

  G().FormatInfo.CopyPlotInColor = true;
  const std::filesystem::path colour = dir_.path() / "colour.jpg";
  ASSERT_TRUE(MakeJPG(1, colour, 100));
  const QImage red(QString::fromStdString(colour.string()));
  EXPECT_FALSE(red.isGrayscale());
  EXPECT_GT(red.pixelColor(50, 50).red(), 240);
  EXPECT_LT(red.pixelColor(50, 50).green(), 15);
}

TEST_F(DiagramPrintUiTest, AnObjectsGifHasItsSize) {
  struct Case {
    const char* what;
    SmallRect rect;
    PlotObjecttype kind;
    ArrowHeadType arrow;
    int width;
    int height;
  };
  const Case cases[] = {
      {"a box its own size", {10, 20, 70, 45}, PlotObjecttype::PBox,
       ArrowHeadType::none, 60, 25},
      // 0 becomes 1, then 3 more each way for the head.
      {"a level arrow", {10, 20, 50, 20}, PlotObjecttype::PLine,
       ArrowHeadType::Filled, 43, 4},
      {"a line drawn up and left", {50, 60, 10, 20}, PlotObjecttype::PLine,
       ArrowHeadType::none, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiagramFormState().ObjectList.Objects.clear();
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = c.kind;
    o->ArrowHead = c.arrow;
    o->theRect = c.rect;
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    const std::filesystem::path gif = dir_.path() / "object.gif";
    ASSERT_TRUE(MakeObjectJPG(1, gif));
    int error = 0;
    GifFileType* read = DGifOpenFileName(gif.c_str(), &error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->SWidth, c.width);
    EXPECT_EQ(read->SHeight, c.height);
    if (c.kind == PlotObjecttype::PLine && c.arrow == ArrowHeadType::none) {
      // The ground beside a diagonal is left out.
      ASSERT_EQ(DGifSlurp(read), GIF_OK);
      GraphicsControlBlock control;
      ASSERT_EQ(DGifSavedExtensionToGCB(read, 0, &control), GIF_OK);
      ASSERT_GE(control.TransparentColor, 0);
      const SavedImage& image = read->SavedImages[0];
      EXPECT_EQ(image.RasterBits[c.width - 2], control.TransparentColor);
    }
    DGifCloseFile(read, &error);
    // The record keeps its place.
    EXPECT_EQ(DiagramFormState().ObjectList.Objects[0]->theRect.Left,
              c.rect.Left);
  }
  EXPECT_FALSE(MakeObjectJPG(2, dir_.path() / "none.gif"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "none.gif"));
}

TEST_F(DiagramPrintUiTest, AnUnwritablePictureNamesItAndKeepsTheOldFile) {
  AddFilledBox(0, {10, 10, 60, 40}, 0x00FF00);
  const std::filesystem::path file = dir_.path() / "kept.bmp";
  { std::ofstream(file) << "old"; }
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read);
  EXPECT_EQ(SaveDiagramPicture(0, {50, 50}, file), SaveDiagramOutcome::Failed);
  ASSERT_TRUE(HasError());
  EXPECT_EQ(ErrorNumber(), kMsgCannotSaveFile);
  EXPECT_NE(GetMessageText(ErrorNumber()).find("kept.bmp"), std::string::npos);
  ClearError();
  EXPECT_EQ(FileBytes(file), "old");
}

// Save Diagram and an animation frame share one writer and its errors:
// a JPEG wider than the encoder's 65500 pixels is refused (614, the
// encoder's own text), a read-only old file cannot be replaced (616
// naming it); either way the old file keeps its bytes and no temporary
// file is left behind.
TEST_F(DiagramPrintUiTest, PictureAndFrameErrorsKeepTheOldFile) {
  AddFilledBox(0, {10, 10, 60, 40}, 0x0000FF);
  const DiagramPictureSize too_wide{70000, 2};
  const DiagramPictureSize small{50, 50};
  struct Case {
    const char* name;
    const char* file;
    bool read_only;
    int error;
    std::function<bool(const std::filesystem::path&)> write;
  };
  const Case cases[] = {
      {"Save Diagram, too wide", "wide.jpg", false, kErrJpegTooLarge,
       [&](const std::filesystem::path& f) {
         return SaveDiagramPicture(0, too_wide, f) ==
                SaveDiagramOutcome::Written;
       }},
      {"frame, too wide", "Frame_00001.jpg", false, kErrJpegTooLarge,
       [&](const std::filesystem::path& f) {
         return WriteDiagramFrame(0, too_wide, f.string(), FrameFileType::Jpg);
       }},
      {"Save Diagram, read-only", "kept.jpg", true, kMsgCannotSaveFile,
       [&](const std::filesystem::path& f) {
         return SaveDiagramPicture(0, small, f) == SaveDiagramOutcome::Written;
       }},
      {"JPEG frame, read-only", "Frame_00002.jpg", true, kMsgCannotSaveFile,
       [&](const std::filesystem::path& f) {
         return WriteDiagramFrame(0, small, f.string(), FrameFileType::Jpg);
       }},
      {"SVG frame, read-only", "Frame_00003.svg", true, kMsgCannotSaveFile,
       [&](const std::filesystem::path& f) {
         return WriteDiagramFrame(0, small, f.string(), FrameFileType::Svg);
       }},
  };
  namespace fs = std::filesystem;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    const fs::path file = dir.path() / c.file;
    { std::ofstream(file) << "old"; }
    if (c.read_only)
      fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    ClearError();
    EXPECT_FALSE(c.write(file));
    ASSERT_TRUE(HasError());
    EXPECT_EQ(ErrorNumber(), c.error);
    if (c.error == kMsgCannotSaveFile) {
      EXPECT_NE(GetMessageText(ErrorNumber()).find(c.file), std::string::npos);
    } else {
      EXPECT_FALSE(G().MessageArgs[0].empty());  // the encoder's text
    }
    ClearError();
    EXPECT_EQ(FileBytes(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()),
                            fs::directory_iterator()),
              1);
  }
}

// A frame is the window's picture as Save Diagram draws it: the BMP frame
// and the BMP picture of the same client size hold the same pixels, and
// the SVG frame shows the part the scrolled window shows (its view box
// starts at the scroll position).
TEST_F(DiagramPrintUiTest, FramesDrawAsThePictures) {
  AddFilledBox(0, {10, 10, 60, 40}, 0x0000FF);
  DiagramWindowRec& w = DiagramWindowOf(0);
  w.Scroll = {5, 7};
  const DiagramPictureSize size{120, 80};
  ASSERT_TRUE(WriteDiagramFrame(0, size, (dir_.path() / "f.bmp").string(),
                                FrameFileType::Bmp));
  ASSERT_EQ(SaveDiagramPicture(0, size, dir_.path() / "p.bmp"),
            SaveDiagramOutcome::Written);
  const QImage frame(QString::fromStdString((dir_.path() / "f.bmp").string()));
  const QImage picture(
      QString::fromStdString((dir_.path() / "p.bmp").string()));
  ASSERT_EQ(frame.size(), QSize(120, 80));
  EXPECT_EQ(frame, picture);
  // Inside the red box at (25, 22) of the drawing, less the scroll.
  EXPECT_EQ(frame.pixelColor(20, 15), QColor(255, 0, 0));
  ASSERT_TRUE(WriteDiagramFrame(0, size, (dir_.path() / "f.svg").string(),
                                FrameFileType::Svg));
  EXPECT_NE(FileBytes(dir_.path() / "f.svg").find("viewBox=\"5 7 120 80\""),
            std::string::npos);
  w.Scroll = {0, 0};
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
