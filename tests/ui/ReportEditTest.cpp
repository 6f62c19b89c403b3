// ReportEditTest.cpp - the Report's editor over its model: the model shown
// and taken back unchanged, an old metafile shown as the placeholder, typed
// edits in the model before a save, updates shown with the caret kept,
// hidden text and strike-out kept apart, pastes and drops.
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/VariableRec.h"
#include "plots/render/PlotPictures.h"
#include "reports/ReportModel.h"
#include "reports/ReportReferences.h"
#include "reports/ui/TReportEdit.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the report editor against the report model in both directions. Load puts RTF into the
// model, a TReportEdit shows it, and TakeDocument or ReportRtfBytes gives back what the editor now
// holds. The fixture compiles one equation so that the sample can refer to a real variable, whose
// value is set by hand and not solved. Two last tests need no fixture: they check the plain
// functions that choose a drop action and recognise links. The picture below must stay a 2 by 2
// PNG with a red first pixel, since a test checks both.
constexpr char kPngHex[] =
    "89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a73"
    "0000001049444154789c63f8cfc000440c100a001fee03fd8b5f14d400000000"
    "49454e44ae426082";

class ReportEditTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetEquations("T = 300\n");
    // Only compiled, not solved: T gets its number and record here, and its value below.
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError());
    G().CurrentBlock = G().MainBlock;
    // The number is asked for once MainBlock is current, the block that T() then indexes with it.
    t_ = GetVarNo("T");
    VariableRec& v = T();
    v.Value = 300.0L;
    // Value and unit together give the text "300 [K]" that the sample already holds for its
    // reference.
    v.Units = "K";
    v.InUse = 1;
  }
  // Variable numbers count from 1 and the array from 0. Before SetUp has set t_, its 0 would turn
  // into a huge index.
  VariableRec& T() const {
    return *G().MainBlock->Variable[static_cast<std::size_t>(t_ - 1)];
  }
  // Works with or without an editor open: most tests load first, and one loads under a visible
  // editor, which has to follow.
  void Load(const std::string& rtf) {
    LoadReportRtf({rtf.begin(), rtf.end()});
    CreateVarInfoList();
  }
  // Text, struck text, hidden text, a reference to T, a PNG, a metafile
  // of 1500 x 750 twips (100 x 50 pixels) and an embedded object.
  std::string Sample() const {
    // The reference is visible text between two hidden markers, the first carrying the variable's
    // number. A single space after a control word only ends it, so the double spaces after \v0 and
    // \strike0 each leave one real space. The last \par opens an empty third paragraph.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 Value "
           "\\protect\\v ##02_" +
           std::to_string(t_) +
           "_\\v0 300 [K]\\v ##99\\protect0\\v0  is \\strike old\\strike0  "
           "\\v secret\\v0 .\\par\r\n{\\pict\\pngblip\\picw2\\pich2 " +
           std::string(kPngHex) +
           "}{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal1500"
           "\\pichgoal750 0100090000032200}"
           "{\\object\\objemb{\\*\\objdata 0105}}\\par\r\n}";
  }
  // toPlainText gives one replacement character for each embedded object; they are dropped so that
  // the expected strings hold only words and line ends.
  static QString ViewText(const TReportEdit& edit) {
    QString text = edit.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
  }
  std::int32_t t_ = 0;
};

TEST_F(ReportEditTest, ShowsTheModelAndTakesItBackUnchanged) {
  Load(Sample());
  TReportEdit edit;
  // The first line end closes the text. The second closes the picture paragraph, which is empty
  // once its replacement characters are gone. Neither the markers nor "secret" may appear.
  EXPECT_EQ(ViewText(edit), QString("Value 300 [K] is old .\n\n"));
  EXPECT_EQ(edit.TakeDocument(), ReportState().Doc);
  // Nothing typed: the stored bytes stay as they were read.
  const std::vector<std::uint8_t>& bytes = ReportRtfBytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Sample());
}

TEST_F(ReportEditTest, OldMetafileShowsThePlaceholderFrame) {
  Load(Sample());
  TReportEdit edit;
  std::vector<QImage> images;
  // Blocks count from 0, so this is the second paragraph, the one with the pictures.
  const QTextBlock block = edit.document()->findBlockByNumber(1);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextCharFormat f = it.fragment().charFormat();
    if (!f.isImageFormat()) continue;
    // The format holds only a name; the pixels are a resource of the document under that name.
    images.push_back(qvariant_cast<QImage>(edit.document()->resource(
        QTextDocument::ImageResource, QUrl(f.toImageFormat().name()))));
  }
  // The PNG, the metafile and the embedded object, in the order of the RTF.
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].size(), QSize(2, 2));  // the PNG itself
  EXPECT_EQ(images[0].pixelColor(0, 0), QColor(255, 0, 0));
  const QImage& meta = images[1];
  ASSERT_EQ(meta.size(), QSize(100, 50));
  const QColor fill(kPicturePlaceholderFill.Red, kPicturePlaceholderFill.Green,
                    kPicturePlaceholderFill.Blue);
  const QColor frame(kPicturePlaceholderFrame.Red,
                     kPicturePlaceholderFrame.Green,
                     kPicturePlaceholderFrame.Blue);
  // Two opposite corners must have the frame's colour, while a point four pixels in from the far
  // corner has the fill: the frame is a thin border and reaches the last row and column.
  EXPECT_EQ(meta.pixelColor(0, 0), frame);
  EXPECT_EQ(meta.pixelColor(99, 49), frame);
  EXPECT_EQ(meta.pixelColor(95, 45), fill);
  // The metafile's bytes are still those read.
  const ReportDocument doc = edit.TakeDocument();
  // Items count from 0, so 1 is the metafile after the PNG. std::get throws if the item is no
  // picture.
  const auto& pict = std::get<ReportPicture>(doc.Paragraphs[1].Items[1]);
  EXPECT_EQ(pict.Kind, ReportPictureKind::Wmf);
  // The sample's hex digits taken in pairs: 01 00 09 00 00 03 22 00.
  EXPECT_EQ(pict.Bytes,
            (std::vector<std::uint8_t>{1, 0, 9, 0, 0, 3, 0x22, 0}));
}

// Text is laid out 6 pixels in from the editor's left and right sides,
// also after the report is read again.
TEST_F(ReportEditTest, TextKeepsSixPixelsFromTheSides) {
  TReportEdit edit;
  edit.resize(300, 200);
  edit.show();
  // Both passes use the same visible editor, so the second shows that reading a report does not
  // lose the margins.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "empty report" : "report read again");
    if (load == 1) Load(Sample());
    EXPECT_EQ(edit.cursorRect(QTextCursor(edit.document())).left(), 6);
    const QTextBlock first = edit.document()->begin();
    ASSERT_NE(first.layout(), nullptr);
    // lineAt(0) below needs a block that has been laid out.
    ASSERT_GT(first.layout()->lineCount(), 0);
    // 6 pixels on each side make the 12. The line's width is a fraction and is rounded before the
    // comparison.
    EXPECT_EQ(qRound(first.layout()->lineAt(0).width()),
              edit.viewport()->width() - 12);
    // Setting the margins must not look like an edit by the user, nor leave a step to undo.
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_FALSE(edit.document()->isUndoAvailable());
  }
}

TEST_F(ReportEditTest, TypedTextReachesTheSaveAndUpdatesKeepTheCaret) {
  Load(Sample());
  TReportEdit edit;
  QTextCursor c = edit.textCursor();
  c.movePosition(QTextCursor::End);
  edit.setTextCursor(c);
  QTest::keyClicks(&edit, "Done");
  // No TakeDocument comes first: asking for the bytes has to fetch the pending typing from the
  // editor by itself.
  const std::vector<std::uint8_t>& bytes = ReportRtfBytes();
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Done"),
            std::string::npos);

  c = edit.textCursor();
  // Position 2 lies inside "Value", ahead of the reference, so new reference text must not move
  // it.
  c.setPosition(2);
  edit.setTextCursor(c);
  T().Value = 400.0L;
  UpdateReport();
  EXPECT_TRUE(ViewText(edit).startsWith("Value 400 [K] is old ."))
      << ViewText(edit).toStdString();
  EXPECT_EQ(edit.textCursor().position(), 2);
  // The caret on the reference names it.
  c.setPosition(8);
  // "Value " fills positions 0 to 5, so 8 falls past it, in the reference. The hint starts with a
  // space.
  edit.setTextCursor(c);
  EXPECT_EQ(edit.VarRefHint(), QString(" T = 400 [K]"));
}

// Hiding makes text hidden and nothing else: strike-out elsewhere stays,
// and showing hidden text does not turn it into strike-out.
TEST_F(ReportEditTest, HiddenTextAndStrikeOutStayApart) {
  Load(Sample());
  TReportEdit edit;
  // Wide enough that no line wraps; the window is shown and its events handled before the width is
  // measured.
  edit.resize(2000, 300);
  edit.show();
  QCoreApplication::processEvents();
  const qreal narrow = edit.document()->idealWidth();
  // The return value is the new state: true once hidden text shows, false when it is hidden again.
  EXPECT_TRUE(edit.ToggleHiddenText());
  EXPECT_GT(edit.document()->idealWidth(), narrow);  // markers take room
  EXPECT_FALSE(edit.ToggleHiddenText());

  // Select "Value" and hide it.
  QTextCursor c = edit.textCursor();
  c.setPosition(0);
  // KeepAnchor leaves the other end at 0, so the selection is the five letters of "Value".
  c.setPosition(5, QTextCursor::KeepAnchor);
  edit.setTextCursor(c);
  edit.MarkSelectionHidden();
  const ReportDocument doc = edit.TakeDocument();
  std::string hidden, struck;
  for (const ReportItem& item : doc.Paragraphs[0].Items) {
    const auto* run = std::get_if<ReportRun>(&item);
    // Hidden and struck are gathered separately and in document order. The newly hidden "Value"
    // comes first, then the old "secret"; marker text of the reference would show up here if it
    // were taken for a hidden run.
    if (run && run->Format.Hidden) hidden += run->Text;
    if (run && run->Format.Strike) struck += run->Text;
  }
  EXPECT_EQ(hidden, "Valuesecret");
  EXPECT_EQ(struck, "old");
}

TEST_F(ReportEditTest, PastesRtfPicturesAndText) {
  Load("{\\rtf1\\ansi x}");
  TReportEdit edit;
  QTextCursor c = edit.textCursor();
  c.movePosition(QTextCursor::End);
  edit.setTextCursor(c);
  QMimeData rtf;
  // Both forms are offered. The bold run checked below shows that the RTF is taken before the
  // plain text.
  rtf.setData("text/rtf", "{\\rtf1\\ansi \\b bold\\b0 }");
  rtf.setText("bold");
  // Called directly, so the test neither needs nor changes the system clipboard.
  edit.insertFromMimeData(&rtf);
  QMimeData picture;
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::blue);
  picture.setImageData(image);
  edit.insertFromMimeData(&picture);
  QMimeData text;
  text.setText(" end");
  edit.insertFromMimeData(&text);

  const ReportDocument doc = edit.TakeDocument();
  const std::vector<ReportItem>& items = doc.Paragraphs.at(0).Items;
  // "x", the bold run, the picture and " end". All in paragraph 0, so no paste may add a paragraph
  // break.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(std::get<ReportRun>(items[1]).Format.Bold);
  EXPECT_EQ(std::get<ReportRun>(items[1]).Text, "bold");
  const auto& pict = std::get<ReportPicture>(items[2]);
  EXPECT_EQ(pict.Kind, ReportPictureKind::Png);
  QImage back;
  // Decoding the stored bytes shows that the pasted image became a real PNG of the same size, not
  // just an item marked as one.
  ASSERT_TRUE(back.loadFromData(pict.Bytes.data(),
                                static_cast<int>(pict.Bytes.size())));
  EXPECT_EQ(back.size(), QSize(3, 2));
  EXPECT_EQ(std::get<ReportRun>(items[3]).Text, " end");
}

TEST(ReportDrop, CtrlCopiesOthersMove) {
  struct Case {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    Qt::DropActions allowed;
    Qt::DropAction want;
  };
  // Link is allowed too, yet no case expects it: Ctrl+Shift, the usual key for a link, gives a
  // copy.
  const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  const Case kCases[] = {
      {"plain drop moves", Qt::NoModifier, all, Qt::MoveAction},
      {"Ctrl copies", Qt::ControlModifier, all, Qt::CopyAction},
      {"Ctrl+Shift link copies", Qt::ControlModifier | Qt::ShiftModifier, all,
       Qt::CopyAction},
      {"Shift alone moves", Qt::ShiftModifier, all, Qt::MoveAction},
      {"move not allowed", Qt::NoModifier, Qt::CopyAction, Qt::CopyAction},
      {"nothing allowed", Qt::ControlModifier, Qt::IgnoreAction,
       Qt::IgnoreAction},
  };
  // Ctrl asks for a copy and everything else for a move. A move that the source does not allow
  // becomes a copy, and with nothing allowed the drop is ignored.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReportDropAction(c.modifiers, c.allowed), c.want);
  }
}

TEST(ReportLinks, WhatAClickTakesForALink) {
  // The scheme is matched in either case, and two backslashes start a link whether a command or a
  // server path follows. Each pair in the source is one character, so the command reads
  // \\KYV_SOLVE.
  for (const char* yes : {"http://example.org/a", "HTTPS://x", "www.x.org",
                          "mailto:a@b", "\\\\KYV_SOLVE", "file:/tmp/a.txt",
                          "\\\\server\\notes.txt"})
    EXPECT_TRUE(IsReportLinkText(yes)) << yes;
  // "httpx" has the letters but no colon, and "\\x" is a single backslash before the x.
  for (const char* no : {"plain", "KYV_SOLVE", "httpx", "", "\\x"})
    EXPECT_FALSE(IsReportLinkText(no)) << no;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
