// PlotPicturesTest.cpp - the Plot window's pictures: each file format
// written and read back, the name of a format we do not write, black and
// white pictures, the JPEG and size errors, what a copy puts on the
// clipboard and records, the thumbnails window opened from the Windows
// menu, and a plot printed into a PDF file through the print job.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSlider>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "TempDir.h"
#include "app/CommandSnapshot.h"
#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "core/ui/PaperPrintDevice.h"
#include "files/PlotClipboard.h"
#include "plots/model/PlotList.h"
#include "plots/ui/PlotPictureFiles.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/TPlotForm3D.h"
#include "plots/ui/TPlotThumbnails.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Drives the plot window over two sample plots and checks the pictures that come out of it as
// files, clipboard data, thumbnails and print. SetUp fills the plot list before it shows the
// window, then keeps the form in form_. Some tests hand a plot record straight to
// WritePlotPictureFile, others go through the form's CopyToClip, its edit command, the menu or a
// print job. The plot list, the preferences in G(), the clipboard, the error number and the hooks
// are shared globals, so tests set or clear what they rely on and TearDown drops pointers to their
// locals.
class PlotPicturesTest : public ScriptedWindowTest {
 protected:
  // The base's DesktopTest::SetUp is called by name and StartScripted follows here with this
  // fixture's own arguments. A fatal failure inside StartScripted only leaves that helper, so the
  // wrapper is needed to stop SetUp too.
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    AddPlot(10, PlotTypeInd::Lines);
    AddPlot(500, PlotTypeInd::Lines);
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    w_->ShowPlotWindow(1);
    // The cast gives null when the slot is empty or holds another kind of window. The assertion
    // after it then keeps the test body from running with a null form_.
    form_ = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
    ASSERT_NE(form_, nullptr);
    QApplication::clipboard()->clear();
  }
  // Runs after a test that stopped early as well. PrintCanvas may still point at a device on the
  // test's stack and MacroMemoAdd may hold a reference to a local vector, so both go before the
  // base class takes the windows down.
  void TearDown() override {
    PrintJob().PrintCanvas = nullptr;
    WindowLinks().MacroMemoAdd = nullptr;
    ScriptedWindowTest::TearDown();
  }

  // A plot of a red line from (0, 0) to (x_max, 20) with a blue box.
  static void AddPlot(int x_max, PlotTypeInd type) {
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = 1;
    line->YScale = 1;
    line->PlotType = type;
    line->MinV = {0, 0, 0};
    // Element 0 is unused filler in these arrays: x sits at 1 and y at 2. With x_max 500 the x
    // axis runs from 0 to 500 in steps of 100, with 10 in steps of 2.
    line->MaxV = {0, static_cast<Real>(x_max), 20};
    line->Interval = {0, static_cast<Real>(x_max) / 5, 5};
    line->Style = {0, 1, 1};
    line->LineNo = 1;
    line->ColorNo = 2;
    // Must match the length of both coordinate lists below, x in XYData[1] and y in XYData[2],
    // whose entries pair up by position.
    line->NPts = 2;
    line->XYData[1] = {0, static_cast<Real>(x_max)};
    line->XYData[2] = {0, 20};
    r.PlotInfoList.push_back(std::move(line));
    auto box = std::make_unique<PlotObjectRec>();
    box->ObjectType = PlotObjecttype::PBox;
    box->LineNo = 1;
    box->LineColor = 0xFF0000;
    box->theRect = {200, 150, 300, 220};
    r.PlotObjectList.push_back(std::move(box));
    // The selection test depends on the tool bar starting hidden, because it toggles the bar once
    // to show it.
    r.PlotWInfo.ShowToolBar = false;
  }

  // Counts plots from 1, as CurrentPlot does, while tab indexes count from 0: Plot(2) is the plot
  // on tab 1. Passing 0 would wrap round to a huge index.
  static MultiplePlotRec& Plot(int n) {
    return *PlotFormState().PlotList[static_cast<std::size_t>(n - 1)];
  }

  // Decodes the whole picture, not just its header. A file that can't be read gives a null image
  // and so an empty size.
  static QSize ImageSize(const fs::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    return reader.read().size();
  }

  // A file that can't be opened gives an empty array, so the caller's content check fails instead.
  static QByteArray Bytes(const fs::path& file) {
    QFile f(QString::fromStdString(file.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Pages of a PDF file: "/Type /Page" not followed by "s".
  static int PdfPages(const QByteArray& bytes) {
    // The page tree's own node has the type /Pages; without the lookahead a one-page file would
    // count as two.
    static const QRegularExpression page("/Type\\s*/Page(?!s)");
    return static_cast<int>(QString::fromLatin1(bytes).count(page));
  }

  // Borrowed from the main window's slots; the fixture never deletes it.
  TPlotForm* form_ = nullptr;
  // GoogleTest builds a new fixture for each test, so the checks for an empty folder or a file
  // count see only that test's own files.
  TempDir dir_;
};

// The PNG's size is the reference for the other bitmaps. The count of 9 at the end is five
// bitmaps, the SVG, the PDF and the two JPEGs of differing quality, so another write under a new
// name changes it.
TEST_F(PlotPicturesTest, EveryFormatWrittenAndReadBack) {
  PlotPictureOptions o;
  o.PlotCopyRes = 2;
  o.Comment = "KYV|V9.944|pump.KYV|now|";
  const auto write = [&](const std::string& name, PlotPictureOptions opt) {
    // Clears the shared error number so that the text printed on a failure belongs to this write.
    ClearError();
    const PlotFileResult r =
        WritePlotPictureFile(Plot(1), dir_.path() / name, std::nullopt, opt);
    EXPECT_TRUE(r.Ok) << name << ": " << GetMessageText(ErrorNumber());
    EXPECT_TRUE(r.Warning.empty());
    return r.Written;
  };
  const QSize png = ImageSize(write("fig.png", o));
  // Without this, unreadable files would all give the same empty size and the comparisons below
  // would pass.
  ASSERT_FALSE(png.isEmpty());
  for (const char* name : {"fig.bmp", "fig.tif", "fig.gif", "fig.jpg"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ImageSize(write(name, o)), png);
  }
  // SVG at 600 / 96 pixels a screen pixel that keeps the screen's size in
  // millimetres.
  o.PlotCopyRes = 0;
  const QByteArray svg = Bytes(write("fig.svg", o));
  ASSERT_TRUE(QSvgRenderer(svg).isValid());
  const QRegularExpressionMatch m =
      QRegularExpression(R"re(<svg width="([0-9.]+)mm" height="([0-9.]+)mm" )re"
                         R"re(viewBox="0 0 ([0-9.]+) ([0-9.]+)")re")
          .match(QString::fromUtf8(svg));
  // Captures of a failed match convert to 0, and 0 is near 0, so the size checks would pass
  // without this.
  ASSERT_TRUE(m.hasMatch());
  // A viewBox 6000 wide must be declared as 6000 * 25.4 / 600 = 254 mm; the tolerance leaves room
  // for rounded digits.
  EXPECT_NEAR(m.captured(1).toDouble(), m.captured(3).toDouble() * 25.4 / 600,
              0.01);
  EXPECT_NEAR(m.captured(2).toDouble(), m.captured(4).toDouble() * 25.4 / 600,
              0.01);
  EXPECT_TRUE(svg.contains("<desc>KYV|V9.944|pump.KYV|now|</desc>"));
  const QByteArray pdf = Bytes(write("fig.pdf", o));
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(PdfPages(pdf), 1);
  // Finding the name in the raw bytes means the comment is stored in the PNG as plain,
  // uncompressed text.
  EXPECT_TRUE(Bytes(dir_.path() / "fig.png").contains("pump.KYV"));

  o.PlotCopyRes = 2;
  o.JpegQuality = 90;
  const qsizetype jpeg90 = Bytes(write("q90.jpg", o)).size();
  o.JpegQuality = 99;
  const qsizetype jpeg99 = Bytes(write("q99.jpg", o)).size();
  // Both files show the same plot with the same options but for the quality, so equal sizes would
  // mean the setting was ignored.
  EXPECT_LT(jpeg90, jpeg99);
  // Nothing but the pictures: no temporary file left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()),
                          fs::directory_iterator()),
            9);
}

TEST_F(PlotPicturesTest, FormatNotWrittenGivesSvgAndWarning) {
  for (const char* name : {"fig.emf", "old.WMF", "what.xyz"}) {
    SCOPED_TRACE(name);
    const fs::path asked = dir_.path() / name;
    // The expected name keeps the stem and swaps the extension: old.WMF becomes old.svg.
    fs::path svg = asked;
    svg.replace_extension(".svg");
    const PlotFileResult r =
        WritePlotPictureFile(Plot(1), asked, std::nullopt, {});
    // The substitution counts as success, so only Written and Warning tell a caller that the
    // format changed.
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Written, svg);
    EXPECT_TRUE(fs::exists(svg));
    EXPECT_FALSE(fs::exists(asked));
    EXPECT_NE(r.Warning.find(name), std::string::npos) << r.Warning;
    EXPECT_NE(r.Warning.find(svg.filename().string()), std::string::npos)
        << r.Warning;
  }
}

TEST_F(PlotPicturesTest, BlackAndWhiteCopies) {
  PlotPictureOptions o;
  o.PlotCopyRes = 1;
  o.Colour = false;
  ASSERT_TRUE(WritePlotPictureFile(Plot(1), dir_.path() / "mono.png",
                                   std::nullopt, o).Ok);
  QImage image(QString::fromStdString((dir_.path() / "mono.png").string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.depth(), 1);
  // In RGB32 every pixel reads as opaque, as qRgb values are, so the comparisons below test colour
  // alone.
  image = image.convertToFormat(QImage::Format_RGB32);
  int black = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255))
          << x << "," << y;
      black += c == qRgb(0, 0, 0);
    }
  EXPECT_GT(black, 100);  // the frame, the line and the box
  ASSERT_TRUE(WritePlotPictureFile(Plot(1), dir_.path() / "grey.jpg",
                                   std::nullopt, o).Ok);
  // JPEG has no one-bit form and its compression blurs edges into greys, so only the lack of
  // colour can be checked.
  EXPECT_TRUE(QImage(QString::fromStdString((dir_.path() / "grey.jpg").string()))
                  .isGrayscale());
}

TEST_F(PlotPicturesTest, JpegAndSizeErrors) {
  EXPECT_EQ(JpegErrorNumber("JPEG error #36"), kErrJpegTooLarge);
  EXPECT_EQ(JpegErrorNumber("Device not writable"), kErrJpegUnexpected);
  // A writer that cannot write: 615 with the writer's own text.
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  QByteArray bytes;
  QBuffer read_only(&bytes);
  // Opened for reading only, so the image writer's first write is refused.
  read_only.open(QIODevice::ReadOnly);
  ClearError();
  EXPECT_FALSE(WritePlotImage(image, PlotFileFormat::Jpeg, {}, read_only));
  EXPECT_EQ(ErrorNumber(), kErrJpegUnexpected);
  // The writer's own text travels as the message's first argument.
  EXPECT_FALSE(G().MessageArgs[0].empty());
  EXPECT_NE(GetMessageText(ErrorNumber()).find("Unexpected error"),
            std::string::npos);
  // A bitmap past the size limit: message 199, no file.
  ClearError();
  PlotPictureOptions o;
  // Width alone is enough to pass the limit; the write must be refused before a file appears in
  // the folder.
  o.Width = 100000;
  const PlotFileResult r = WritePlotPictureFile(
      Plot(1), dir_.path() / "huge.png", std::nullopt, o);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(ErrorNumber(), kMsgPlotBitmapTooLarge);
  EXPECT_TRUE(fs::is_empty(dir_.path()));
  ClearError();
}

TEST_F(PlotPicturesTest, CopyPutsThePicturesThePreferenceAsks) {
  std::vector<std::string> recorded;
  // The hook refers to the local vector, so it must not be called once this body returns; TearDown
  // removes it.
  WindowLinks().MacroMemoAdd = [&](const std::string& s) {
    recorded.push_back(s);
  };
  struct Case {
    int doBitmapPlotCopy;
    bool svg, png;
  };
  for (const Case c : {Case{0, true, false}, Case{1, false, true},
                       Case{2, true, true}}) {
    SCOPED_TRACE(c.doBitmapPlotCopy);
    G().FormatInfo.doBitmapPlotCopy =
        static_cast<std::uint8_t>(c.doBitmapPlotCopy);
    // Otherwise a format left by the previous round could satisfy this one.
    QApplication::clipboard()->clear();
    form_->DoEditCommand(EditCommand::Copy);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->hasFormat(QStringLiteral("image/svg+xml")), c.svg);
    EXPECT_EQ(data->hasFormat(QStringLiteral("image/png")), c.png);
    if (c.png) {
      QImage image;
      ASSERT_TRUE(image.loadFromData(data->data(QStringLiteral("image/png"))));
    }
  }
  // One line per copy, whatever the number of formats placed. The assertion also guards the index
  // below.
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0], "Copy PlotWindow 1");
}

TEST_F(PlotPicturesTest, CopyOfSelectedItemsAnd3DPlots) {
  // Asks for both pictures, so a missing one below is due to the selection or the 3-D plot, not to
  // the preference.
  G().FormatInfo.doBitmapPlotCopy = 2;
  Plot(1).PlotObjectList[0]->Selected = true;
  // With the tool bar hidden a selection gives nothing.
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  (void)form_->CopyToClip(0, "", 90, -1, -1);
  // The marker text surviving shows that the clipboard was left alone, not merely emptied.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
  // With it shown only the items' formats.
  form_->ToggleToolBar();
  (void)form_->CopyToClip(0, "", 90, -1, -1);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kMimeObjects)));
  EXPECT_FALSE(data->hasFormat(QStringLiteral("image/svg+xml")));
  EXPECT_FALSE(data->hasFormat(QStringLiteral("image/png")));
  // The Diagram's picture is the SVG, selection or not.
  const QByteArray svg = form_->CopyToClip(3, "diagplot", 90, -1, -1);
  EXPECT_TRUE(QSvgRenderer(svg).isValid());

  // A 3-D plot: the PNG alone, the rendered view.
  AddPlot(10, PlotTypeInd::Plot3D);
  // The 3-D plot is the third in the list, hence tab index 2.
  form_->SelectTab(2);
  QApplication::processEvents();
  QApplication::clipboard()->clear();
  (void)form_->CopyToClip(0, "", 90, -1, -1);
  data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasFormat(QStringLiteral("image/svg+xml")));
  QImage image;
  ASSERT_TRUE(image.loadFromData(data->data(QStringLiteral("image/png"))));
  ASSERT_NE(form_->Pane3D(), nullptr);
  // The picture has the viewer's own pixel size.
  EXPECT_EQ(image.size(), form_->Pane3D()->Viewer()->size());
}

TEST_F(PlotPicturesTest, ThumbnailKeyWordAndFilesByKind) {
  G().FormatInfo.PlotCopyRes = 1;
  form_->SelectTab(1);
  (void)form_->CopyToClip(2, "thumbnail", 60, -1, -1);
  const std::vector<std::uint8_t>& thumb = Plot(2).ThumbNail;
  ASSERT_FALSE(thumb.empty());
  EXPECT_EQ(thumb[0], 0xFF);  // a JPEG's start of image
  EXPECT_EQ(thumb[1], 0xD8);
  EXPECT_TRUE(fs::is_empty(dir_.path()));
  // Kind 4 writes TIFF whatever the name; a bad folder is reported.
  const fs::path tif = dir_.path() / "plot.pic";
  (void)form_->CopyToClip(4, tif.string(), 90, 300, -1);
  QImageReader reader(QString::fromStdString(tif.string()));
  // The .pic extension says nothing about the format, so the reader has to find it from the
  // content.
  EXPECT_EQ(reader.format(), QByteArray("tiff"));
  EXPECT_EQ(reader.size().width(), 300);
  // Makes the count of one below belong to the failing write alone.
  services_->boxes.clear();
  (void)form_->CopyToClip(1, (dir_.path() / "no" / "x.bmp").string(), 90, -1,
                          -1);
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_NE(services_->boxes[0].text.find("x.bmp"), std::string::npos);
}

TEST_F(PlotPicturesTest, ThumbnailsWindowShowsTheClickedTab) {
  w_->PrepareWindowsMenu();
  QAction* windows = w_->findChild<QAction*>(QStringLiteral("PlotWindows1"));
  ASSERT_NE(windows, nullptr);
  ASSERT_NE(windows->menu(), nullptr);
  // value(0) gives null for an empty menu, which the next assertion catches.
  QAction* item = windows->menu()->actions().value(0);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->text().remove(QLatin1Char('&')).startsWith(
      QStringLiteral("Plot Thumbnails")));
  // Triggering a disabled action does nothing, so the failure would otherwise show up only later,
  // as a missing window.
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  // The window has no meta-object of its own: found by its C++ type.
  TPlotThumbnails* thumbs = nullptr;
  for (QWidget* widget : w_->findChildren<QWidget*>())
    if (auto* t = dynamic_cast<TPlotThumbnails*>(widget)) thumbs = t;
  ASSERT_NE(thumbs, nullptr);
  EXPECT_TRUE(thumbs->IsVisible);
  // Thumbnails made for both plots without leaving tab 1.
  EXPECT_FALSE(Plot(2).ThumbNail.empty());
  EXPECT_EQ(form_->TabBar()->currentIndex(), 0);
  EXPECT_EQ(thumbs->SizeSlider()->value(), 250);
  // Cells count from 0, so cell 1 is plot 2: the click must move the tab index to 1 and
  // CurrentPlot to 2.
  QTest::mouseClick(thumbs->Grid(), Qt::LeftButton, {},
                    thumbs->CellRect(1).center());
  EXPECT_EQ(form_->TabBar()->currentIndex(), 1);
  EXPECT_EQ(PlotFormState().CurrentPlot, 2);
  EXPECT_EQ(thumbs->PlotNoText(), QStringLiteral(" Plot No: 2"));
}

TEST_F(PlotPicturesTest, PlotPrintedIntoAPdfFile) {
  const QString file =
      QString::fromStdString((dir_.path() / "plot.pdf").string());
  {
    // The inner block matters: the PDF is complete only once the writer is destroyed, and the
    // device, declared after it, goes first.
    QPdfWriter writer(file);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    PaperPrintDevice device(writer);
    // Points at a local, so it is reset before the block ends.
    PrintJob().PrintCanvas = &device;
    PrintJob().PrintPreview = false;
    ASSERT_TRUE(RunPrintJob("plot.kyv", 1,
                            [&] { form_->PrintPlotPart(PrintJob(), 1); }));
    PrintJob().PrintCanvas = nullptr;
  }
  const QByteArray pdf = Bytes(dir_.path() / "plot.pdf");
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(PdfPages(pdf), 1);
  // The second plot's labels run to 500.
  QProcess text;
  text.start("pdftotext", {"-layout", file, "-"});
  // Needs pdftotext on the path; if it can't start, the wait returns false and the test fails
  // rather than being skipped.
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString out = QString::fromUtf8(text.readAllStandardOutput());
  // Plot 1's axis stops at 10, so this label points to plot 2, printed although tab 0 is the one
  // selected.
  EXPECT_TRUE(out.contains(QStringLiteral("500"))) << out.toStdString();
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
