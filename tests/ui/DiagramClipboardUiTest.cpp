// DiagramClipboardUiTest.cpp - the Diagram window's Edit commands through
// the scripted services' clipboard: Copy then Paste, Delete leaving the
// clipboard alone, Undo bringing a deleted line back, and a damaged block
// that pastes nothing.
#include "DesktopFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTextCursor>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandSnapshot.h"
#include "app/EditSearchMenus.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramUndo.h"
#include "diagram/ui/DiagramClipboardCommands.h"
#include "diagram/ui/TDiagramForm.h"
#include "diagram/ui/TmyRichEdit.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives copy, cut, paste, delete and undo on the Diagram window and checks the shared form state
// together with the scripted clipboard. SetUp leaves one selected line as object 0, and the tests
// start from it or deselect it first. Some tests go through the window's DoEditCommand; others
// call DiagramEditCommand directly, which lets them pass a client size and a view with their own
// callbacks. Pasted records are appended, so the tests find them behind the originals by index.
class DiagramClipboardUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    DiagramFormState().Main.ToolBar.Visible = true;  // development mode
    w_->ShowDiagramWindow(-1);
    ASSERT_NE(Diagram(), nullptr);
    auto line = std::make_unique<DiagramObjectRec>();
    line->ObjectType = PlotObjecttype::PLine;
    line->theRect = SmallRect{10, 10, 60, 40};
    line->Selected = true;
    DiagramFormState().ObjectList.Objects.push_back(std::move(line));
    QApplication::processEvents();
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  // Passed to the direct DiagramEditCommand calls, so the size of a pasted picture does not depend
  // on the real window's size.
  DiagramClientSize client_{400, 300};
  static std::size_t Objects() {
    return DiagramFormState().ObjectList.Objects.size();
  }
};

TEST_F(DiagramClipboardUiTest, CopyPasteDeleteAndUndo) {
  Diagram()->DoEditCommand(EditCommand::Copy);
  // Copy clears the source's selection. The paste below therefore leaves just the new line
  // selected.
  EXPECT_FALSE(DiagramFormState().ObjectList.Objects[0]->Selected);
  const auto copied = services_->ClipboardFormatBytes(kMimeDiagramObjects);
  ASSERT_TRUE(copied);
  // The whole length is checked, so a change in what is written for one line shows up here.
  EXPECT_EQ(copied->size(), 4u + 165u);
  // The line must go out under the Diagram window's own format and not under this other one.
  EXPECT_FALSE(services_->ClipboardFormatBytes(kMimeObjects));

  Diagram()->DoEditCommand(EditCommand::Paste);
  ASSERT_EQ(Objects(), 2u);
  // The source line starts at 10, and paste shifts it by 10.
  EXPECT_EQ(DiagramFormState().ObjectList.Objects[1]->theRect.Left, 20);
  EXPECT_TRUE(DiagramFormState().ObjectList.Objects[1]->Selected);

  // Text, number of formats and the object block are compared separately, so Delete cannot change
  // one of them unnoticed.
  const std::string before = services_->clipboard;
  const auto formats_before = services_->clipboard_formats.size();
  Diagram()->DoEditCommand(EditCommand::Delete);
  // Delete takes the pasted line, the one still selected, and the original stays: 2 becomes 1.
  EXPECT_EQ(Objects(), 1u);
  EXPECT_EQ(services_->clipboard, before);
  EXPECT_EQ(services_->clipboard_formats.size(), formats_before);
  EXPECT_EQ(services_->ClipboardFormatBytes(kMimeDiagramObjects), copied);

  Diagram()->DoEditCommand(EditCommand::Undo);
  EXPECT_EQ(Objects(), 2u);  // the deleted line is back
}

// Every kind the blocks carry, copied and pasted into the same window:
// each comes back selected 10 pixels right and down (a polyline's points
// 5), pictures with their bytes, the figure with its members, the group
// naming the pasted members, the texts with their lists and sliders.
TEST_F(DiagramClipboardUiTest, EveryKindComesBackSelectedAndShifted) {
  DiagramFormRec& form = DiagramFormState();
  // The list holds pointers to heap records, so the returned references stay valid while later
  // calls make the list grow. The group set up further down relies on this.
  const auto add = [&form](PlotObjecttype kind, std::int16_t left) -> DiagramObjectRec& {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->theRect = SmallRect{left, 100, static_cast<std::int16_t>(left + 40), 140};
    o->Selected = true;
    form.ObjectList.Objects.push_back(std::move(o));
    return *form.ObjectList.Objects.back();
  };
  // With the line from SetUp as object 0, the order of these calls fixes the indexes used below: 1
  // box, 2 polyline, 3 and 4 pictures, 5 figure, 6 group.
  add(PlotObjecttype::PBox, 70).Angle = 30;
  DiagramObjectRec& poly = add(PlotObjecttype::PPolyLine, 0);
  poly.NPts = 500;
  // x runs from 0 to 499 and y from 300 to 306, because i % 7 is at most 6. The rectangle set next
  // is exactly the box around these points.
  for (std::int32_t i = 0; i < 500; ++i) poly.Pts.push_back(PlotPoint{i, 300 + i % 7});
  poly.theRect = SmallRect{0, 300, 499, 306};
  // A few bytes are enough here, as the test compares them for equality after the paste and does
  // not draw them.
  add(PlotObjecttype::PMeta, 130).aMeta =
      PictureBytes::Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  add(PlotObjecttype::PMeta, 190).aMeta = PictureBytes::Bytes{0xD7, 0xCD, 0xC6, 0x9A, 0, 0};
  DiagramObjectRec& figure = add(PlotObjecttype::PMeta, 250);
  figure.aMeta = PictureBytes::Bytes{0x89, 'P', 'N', 'G', 1};
  // A figure owns its own lists of objects and texts beside its picture bytes. Both lists get one
  // member here, so a paste that kept the picture but lost the members would fail.
  figure.Figure = std::make_unique<DiagramObjectList>();
  figure.Figure->Objects.push_back(std::make_unique<DiagramObjectRec>());
  figure.Figure->Objects[0]->ObjectType = PlotObjecttype::PCircle;
  figure.Figure->Separator = std::make_unique<DiagramObjectRec>();
  figure.Figure->Separator->ObjectType = PlotObjecttype::TextSeparator;
  figure.Figure->Items.push_back(std::make_unique<DiagramTextRec>());
  figure.Figure->Items[0]->theText = "member";
  // Same scheme as the object helper: the text is owned by the form's list, and the reference
  // stays good as the list grows.
  auto text = [&form](const char* s, std::int16_t top) -> DiagramTextRec& {
    auto t = std::make_unique<DiagramTextRec>();
    t->theText = s;
    t->TextType = DiagTextType::inputvar;
    t->theRect = SmallRect{10, top, 80, static_cast<std::int16_t>(top + 16)};
    t->Selected = true;
    form.TextList.push_back(std::move(t));
    return *form.TextList.back();
  };
  DiagramTextRec& listed = text("listed", 200);
  listed.DropDown = TDropDown{};
  listed.DropDown->Items = {"one", "two", "three"};
  // The second text, so its pasted copy lands at index 3 of the text list, behind the two sources
  // and the copy of "listed".
  DiagramTextRec& slid = text("slid", 230);
  slid.Slider = TSlider{};
  slid.Slider->Width = 140;
  slid.Slider->VarNo = 3;
  slid.Slider->IntegersOnly = true;
  // The group: the line and the rotated box, and the slider's text.
  DiagramObjectRec& group = add(PlotObjecttype::PGroup, 0);
  // Seven entries, of which 0, 1 and 3 are filled as members. Entry 2 is left as constructed,
  // which puts a gap between the objects and the text.
  group.GroupList = std::vector<GroupEntry>(7);
  // Each pair is the entry's index and the object's index: entry 0 gets the line, entry 1 the box.
  for (auto [at, member] : {std::pair{0, 0}, std::pair{1, 1}}) {
    (*group.GroupList)[static_cast<std::size_t>(at)].kind = GroupEntry::Kind::Member;
    (*group.GroupList)[static_cast<std::size_t>(at)].Object =
        form.ObjectList.Objects[static_cast<std::size_t>(member)].get();
  }
  (*group.GroupList)[3].kind = GroupEntry::Kind::Member;
  (*group.GroupList)[3].Item = &slid;
  // Membership is kept in both directions: the group lists its members, and each member points
  // back at the group. The checks after the paste look at both.
  form.ObjectList.Objects[0]->InGroup = form.ObjectList.Objects[1]->InGroup = &group;
  slid.inGroup = &group;

  // Taken after the group is added, so n is 7 and the copy of object k is found at n + k.
  const std::size_t n = form.ObjectList.Objects.size();
  std::vector<SmallRect> rects;
  // The places are saved before the commands run, so the shift is measured from where the objects
  // stood at the start.
  for (const auto& o : form.ObjectList.Objects) rects.push_back(o->theRect);
  Diagram()->DoEditCommand(EditCommand::Copy);
  Diagram()->DoEditCommand(EditCommand::Paste);
  ASSERT_EQ(form.ObjectList.Objects.size(), 2 * n);
  // Two texts were added and two pasted.
  ASSERT_EQ(form.TextList.size(), 4u);
  for (std::size_t k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    const DiagramObjectRec& was = *form.ObjectList.Objects[k];
    const DiagramObjectRec& got = *form.ObjectList.Objects[n + k];
    // Copy took the selection off the sources, and Paste put it on the copies.
    EXPECT_FALSE(was.Selected);
    EXPECT_TRUE(got.Selected);
    EXPECT_EQ(got.ObjectType, was.ObjectType);
    EXPECT_EQ(got.Angle, was.Angle);
    EXPECT_EQ(got.aMeta, was.aMeta);  // picture bytes identical
    const SmallRect& r = rects[k];
    // The polyline moves by 5 instead of 10, so its points and box are checked separately after
    // the loop.
    if (got.ObjectType == PlotObjecttype::PPolyLine) continue;
    EXPECT_EQ(got.theRect, (SmallRect{static_cast<std::int16_t>(r.Left + 10),
                                      static_cast<std::int16_t>(r.Top + 10),
                                      static_cast<std::int16_t>(r.Right + 10),
                                      static_cast<std::int16_t>(r.Bottom + 10)}));
  }
  const DiagramObjectRec& pasted_poly = *form.ObjectList.Objects[n + 2];
  ASSERT_EQ(pasted_poly.Pts.size(), 500u);
  EXPECT_EQ(pasted_poly.Pts[0], (PlotPoint{5, 305}));
  // 499 % 7 is 2, so the last point goes from (499, 302) to (504, 307).
  EXPECT_EQ(pasted_poly.Pts[499], (PlotPoint{504, 305 + 499 % 7}));
  // The source box 0, 300, 499, 306 moved by 5 on both axes.
  EXPECT_EQ(pasted_poly.theRect, (SmallRect{5, 305, 504, 311}));  // the points' box

  // Object 5 is the figure, so its copy is at n + 5. Its inner lists must come back along with the
  // picture.
  const DiagramObjectRec& pasted_figure = *form.ObjectList.Objects[n + 5];
  ASSERT_TRUE(pasted_figure.Figure);
  ASSERT_EQ(pasted_figure.Figure->Objects.size(), 1u);
  EXPECT_EQ(pasted_figure.Figure->Objects[0]->ObjectType, PlotObjecttype::PCircle);
  ASSERT_EQ(pasted_figure.Figure->Items.size(), 1u);
  EXPECT_EQ(pasted_figure.Figure->Items[0]->theText, "member");

  DiagramObjectRec& pasted_group = *form.ObjectList.Objects[n + 6];
  ASSERT_TRUE(pasted_group.GroupList);
  // Spells the pasted list out as text, so that order and members are checked in one comparison.
  // The pointers are compared with the pasted records, so an entry still naming a source record
  // would add no name and the strings would differ.
  std::string members;
  for (const GroupEntry& e : *pasted_group.GroupList) {
    if (e.kind == GroupEntry::Kind::Marker) members += "|";
    if (e.Object == form.ObjectList.Objects[n].get()) members += "line";
    if (e.Object == form.ObjectList.Objects[n + 1].get()) members += "box";
    if (e.Item == form.TextList[3].get()) members += "slid";
  }
  EXPECT_EQ(members, "linebox|slid||||");
  // The back pointers must lead to the pasted group. If they still named the source group, the two
  // groups would share members.
  EXPECT_EQ(form.ObjectList.Objects[n]->InGroup, &pasted_group);
  EXPECT_EQ(form.ObjectList.Objects[n + 1]->InGroup, &pasted_group);
  EXPECT_EQ(form.TextList[3]->inGroup, &pasted_group);
  EXPECT_EQ(form.ObjectList.Objects[0]->InGroup, &group);  // the source's stay

  const DiagramTextRec& pasted_list = *form.TextList[2];
  EXPECT_TRUE(pasted_list.Selected);
  // The source text's top is 200, moved down by 10.
  EXPECT_EQ(pasted_list.theRect.Top, 210);
  ASSERT_TRUE(pasted_list.DropDown);
  EXPECT_EQ(pasted_list.DropDown->Items, (std::vector<std::string>{"one", "two", "three"}));
  const DiagramTextRec& pasted_slider = *form.TextList[3];
  ASSERT_TRUE(pasted_slider.Slider);
  EXPECT_EQ(pasted_slider.Slider->Width, 140);
  EXPECT_EQ(pasted_slider.Slider->VarNo, 3);
  EXPECT_TRUE(pasted_slider.Slider->IntegersOnly);
}

TEST_F(DiagramClipboardUiTest, DamagedBlockPastesNothing) {
  Diagram()->DoEditCommand(EditCommand::Copy);
  std::string block = *services_->ClipboardFormatBytes(kMimeDiagramObjects);
  // One byte short is enough: the block must be refused as a whole, not pasted as far as it can be
  // read.
  block.resize(block.size() - 1);
  services_->SetClipboardFormats({{kMimeDiagramObjects, block}});
  Diagram()->DoEditCommand(EditCommand::Paste);
  // Just the line from SetUp is left.
  EXPECT_EQ(Objects(), 1u);
}

// The size of the PNG picture on the clipboard; (0, 0) without one.
static QSize PictureSize(ScriptedServices& services) {
  const auto png = services.ClipboardFormatBytes("image/png");
  if (!png) return {};
  QImage image;
  // Bytes that do not decode leave the image null with a size of 0 x 0, so the size checks below
  // fail plainly.
  image.loadFromData(QByteArray(png->data(), static_cast<qsizetype>(png->size())));
  return image.size();
}

TEST_F(DiagramClipboardUiTest, CopyPutsPicturesBesideTheBlocks) {
  // Nothing selected: the whole window only, 20 pixels past the line's
  // far corner (60, 40).
  DiagramFormState().ObjectList.Objects[0]->Selected = false;
  EXPECT_TRUE(DiagramEditCommand(DiagramEdit::Copy, 0, client_));
  // 60 + 20 wide and 40 + 20 high: the picture starts at the window's origin, not at the line's
  // left top corner.
  EXPECT_EQ(PictureSize(*services_), QSize(80, 60));
  EXPECT_TRUE(services_->ClipboardFormatBytes("image/svg+xml"));
  // The blocks carry selected records, so with nothing selected none of the three formats may
  // appear, although the pictures do.
  for (const char* mime : {kMimeDiagramObjects, kMimeDiagramItems, kMimeDiagramButtons}) {
    SCOPED_TRACE(mime);
    EXPECT_FALSE(services_->ClipboardFormatBytes(mime));
  }
  // The selected line: its own extent, 50 x 30, and its block.
  DiagramFormState().ObjectList.Objects[0]->Selected = true;
  EXPECT_TRUE(DiagramEditCommand(DiagramEdit::Copy, 0, client_));
  // From (10, 10) to (60, 40) without a margin, unlike the whole window above.
  EXPECT_EQ(PictureSize(*services_), QSize(50, 30));
  EXPECT_TRUE(services_->ClipboardFormatBytes(kMimeDiagramObjects));
}

TEST_F(DiagramClipboardUiTest, RichTextCopiesItsSelectionOrAllOfIt) {
  DiagramFormRec& form = DiagramFormState();
  // The line has to be deselected, so that the rich text is the one selected object the commands
  // act on.
  form.ObjectList.Objects[0]->Selected = false;
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello world}";
  auto o = std::make_unique<DiagramObjectRec>();
  o->ObjectType = PlotObjecttype::PRTF;
  o->theRect = SmallRect{20, 60, 320, 160};
  o->RichText.assign(rtf.begin(), rtf.end());
  (void)o->Rich.Load(o->RichText);
  o->Selected = true;
  // Taken before the record is moved into the list. It stays valid until the last Cut below
  // removes the object.
  DiagramObjectRec* rich = o.get();
  form.ObjectList.Objects.push_back(std::move(o));
  // The object was added behind the window's back, so the controls must be brought in line with
  // the list before one can be looked up.
  Diagram()->SyncRichTexts();
  TmyRichEdit* e = Diagram()->RichTexts()->ControlOf(rich);
  ASSERT_NE(e, nullptr);
  struct Case {
    EditCommand command;
    int selected;  // characters selected from the start
    const char* clipboard;
    std::size_t objects_left;
  };
  // The rows work on the same text one after another. Copy leaves "Hello world", the first Cut
  // leaves " world", the next Copy takes that whole rest, and the last Cut removes the object too,
  // so 2 becomes 1. Their order matters.
  const Case cases[] = {
      {EditCommand::Copy, 5, "Hello", 2},
      {EditCommand::Cut, 5, "Hello", 2},     // the characters go
      {EditCommand::Copy, 0, " world", 2},   // none selected: all of it
      {EditCommand::Cut, 0, " world", 1},    // and Cut takes the object
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.clipboard);
    QTextCursor c = e->textCursor();
    // The first call puts anchor and caret at the start, and the second moves the caret alone.
    // With a count of 0 the selection is empty, which is the "all of it" case.
    c.setPosition(0);
    c.setPosition(k.selected, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    Diagram()->DoEditCommand(k.command);
    EXPECT_EQ(services_->ClipboardFormatBytes(kMimePlainText), k.clipboard);
    EXPECT_TRUE(services_->ClipboardFormatBytes("text/rtf"));
    EXPECT_EQ(Objects(), k.objects_left);
    // After the last row the object is gone and the pointer dangles, so it may be read only while
    // both objects remain.
    if (k.objects_left == 2) {
      EXPECT_TRUE(rich->Selected);  // it stays selected
    }
  }
  EXPECT_FALSE(HasBackup());  // the editor went with the object
}

TEST_F(DiagramClipboardUiTest, PasteFromOtherPrograms) {
  DiagramFormRec& form = DiagramFormState();
  form.ObjectList.Objects[0]->Selected = false;
  // Larger than the client area in both directions, so that pasting it without Ctrl has to shrink
  // it.
  QImage big(1000, 800, QImage::Format_RGB32);
  big.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  big.save(&buffer, "PNG");
  buffer.close();
  QByteArray jpeg;
  QBuffer jbuffer(&jpeg);
  jbuffer.open(QIODevice::WriteOnly);
  // Fits into 400 x 300, so it should keep its size; it also covers a format that is not stored as
  // it came.
  big.scaled(100, 50).save(&jbuffer, "JPG");
  const std::string png_bytes(png.constData(), static_cast<std::size_t>(png.size()));
  const std::string jpeg_bytes(jpeg.constData(), static_cast<std::size_t>(jpeg.size()));
  // Client 400 x 300: 1000 x 800 shrinks by 2.8 (see PastedPictureSize).
  struct Case {
    const char* name;
    std::string mime, bytes;
    bool ctrl;
    SmallRect want;
    bool same_bytes;
  };
  // Pictures land at (20, 20). For the large one, 1000 / 2.8 is about 357 and 800 / 2.8 about 286,
  // giving 377 and 306. With Ctrl the full size is kept: 1020 and 820. The JPEG ends at 120 and
  // 70.
  const Case cases[] = {
      {"large", "image/png", png_bytes, false, {20, 20, 377, 306}, true},
      {"large with Ctrl", "image/png", png_bytes, true, {20, 20, 1020, 820}, true},
      {"small jpeg", "image/jpeg", jpeg_bytes, false, {20, 20, 120, 70}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_->SetClipboardFormats({{c.mime, c.bytes}});
    DiagramEditView view;
    view.ctrl = c.ctrl;
    std::vector<std::string> offered;
    // Stands in for the Paste Special choice: it notes which formats were offered and takes the
    // first.
    view.ChooseFormat = [&offered](const std::vector<std::string>& mimes) {
      offered = mimes;
      return std::optional<std::string>(mimes.front());
    };
    ASSERT_TRUE(DiagramEditCommand(DiagramEdit::Paste, 0, client_, view));
    EXPECT_EQ(offered, std::vector<std::string>{c.mime});
    const DiagramObjectRec& o = *form.ObjectList.Objects.back();
    EXPECT_EQ(o.ObjectType, PlotObjecttype::PMeta);
    EXPECT_EQ(o.theRect, c.want);
    EXPECT_TRUE(o.Selected);
    const std::string kept(o.aMeta.begin(), o.aMeta.end());
    // A PNG is kept byte for byte, even when it is shown smaller, while the JPEG's bytes must
    // differ because it was converted.
    EXPECT_EQ(kept == c.bytes, c.same_bytes);
    // In a PNG file these letters follow the first byte, hence the offset of 1.
    EXPECT_EQ(kept.substr(1, 3), "PNG");  // stored as PNG
  }
  // Text: into the input editor that has the focus, else a rich text.
  const std::size_t before = Objects();
  services_->SetClipboardText("typed");
  DiagramEditView into_input;
  std::string received;
  // With this callback set, the text goes to it and no object is made. The next call leaves it
  // unset and gets a rich text object instead.
  into_input.PasteIntoInput = [&received](const std::string& t) { received = t; };
  ASSERT_TRUE(DiagramEditCommand(DiagramEdit::Paste, 0, client_, into_input));
  EXPECT_EQ(received, "typed");
  EXPECT_EQ(Objects(), before);
  ASSERT_TRUE(DiagramEditCommand(DiagramEdit::Paste, 0, client_));
  ASSERT_EQ(Objects(), before + 1);
  EXPECT_EQ(form.ObjectList.Objects.back()->ObjectType, PlotObjecttype::PRTF);
  // Paste Special cancelled: nothing new, the undo copy taken.
  DiagramEditView cancel;
  // An empty answer means the choice was cancelled, and the command then reports false.
  cancel.ChooseFormat = [](const std::vector<std::string>&) { return std::nullopt; };
  EXPECT_FALSE(DiagramEditCommand(DiagramEdit::Paste, 0, client_, cancel));
  EXPECT_EQ(Objects(), before + 1);
  EXPECT_TRUE(HasBackup());
  // A picture that does not decode: its own message, nothing pasted.
  services_->SetClipboardFormats({{"image/png", "not a picture"}});
  // The format name promises a PNG but the bytes are not one, so the failure comes from decoding
  // and not from a missing format.
  EXPECT_FALSE(DiagramEditCommand(DiagramEdit::Paste, 0, client_));
  EXPECT_EQ(Objects(), before + 1);
  ASSERT_FALSE(services_->boxes.empty());
  EXPECT_EQ(services_->boxes.back().text, GetMessageText(kErrDiagramPastedPictureUnreadable));
}

TEST_F(DiagramClipboardUiTest, CtrlZRestoresADeletedLine) {
  Diagram()->DoEditCommand(EditCommand::Delete);
  ASSERT_EQ(Objects(), 0u);
  // The key is sent to the main window, so the test covers the way from there to the Diagram
  // window's Undo, which needs that window to have the focus.
  w_->activateWindow();
  Diagram()->setFocus();
  QTest::keyClick(w_, Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Objects(), 1u);
}

// The Edit menu's captions and Cut follow what the window says is
// selected: the line alone, then a rich text with and without characters
// selected in its control.
TEST_F(DiagramClipboardUiTest, FactsCountTheSelection) {
  // Fills a fresh snapshot on each call, so the checks see the state at that moment and nothing
  // left over from an earlier one.
  const auto facts = [this] {
    CommandSnapshot s;
    Diagram()->FillSnapshot(s, /*front=*/true);
    return s.Diagram;
  };
  EXPECT_EQ(facts().Selected, 1);
  EXPECT_FALSE(facts().OneRichTextSelected);
  // Nothing may be selected before the rich text is added, or it would not be the single selected
  // object.
  DiagramFormState().ObjectList.Objects[0]->Selected = false;
  EXPECT_EQ(facts().Selected, 0);
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello}";
  auto o = std::make_unique<DiagramObjectRec>();
  o->ObjectType = PlotObjecttype::PRTF;
  o->theRect = SmallRect{20, 60, 320, 160};
  o->RichText.assign(rtf.begin(), rtf.end());
  (void)o->Rich.Load(o->RichText);
  o->Selected = true;
  DiagramObjectRec* rich = o.get();
  DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  // The control has to exist before its character selection can be asked for.
  Diagram()->SyncRichTexts();
  EXPECT_TRUE(facts().OneRichTextSelected);
  EXPECT_FALSE(facts().RichTextHasSelection);
  TmyRichEdit* e = Diagram()->RichTexts()->ControlOf(rich);
  ASSERT_NE(e, nullptr);
  // Changes the control's selection and not the record, so the fact checked next has to come from
  // the control.
  e->selectAll();
  EXPECT_TRUE(facts().RichTextHasSelection);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
