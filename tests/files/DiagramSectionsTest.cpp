// DiagramSectionsTest.cpp - the diagram sections of a document: what an
// empty diagram and the compatible save write, fixtures of older versions
// laid out field by field (hot areas, drop-downs, inputs, buttons,
// sliders, colours, object kinds by version, check boxes, radio groups),
// group members, damaged sections, and a whole document saved, read and
// saved again.
#include "files/DiagramObjectsSection.h"
#include "files/DiagramSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "SectionFixture.h"
#include "StoredDiagram.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramArrange.h"
#include "diagram/DiagramForm.h"
#include "files/BlockSections.h"
#include "files/DocumentReader.h"
#include "files/DocumentWriter.h"
#include "files/PlotsSection.h"
#include "files/TableSections.h"
#include "plots/model/PlotList.h"
#include "reports/ReportModel.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks how sections 11 and 13 of a document store the diagram: 11 holds the windows, items, hot
// areas and buttons, 13 the objects, the report, check boxes and radio groups. Tests either fill
// the shared form state and examine the bytes WriteSection returns, or lay out records by hand for
// a chosen version, call ReadSection and examine the form. ResetDocument stands between writing
// and reading so that old contents cannot pass for read ones. Where both sections are read, 11
// comes first, and FinishRead then turns stored group positions into pointers and old pictures
// into objects.
constexpr std::uint8_t kJustText = 0, kInputVar = 1, kCalcButton = 3,
                       kToolbar = 11;
// Object type bytes as section 13 stores them. They are written out as numbers here so that the
// tests do not follow a change in the program's own enumeration.
constexpr std::uint8_t kPBox = 1, kPRTF = 5, kPCheckBox = 7,
                       kPRadioGroup = 8, kPPolyLine = 9, kPGroup = 11;

// Registers the two diagram sections in the table and gives the tests short ways to read them.
// Derived fixtures build on it for groups and for whole documents.
class DiagramSectionsTest : public SectionTest {
 protected:
  // The reset hooks let ResetDocument clear the diagram, the report and the plots. Tests that read
  // several versions in a loop depend on this, as each round expects nothing but its own items.
  void SetUp() override {
    SectionTest::SetUp();
    RegisterDiagramResetHook();
    RegisterReportResetHook();
    RegisterPlotResetHook();
    RegisterDiagramSection(table_);
    RegisterDiagramObjectsSection(table_);
  }

  // Returns a reference to the one shared state, so a reference taken before ResetDocument or a
  // read shows the new contents afterwards.
  static DiagramFormRec& Form() { return DiagramFormState(); }

  // The main window's record as a document of version `v` (< 9.37)
  // stores it.
  static void AppendMainRecord(PlotBytes& out) {
    OffsetRecord r = StoredItem(kToolbar, 0, "Calculate", 75);
    // The empty rectangle keeps this record from becoming a button when a version before 6.757
    // reads it as a calculate button. OldMainRecordIsACalculateButton leaves the rectangle in
    // place and does get one.
    PutRect(r, item_at::theRect, 0, 0, 0, 0);
    out.Record(r);
    AppendItemText(out, "Calculate");
  }

  void ReadItems(Real v, PlotBytes& out) { ReadSection(11, v, out.Take()); }

  // Runs the steps that have to wait until the sections are in, such as relinking groups and
  // converting old pictures. Call it after the last ReadSection of a test.
  void FinishRead() {
    for (const auto& finish : table_.Finishes()) finish(*read_, true);
  }
};

// ------------------------------------------------------------- writing

TEST_F(DiagramSectionsTest, EmptyDiagramWritesTheMainWindowRecordOnly) {
  const std::vector<std::uint8_t> bytes = WriteSection(11, false);
  OffsetRecord main(397);
  main.U8(item_at::TextType, kToolbar);
  PutRect(main, item_at::CopyRect, 15, 15, 15 + 420, 15 + 30);
  main.U8(item_at::Hidden, 1);  // the animation bar is hidden
  main.I16(item_at::Len, 9).Counted(item_at::theText, "Calculate");
  PlotBytes expected;
  // The leading 0 says that no old picture follows; with a picture this Integer is 16. Then come
  // the number of records, 1, and the size of each, 397.
  expected.I32(0).I16(1).I32(397).Record(main);
  // The text stands behind the record as a length byte and its characters, 1 + 9 = 10 bytes here,
  // in addition to the copy inside the record.
  AppendItemText(expected, "Calculate");
  EXPECT_EQ(bytes, expected.Take());
}

// Even without objects the section counts one entry, the report, which is an object of the rich
// text type with window number -999 and its text behind the record.
TEST_F(DiagramSectionsTest, EmptyReportIsTheOnlyObjectEntry) {
  const std::vector<std::uint8_t> bytes = WriteSection(13, false);
  OffsetRecord report(165);
  report.U8(object_at::ObjectType, kPRTF).I16(dobject_at::WindowNo, -999);
  report.Raw(object_at::AspectRatio, std::vector<int>{0, 0, 0x80, 0x3F});
  PlotBytes expected;
  expected.I16(1).I32(165).Record(report).I32(
      static_cast<std::int32_t>(kEmptyReportRtf.size()));
  for (const char ch : kEmptyReportRtf) {
    expected.Bytes({static_cast<std::uint8_t>(ch)});
  }
  EXPECT_EQ(bytes, expected.Take());
}

// The compatible form has 75-byte items and 115-byte objects with no size
// Integers, and a document of version 9.369 is read that way.
TEST_F(DiagramSectionsTest, CompatibleFormHasShortRecordsAndReadsBack) {
  auto item = std::make_unique<DiagramTextRec>();
  item->theText = "Pressure";
  item->TextColor = 0x0000FF;
  Form().TextList.push_back(std::move(item));
  auto box = std::make_unique<DiagramObjectRec>();
  box->ObjectType = PlotObjecttype::PBox;
  box->theRect = SmallRect{1, 2, 30, 40};
  Form().ObjectList.Objects.push_back(std::move(box));
  const std::vector<std::uint8_t> items = WriteSection(11, true);
  const std::vector<std::uint8_t> objects = WriteSection(13, true);
  // 0, N = 2, two records of 75 bytes with 10 and 9 text bytes.
  EXPECT_EQ(items.size(), 4u + 2u + 75u + 10u + 75u + 9u);
  // N = 2, the box and the report, no size Integer.
  EXPECT_EQ(objects.size(),
            2u + 115u + 115u + 4u + kEmptyReportRtf.size());
  ResetDocument();
  // The version lies a little above 9.369 and below 9.37, where the size Integers begin, so a
  // small rounding error in a comparison does not change the outcome.
  ReadSection(11, 9.3691L, items);
  ReadSection(13, 9.3691L, objects);
  ASSERT_FALSE(HasError());
  ASSERT_EQ(Form().TextList.size(), 1u);
  EXPECT_EQ(Form().TextList[0]->theText, "Pressure");
  EXPECT_EQ(Form().TextList[0]->TextColor, 0x0000FF);
  // Two objects were stored, but one is the report, which does not enter the object list.
  ASSERT_EQ(Form().ObjectList.Objects.size(), 1u);
  EXPECT_EQ(Form().ObjectList.Objects[0]->theRect, (SmallRect{1, 2, 30, 40}));
}

// The fill colour goes to the left and top of CopyRect, the text colour to
// its right and bottom, 16 bits each; before 5.15 the fill is white.
TEST_F(DiagramSectionsTest, ColoursTravelInCopyRectHalves) {
  auto item = std::make_unique<DiagramTextRec>();
  item->FillColor = 0x00ABCDEF;
  item->TextColor = 0x00123456;
  Form().TextList.push_back(std::move(item));
  const std::vector<std::uint8_t> bytes = WriteSection(11, false);
  // Skips the leading Integer, the count, the record size and the main window's record with its 10
  // text bytes: 4 + 2 + 4 + 397 + 10 = 417 is where the item's record starts.
  const std::size_t at = 4 + 2 + 4 + 397 + 10 + item_at::CopyRect;
  const std::vector<std::uint8_t> rect(bytes.begin() + at,
                                       bytes.begin() + at + 8);
  EXPECT_EQ(rect, (std::vector<std::uint8_t>{0xEF, 0xCD, 0xAB, 0x00, 0x56,
                                             0x34, 0x12, 0x00}));
  for (const Real v : {9.0L, 5.1L}) {
    SCOPED_TRACE(static_cast<double>(v));
    PlotBytes out;
    out.I32(0).I16(2);
    AppendMainRecord(out);
    OffsetRecord r = StoredItem(kJustText, 0, "t", 75);
    // The same two colours cut into 16-bit halves, low half first: 0x00ABCDEF becomes 0xCDEF and
    // 0x00AB, and 0x00123456 becomes 0x3456 and 0x0012.
    PutRect(r, item_at::CopyRect, 0xCDEF, 0x00AB, 0x3456, 0x0012);
    out.Record(r);
    AppendItemText(out, "t");
    ResetDocument();
    ReadItems(v, out);
    ASSERT_EQ(Form().TextList.size(), 1u);
    const DiagramTextRec& t = *Form().TextList[0];
    EXPECT_EQ(t.FillColor, v > 5.15L ? 0x00ABCDEF : 0xFFFFFF);
    // For 5.1 the text colour is left open; the test fixes only the white fill there.
    if (v > 5.15L) {
      EXPECT_EQ(t.TextColor, 0x00123456);
    }
  }
}

// ------------------------------------------------------------- reading

TEST_F(DiagramSectionsTest, HotAreaNamesAreMadeUniqueIgnoringCase) {
  PlotBytes out;
  // The count covers records of each sort, here the main window's and two hot areas.
  out.I32(0).I16(1 + 2);
  AppendMainRecord(out);
  for (const char* name : {"Pump", "pump"}) {
    // Window number -1 marks a record as a hot area; its text is the area's name.
    OffsetRecord area = StoredItem(kJustText, -1, name, 75);
    PutRect(area, item_at::CopyRect, 5, 5, 200, 100);
    out.Record(area);
    AppendItemText(out, name);
  }
  ReadItems(9.0L, out);
  ASSERT_FALSE(HasError());
  ASSERT_EQ(Form().HotAreaList.size(), 2u);
  EXPECT_EQ(Form().HotAreaList[0]->Name, "Pump");
  EXPECT_EQ(Form().HotAreaList[1]->Name, "pump(1)");
  EXPECT_EQ(Form().HotAreaList[1]->theForm->DiagramWindowNo, 2);
  // The right side of a hot area's CopyRect holds the window's width, not its edge: 200 comes back
  // as 200, not as 200 - 5.
  EXPECT_EQ(Form().HotAreaList[1]->theForm->Bounds.Width, 200);
}

// Only the part after "//" follows the user's separators; the text behind
// the record, not the one inside it, is the item's text.
TEST_F(DiagramSectionsTest, DropDownEntriesConvertOnlyAfterTheMark) {
  // Set before reading, because the entries are converted while the section is read.
  DocumentState().DocumentDecimalSeparator = ',';
  PlotBytes out;
  // Drop-down entries are stored as records of their own and count too: the main window, the input
  // and its two entries make 4.
  out.I32(0).I16(1 + 1 + 2);
  AppendMainRecord(out);
  OffsetRecord item = StoredItem(kInputVar, 0, "inner", 75);
  item.I32(item_at::DropDown, 1).I16(item_at::NDropDownStrings, 2);
  // Len is the 5 characters of the outer text behind the record, whatever stands in the record
  // itself.
  item.I16(item_at::DropDownIndex, 1).I16(item_at::Len, 5);
  out.Record(item);
  AppendItemText(out, "outer");
  for (const char* entry : {"a;b//1,5;2", "plain;1,5"}) {
    OffsetRecord s = StoredItem(kJustText, 0, entry, 75);
    const auto n = static_cast<std::int32_t>(std::string(entry).size());
    // An entry's Len includes the zero byte that closes it, so the 10 characters of the first
    // entry are stored with Len 11 and that zero is added after the text.
    s.I16(item_at::Len, n + 1);
    out.Record(s);
    AppendItemText(out, entry);
    out.Bytes({0});
  }
  ReadItems(9.0L, out);
  ASSERT_FALSE(HasError());
  ASSERT_EQ(Form().TextList.size(), 1u);
  const DiagramTextRec& t = *Form().TextList[0];
  EXPECT_EQ(t.theText, "outer");
  ASSERT_TRUE(t.DropDown);
  ASSERT_EQ(t.DropDown->Items.size(), 2u);
  // The expected text comes from the same conversion function, so this test fixes where the
  // conversion applies and not what it yields. The check that the text changed at all keeps the
  // comparison from passing when nothing is converted.
  std::string converted = "1,5;2";
  ConvertListSeparators(converted, ',');
  EXPECT_NE(converted, "1,5;2");
  std::string expected = "a;b//";
  expected.append(converted);
  EXPECT_EQ(t.DropDown->Items[0], expected);
  EXPECT_EQ(t.DropDown->Items[1], "plain;1,5");
  EXPECT_EQ(t.DropDown->ItemIndex, 1);
}

// A drop-down whose entries come from a file takes them from there; when
// the file is missing it keeps the stored ones and forgets the file.
TEST_F(DiagramSectionsTest, DropDownFileReplacesTheStoredEntries) {
  TempDir dir;
  // The entry file is given without a folder and is looked for in the working folder.
  SettingsState().WorkingFolder = dir.path();
  {
    // The inner block closes the stream, so the text is on disk before the section is read.
    std::ofstream file(dir.path() / "fluids.txt");
    file << "'Water'\nAir\n'\n";
  }
  struct Case {
    const char* name;
    std::vector<std::string> items;
    bool kept_file;
  };
  for (const Case& c : {Case{"fluids.txt", {"Water", "Air", "'"}, true},
                        Case{"missing.txt", {"stored"}, false}}) {
    SCOPED_TRACE(c.name);
    ResetDocument();
    PlotBytes out;
    out.I32(0).I16(1 + 1 + 1);
    AppendMainRecord(out);
    OffsetRecord item = StoredItem(kInputVar, 0, c.name, 75);
    item.I32(item_at::DropDown, 1).I16(item_at::NDropDownStrings, 1);
    // A FileNo other than 0 says that the entries come from a file. After reading, it is the
    // string table number of the file's name, or 0 when the file was missing.
    item.I16(item_at::FileNo, 1);
    out.Record(item);
    AppendItemText(out, c.name);
    OffsetRecord s = StoredItem(kJustText, 0, "stored", 75);
    s.I16(item_at::Len, 7);
    out.Record(s);
    AppendItemText(out, "stored");
    out.Bytes({0});
    ReadItems(9.0L, out);
    ASSERT_FALSE(HasError());
    ASSERT_EQ(Form().TextList.size(), 1u);
    const DiagramTextRec& t = *Form().TextList[0];
    EXPECT_EQ(t.DropDown->Items, c.items);
    EXPECT_EQ(t.FileNo != 0, c.kept_file);
    if (c.kept_file) {
      EXPECT_EQ(StringTableText(t.FileNo), c.name);
    }
  }
}

// Reading an input for a string variable sets the variable as well as the item. VarNo counts from
// 1, so 1 is Variable[0].
TEST_F(DiagramSectionsTest, StringInputSetsItsVariable) {
  AddVariable("Fluid$");
  VariableRec& v = *DocumentState().MainBlock->Variable[0];
  v.isStringVar = true;
  PlotBytes out;
  out.I32(0).I16(2);
  AppendMainRecord(out);
  OffsetRecord item = StoredItem(kInputVar, 0, "R134a", 75);
  item.I16(item_at::VarNo, 1);
  out.Record(item);
  AppendItemText(out, "R134a");
  ReadItems(9.0L, out);
  ASSERT_EQ(Form().TextList.size(), 1u);
  // Storing the same text again must give the number that reading gave it. The two comparisons
  // below therefore also rest on equal strings sharing one number.
  const Real n = StoreStringValue("R134a");
  EXPECT_EQ(Form().TextList[0]->Value, n);
  EXPECT_EQ(v.Value, n);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(n)), "R134a");
}

// At 6.5 neither record yields a button, the main window's being zero-sized and the other hidden.
// At 7.0 the hidden button is kept with its flag, and the main window's record is no longer taken
// for a button.
TEST_F(DiagramSectionsTest, HiddenCalculateButtonByVersion) {
  struct Case {
    Real v;
    std::size_t buttons;
  };
  for (const Case& c : {Case{6.5L, 0}, Case{7.0L, 1}}) {
    SCOPED_TRACE(static_cast<double>(c.v));
    ResetDocument();
    PlotBytes out;
    out.I32(0).I16(2);
    AppendMainRecord(out);  // a zero-sized calculate button before 6.757
    OffsetRecord calc = StoredItem(kCalcButton, 0, "Go", 75);
    calc.U8(item_at::Hidden, 1).U8(item_at::SliderShowValue, 1);
    out.Record(calc);
    AppendItemText(out, "Go");
    ReadItems(c.v, out);
    ASSERT_EQ(Form().ButtonList.size(), c.buttons);
    if (c.buttons == 0) continue;
    const TPlotButton& b = *Form().ButtonList[0];
    EXPECT_TRUE(b.Hidden);
    EXPECT_EQ(b.Caption, "Go");
    EXPECT_EQ(b.Bounds, (ControlBounds{10, 20, 100, 20, true}));
  }
}

// Before 6.757 the main window's record is a calculate button.
TEST_F(DiagramSectionsTest, OldMainRecordIsACalculateButton) {
  PlotBytes out;
  out.I32(0).I16(1);
  out.Record(StoredItem(kToolbar, 0, "Calculate", 75));
  AppendItemText(out, "Calculate");
  ReadItems(6.0L, out);
  ASSERT_EQ(Form().ButtonList.size(), 1u);
  EXPECT_EQ(Form().ButtonList[0]->ButtonType, TButtonType::CalcBButton);
  EXPECT_EQ(Form().ButtonList[0]->Caption, "Calculate");
}

// The slider's place follows its variable between the bounds; its width
// is the stored Len.
TEST_F(DiagramSectionsTest, SliderTakesWidthAndPosition) {
  AddVariable("T");
  VariableRec& v = *DocumentState().MainBlock->Variable[0];
  v.Value = 7.5L;
  v.Lower = 0.0L;
  v.Upper = 10.0L;
  PlotBytes out;
  out.I32(0).I16(2);
  AppendMainRecord(out);
  OffsetRecord item = StoredItem(kInputVar, 0, "", 75);
  // A DropDownIndex of -99 makes this input a slider.
  item.I16(item_at::VarNo, 1).I16(item_at::DropDownIndex, -99);
  item.I16(item_at::Len, 150);
  out.Record(item);
  // Len holds the width, yet the reader still takes that many text bytes, so a length byte of 0
  // and 150 filler bytes must follow the record.
  out.Bytes({0}).Zeros(150);
  ReadItems(9.0L, out);
  ASSERT_FALSE(HasError());
  ASSERT_EQ(Form().TextList.size(), 1u);
  const DiagramTextRec& t = *Form().TextList[0];
  ASSERT_TRUE(t.Slider);
  EXPECT_EQ(t.Slider->Width, 150);
  EXPECT_TRUE(t.Slider->IntegersOnly);
  // Round(0.75 * 200) - 100
  EXPECT_EQ(t.Slider->Position, 50);
}

// A stored Len above 255 is read whole and cut; a written slider keeps at
// most 255.
TEST_F(DiagramSectionsTest, WideSliderIsCutTo255) {
  auto item = std::make_unique<DiagramTextRec>();
  item->TextType = DiagTextType::inputvar;
  item->Slider.emplace().Width = 300;
  Form().TextList.push_back(std::move(item));
  const std::vector<std::uint8_t> bytes = WriteSection(11, false);
  const std::size_t at = 4 + 2 + 4 + 397 + 10;
  EXPECT_EQ(bytes[at + item_at::Len], 255);
  EXPECT_EQ(bytes[at + item_at::Len + 1], 0);
  // The cut applies to the filler as well: one length byte and 255 bytes follow the record,
  // matching the stored Len.
  EXPECT_EQ(bytes.size(), at + 397 + 256);
  PlotBytes out;
  out.I32(0).I16(2);
  AppendMainRecord(out);
  OffsetRecord long_text = StoredItem(kJustText, 0, "", 75);
  long_text.I16(item_at::Len, 300);
  out.Record(long_text);
  // The length byte can say no more than 255 while Len says 300. The reader must go by Len to use
  // up the text and then keep the first 255 characters.
  out.Bytes({255});
  for (int i = 0; i < 300; ++i) out.Bytes({'x'});
  ReadItems(9.0L, out);
  ASSERT_FALSE(HasError());
  ASSERT_EQ(Form().TextList.size(), 1u);
  EXPECT_EQ(Form().TextList[0]->theText, std::string(255, 'x'));
}

// ------------------------------------------------------------- objects

// Types above the version's highest are passed over with no payload.
TEST_F(DiagramSectionsTest, ObjectTypesAboveTheVersionLimitAreSkipped) {
  struct Case {
    Real v;
    std::uint8_t type;
    std::size_t kept;
  };
  for (const Case& c : {Case{7.0L, kPCheckBox, 2}, Case{8.7L, kPPolyLine, 2},
                        Case{9.2L, kPGroup, 2}, Case{9.3L, kPGroup, 3}}) {
    SCOPED_TRACE(static_cast<double>(c.v));
    ResetDocument();
    PlotBytes out;
    out.I16(3).Record(StoredObject(kPBox, 115));
    out.Record(StoredObject(c.type, 115));
    out.Record(StoredObject(kPBox, 115));
    ReadSection(13, c.v, out.Take());
    ASSERT_FALSE(HasError());
    EXPECT_EQ(Form().ObjectList.Objects.size(), c.kept);
    EXPECT_TRUE(Form().CheckButtonList.empty());
  }
}

// An empty caption is stored as a reference into the long string list, two at signs and a number
// counted from 1, and the text found there is NO CAPTION.
TEST_F(DiagramSectionsTest, CheckBoxWithoutCaptionStoresNoCaption) {
  auto box = std::make_unique<TmyCheckBox>();
  box->DoWhenChecked = {"x = 1", "word", "{note}"};
  Form().CheckButtonList.push_back(std::move(box));
  const std::vector<std::uint8_t> bytes = WriteSection(13, false);
  // Skips the count, the record size, the report's record with its text length and text, and then
  // the check box's own 165-byte record, to land on its caption.
  const std::size_t at =
      2 + 4 + 165 + 4 + kEmptyReportRtf.size() + 165;
  ByteReader in(std::span<const std::uint8_t>(bytes).subspan(at));
  const std::int32_t len = in.GetI32();
  std::string caption;
  // The stored length includes a closing zero byte, so the loop stops one short and the zero is
  // read separately below.
  for (std::int32_t i = 0; i + 1 < len; ++i) caption += static_cast<char>(in.GetU8());
  ASSERT_EQ(caption.substr(0, 2), "@@");
  const auto& longs = DocumentState().LongStringList;
  const std::size_t n = std::stoul(caption.substr(2));
  ASSERT_LE(n, longs.size());
  EXPECT_EQ(longs[n - 1], u"NO CAPTION");
  (void)in.GetU8();
  EXPECT_EQ(in.GetI32(), 0);  // no equations when unchecked
  const std::int32_t checked = in.GetI32();
  // The lines are joined with CR LF. A line that is neither an equation nor a comment in braces is
  // stored empty, so the word leaves nothing between its line ends: 5 + 2 + 2 + 6 = 15 bytes.
  EXPECT_EQ(checked, static_cast<std::int32_t>(std::string("x = 1\r\n\r\n{note}").size()));
}

// A check box record: its state returns from 7.809; VarNo[1] = 0 drops
// HideVarNo.
TEST_F(DiagramSectionsTest, CheckBoxStateAndHideVariableByVersion) {
  struct Case {
    Real v;
    std::int32_t var1;
    bool checked;
    std::int32_t hide;
  };
  // 7.8 and 7.81 lie on either side of 7.809. The third case changes only the variable rule:
  // HideVarNo 4 is dropped because VarNo[1] is 0.
  for (const Case& c : {Case{7.8L, 3, false, 4}, Case{7.81L, 3, true, 4},
                        Case{9.0L, 0, true, 0}}) {
    SCOPED_TRACE(static_cast<double>(c.v));
    ResetDocument();
    OffsetRecord r = StoredObject(kPCheckBox, 115);
    // Control records reuse the fields of drawn objects: AnimateSkip carries the checked state and
    // LineNo the font size.
    r.U8(dobject_at::AnimateSkip, 1).I16(dobject_at::HideVarNo, 4);
    r.I16(dobject_at::VarNo, c.var1).I16(dobject_at::LineNo, 9);
    PlotBytes out;
    out.I16(1).Record(r);
    AppendCaption(out, "On");
    // The equations for the unchecked state come first, then those for the checked state; swapping
    // the two would attach them to the wrong state.
    AppendEquations(out, "");
    AppendEquations(out, "x = 1\r\ny = 2");
    ReadSection(13, c.v, out.Take());
    ASSERT_FALSE(HasError());
    ASSERT_EQ(Form().CheckButtonList.size(), 1u);
    const TmyCheckBox& box = *Form().CheckButtonList[0];
    EXPECT_EQ(box.Checked, c.checked);
    EXPECT_EQ(box.HideVarNo, c.hide);
    EXPECT_EQ(box.FontSize, 9);
    EXPECT_EQ(box.Caption, "On");
    EXPECT_EQ(box.DoWhenChecked, (std::vector<std::string>{"x = 1", "y = 2"}));
    // A check box travels among the objects but goes to its own list.
    EXPECT_TRUE(Form().ObjectList.Objects.empty());
  }
}

// The group's record holds the number of items in Angle, 3 here, and the index in oldColorNo.
TEST_F(DiagramSectionsTest, RadioGroupKeepsItsItemsAndIndex) {
  auto g = std::make_unique<TmyRadioGroup>();
  g->Caption = "Fluid";
  g->ItemIndex = -1;
  g->Columns = 2;
  for (const char* name : {"Water", "Air", "R134a"}) {
    std::string equation = "F$ = '";
    equation.append(name).append("'");
    g->Items.push_back(RadioItem{name, {equation}});
  }
  Form().RadioGroupList.push_back(std::move(g));
  const std::vector<std::uint8_t> bytes = WriteSection(13, false);
  const std::size_t at = 2 + 4 + 165 + 4 + kEmptyReportRtf.size();
  EXPECT_EQ(bytes[at + object_at::ObjectType], kPRadioGroup);
  EXPECT_EQ(bytes[at + object_at::Angle], 3);
  ResetDocument();
  // An index of -1 as the record stores it.
  std::vector<std::uint8_t> stored = bytes;
  // Both bytes set to 0xFF make the 16-bit index -1. Reading it selects item 0, while
  // LastButtonChecked keeps the -1.
  stored[at + dobject_at::oldColorNo] = 0xFF;
  stored[at + dobject_at::oldColorNo + 1] = 0xFF;
  ReadSection(13, 9.944L, stored);
  FinishRead();
  ASSERT_FALSE(HasError());
  ASSERT_EQ(Form().RadioGroupList.size(), 1u);
  const TmyRadioGroup& r = *Form().RadioGroupList[0];
  ASSERT_EQ(r.Items.size(), 3u);
  EXPECT_EQ(r.Items[2].DowhenChecked,
            (std::vector<std::string>{"F$ = 'R134a'"}));
  EXPECT_EQ(r.ItemIndex, 0);
  EXPECT_EQ(r.LastButtonChecked, -1);
  EXPECT_EQ(r.Columns, 2);
}

// The hide flag of a check box and of a radio group comes back as it
// was written.
TEST_F(DiagramSectionsTest, ControlHideFlagSurvivesWriteAndRead) {
  struct Case {
    bool radio;
    bool hidden;
  };
  for (const Case& c : {Case{false, true}, Case{false, false},
                        Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.radio ? "radio group" : "check box") +
                 (c.hidden ? " hidden" : " shown"));
    // Each round starts empty; otherwise the control of the round before would be written along
    // with this one.
    ResetDocument();
    if (c.radio) {
      auto g = std::make_unique<TmyRadioGroup>();
      g->Hidden = c.hidden;
      g->Items = {RadioItem{"one", {"x = 1"}}};
      Form().RadioGroupList.push_back(std::move(g));
    } else {
      auto box = std::make_unique<TmyCheckBox>();
      box->Caption = "On";
      box->Hidden = c.hidden;
      Form().CheckButtonList.push_back(std::move(box));
    }
    const std::vector<std::uint8_t> bytes = WriteSection(13, false);
    ResetDocument();
    ReadSection(13, 9.944L, bytes);
    FinishRead();
    ASSERT_FALSE(HasError());
    if (c.radio) {
      ASSERT_EQ(Form().RadioGroupList.size(), 1u);
      EXPECT_EQ(Form().RadioGroupList[0]->Hidden, c.hidden);
    } else {
      ASSERT_EQ(Form().CheckButtonList.size(), 1u);
      EXPECT_EQ(Form().CheckButtonList[0]->Hidden, c.hidden);
    }
  }
}

// ---------------------------------------------------------------- groups

class DiagramGroupsTest : public DiagramSectionsTest {
 protected:
  // Objects [box, group], items [a, b], one button; the group holds the
  // box, the marker, item b, the marker and the button.
  DiagramObjectRec& BuildGroup() {
    DiagramFormRec& f = Form();
    auto box = std::make_unique<DiagramObjectRec>();
    box->ObjectType = PlotObjecttype::PBox;
    // The pointer is taken before the move. It stays good while the lists grow, because they own
    // each object through a unique_ptr and the object itself does not move.
    DiagramObjectRec* box_ptr = box.get();
    f.ObjectList.Objects.push_back(std::move(box));
    for (const char* text : {"a", "b"}) {
      f.TextList.push_back(std::make_unique<DiagramTextRec>());
      f.TextList.back()->theText = text;
    }
    f.ButtonList.push_back(std::make_unique<TPlotButton>());
    f.ButtonList[0]->Caption = "Go";
    f.ButtonList[0]->Bounds = ControlBounds{5, 5, 40, 20, true};
    auto group = std::make_unique<DiagramObjectRec>();
    group->ObjectType = PlotObjecttype::PGroup;
    // Hide and Locked are set on the group alone. After a read they must have reached the members,
    // which GroupStoresPositionsAndRelinks checks.
    group->Hide = true;
    group->Locked = true;
    GroupEntry member;
    member.kind = GroupEntry::Kind::Member;
    std::vector<GroupEntry> list;
    member.Object = box_ptr;
    list.push_back(member);
    list.push_back(GroupEntry::Marker());
    // Cleared between uses so that an entry points to one sort of member at a time.
    member = GroupEntry{};
    member.kind = GroupEntry::Kind::Member;
    member.Item = f.TextList[1].get();
    list.push_back(member);
    list.push_back(GroupEntry::Marker());
    member = GroupEntry{};
    member.kind = GroupEntry::Kind::Member;
    member.Button = f.ButtonList[0].get();
    list.push_back(member);
    group->GroupList = list;
    f.ObjectList.Objects.push_back(std::move(group));
    return *f.ObjectList.Objects.back();
  }

  // Returns the member list behind the group's record: a count, then that many Integers. The
  // offset holds only for a section that starts with one box and the group, 2 + 4 + 165 + 165
  // bytes, as BuildGroup lays it out.
  std::vector<std::int32_t> StoredMembers(const std::vector<std::uint8_t>& b) {
    const std::size_t at = 2 + 4 + 165 + 165;
    ByteReader in(std::span<const std::uint8_t>(b).subspan(at));
    std::vector<std::int32_t> m(static_cast<std::size_t>(in.GetI32()));
    for (std::int32_t& v : m) v = in.GetI32();
    return m;
  }
};

// The stored 0, 88, 1, 88, 0 reads as object 0, next list, item 1, next list, button 0.
TEST_F(DiagramGroupsTest, GroupStoresPositionsAndRelinks) {
  BuildGroup();
  const std::vector<std::uint8_t> items = WriteSection(11, false);
  const std::vector<std::uint8_t> objects = WriteSection(13, false);
  EXPECT_EQ(StoredMembers(objects),
            (std::vector<std::int32_t>{0, 88, 1, 88, 0}));
  ResetDocument();
  // The items and buttons must be in place before groups are linked, since the stored positions
  // count in those lists.
  ReadSection(11, 9.944L, items);
  ReadSection(13, 9.944L, objects);
  FinishRead();
  ASSERT_FALSE(HasError());
  DiagramFormRec& f = Form();
  ASSERT_EQ(f.ObjectList.Objects.size(), 2u);
  DiagramObjectRec* group = f.ObjectList.Objects[1].get();
  ASSERT_TRUE(group->GroupList);
  const std::vector<GroupEntry>& list = *group->GroupList;
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].Object, f.ObjectList.Objects[0].get());
  EXPECT_EQ(list[1].kind, GroupEntry::Kind::Marker);
  EXPECT_EQ(list[2].Item, f.TextList[1].get());
  EXPECT_EQ(list[4].Button, f.ButtonList[0].get());
  EXPECT_EQ(f.ObjectList.Objects[0]->InGroup, group);
  EXPECT_TRUE(f.ObjectList.Objects[0]->Hide);
  // The item was neither hidden nor locked when written, so both flags come from the group.
  EXPECT_TRUE(f.TextList[1]->Hidden && f.TextList[1]->Locked);
  EXPECT_EQ(f.TextList[1]->inGroup, group);
  EXPECT_EQ(f.TextList[0]->inGroup, nullptr);
  EXPECT_TRUE(f.ButtonList[0]->Hidden && f.ButtonList[0]->Locked);
}

// A position with no member stops relinking for every later group.
TEST_F(DiagramGroupsTest, MissingPositionStopsRelinking) {
  BuildGroup();
  auto second = std::make_unique<DiagramObjectRec>();
  second->ObjectType = PlotObjecttype::PGroup;
  second->GroupList = std::vector<GroupEntry>{GroupEntry::StoredAt(0)};
  // Position 7 lies beyond the three objects, so the first group cannot be linked. The second
  // group names position 0, which exists, and must stay unlinked all the same.
  Form().ObjectList.Objects[1]->GroupList->front() = GroupEntry::StoredAt(7);
  Form().ObjectList.Objects.push_back(std::move(second));
  RelinkGroups();
  const auto& objects = Form().ObjectList.Objects;
  EXPECT_EQ(objects[1]->GroupList->front().kind, GroupEntry::Kind::Stored);
  EXPECT_EQ(objects[2]->GroupList->front().kind, GroupEntry::Kind::Stored);
  EXPECT_EQ(objects[0]->InGroup, nullptr);
}

// The count is that of the entries written: those of a sixth section are
// left out of both.
TEST_F(DiagramGroupsTest, SixthSectionIsLeftOutOfTheCount) {
  DiagramObjectRec& group = BuildGroup();
  for (int i = 0; i < 4; ++i) group.GroupList->push_back(GroupEntry::Marker());
  group.GroupList->push_back(GroupEntry::StoredAt(0));
  const std::vector<std::uint8_t> objects = WriteSection(13, false);
  EXPECT_EQ(StoredMembers(objects),
            (std::vector<std::int32_t>{0, 88, 1, 88, 0, 88, 88, 88}));
}

// Known limit of the format: a member at position 88 of its list is read
// back as the marker.
TEST_F(DiagramGroupsTest, MemberAtPosition88ReadsAsMarker) {
  // 89 boxes fill positions 0 to 88, so the last one has the number that the marker also uses.
  for (int i = 0; i < 89; ++i) {
    Form().ObjectList.Objects.push_back(std::make_unique<DiagramObjectRec>());
    Form().ObjectList.Objects.back()->ObjectType = PlotObjecttype::PBox;
  }
  auto group = std::make_unique<DiagramObjectRec>();
  group->ObjectType = PlotObjecttype::PGroup;
  GroupEntry member;
  member.kind = GroupEntry::Kind::Member;
  member.Object = Form().ObjectList.Objects[88].get();
  group->GroupList = std::vector<GroupEntry>{member};
  Form().ObjectList.Objects.push_back(std::move(group));
  // The member goes out as the plain number 88, and nothing else in the stored list sets it apart
  // from a marker.
  const std::vector<std::uint8_t> objects = WriteSection(13, false);
  ResetDocument();
  ReadSection(13, 9.944L, objects);
  FinishRead();
  const auto& list = *Form().ObjectList.Objects.back()->GroupList;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].kind, GroupEntry::Kind::Marker);
}

// ------------------------------------------------------- damaged sections

TEST_F(DiagramSectionsTest, CountsBeyondTheBytesLeftAreError801) {
  struct Case {
    const char* what;
    std::int32_t section;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  {
    PlotBytes out;
    out.I32(0).I16(3);
    AppendMainRecord(out);
    cases.push_back({"items past the end", 11, out.Take()});
  }
  {
    PlotBytes out;
    out.I32(16).I16(0).I16(100).I16(100).I16(0).I32(5000).Zeros(10);
    cases.push_back({"picture bytes", 11, out.Take()});
  }
  {
    PlotBytes out;
    out.I16(1).Record(StoredObject(kPRTF, 115)).I32(900).Zeros(20);
    cases.push_back({"rich text", 13, out.Take()});
  }
  {
    PlotBytes out;
    out.I16(1).Record(StoredObject(kPRadioGroup, 115));
    AppendCaption(out, "g");
    out.I32(30000);
    cases.push_back({"radio items", 13, out.Take()});
  }
  {
    // A group needs version 9.3 or later to be read at all, which is why the cases are read as
    // 9.3: at 9.2 its record would be passed over and its count not looked at.
    OffsetRecord g = StoredObject(kPGroup, 115);
    g.U8(dobject_at::GroupList, 1);
    PlotBytes out;
    out.I16(1).Record(g).I32(1000).I32(0);
    cases.push_back({"group members", 13, out.Take()});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDocument();
    // Clears the error of the case before, which would otherwise satisfy this case even if nothing
    // were reported.
    ClearError();
    ReadSection(c.section, 9.3L, std::move(c.bytes));
    EXPECT_EQ(ErrorNumber(), kErrUnexpectedFileRead);
  }
}

// Pictures hold object lists read recursively: a damaged document nesting
// them a hundred thousand deep overflowed the stack.
TEST_F(DiagramSectionsTest, ObjectListsNestedTooDeepAre801) {
  constexpr std::uint8_t kPMeta = 3;
  OffsetRecord picture = StoredObject(kPMeta, 115);
  picture.U8(dobject_at::GroupList, 1);  // a nested list follows
  struct Case {
    const char* what;
    int depth;
    int error;
  };
  const Case cases[] = {
      {"deepest that is read", 64, 0},
      {"one level deeper", 65, kErrUnexpectedFileRead},
      {"deep enough to overflow the stack", 100000, kErrUnexpectedFileRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlotBytes out;
    out.I16(1).Record(picture);  // the top list's one picture
    // Builds the nesting from the outside in. A list stands between its picture's record and that
    // picture's byte count, so the records come first and the counts follow together at the end,
    // one for each level.
    for (int level = 1; level < c.depth; ++level) out.I16(1).Record(picture);
    out.I16(0);  // the innermost list is empty
    for (int level = 0; level < c.depth; ++level) out.I32(0);  // no bytes
    ResetDocument();
    ClearError();
    ReadSection(13, 9.3L, out.Take());
    EXPECT_EQ(ErrorNumber(), c.error);
  }
}

// ----------------------------------------------------- old pictures

TEST_F(DiagramSectionsTest, OldBackgroundPictureBecomesAPictureObject) {
  PlotBytes out;
  out.I32(16).I16(8).I16(2540).I16(1270).I16(0).I32(3).Bytes({1, 2, 3});
  out.I16(1);
  AppendMainRecord(out);
  ReadItems(6.0L, out);
  ASSERT_FALSE(HasError());
  // Set after the section is read, because the finishing step is what applies the offset to the
  // picture's rectangle.
  Form().Main.DiagramOffset = PlotPoint{10, 20};
  FinishRead();
  ASSERT_EQ(Form().ObjectList.Objects.size(), 1u);
  const DiagramObjectRec& o = *Form().ObjectList.Objects[0];
  EXPECT_EQ(o.ObjectType, PlotObjecttype::PMeta);
  // 2540 / 25.4 = 100 and 1270 / 25.4 = 50 pixels, shifted by the offset.
  EXPECT_EQ(o.theRect, (SmallRect{10, 20, 110, 70}));
  EXPECT_EQ(o.aMeta, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(o.AspectRatio, 1.0L);
  EXPECT_FALSE(Form().Main.OldPicture);
}

// Every record is read with the size the writer stored; the excess of a
// longer record is skipped.
TEST_F(DiagramSectionsTest, RecordsAreReadWithTheStoredSize) {
  // Six bytes longer than the 397 bytes this program writes.
  constexpr std::size_t kLonger = 397 + 6;
  PlotBytes out;
  out.I32(0).I16(3).I32(static_cast<std::int32_t>(kLonger));
  OffsetRecord main = StoredItem(kToolbar, 0, "Calculate", kLonger);
  out.Record(main);
  AppendItemText(out, "Calculate");
  for (const char* text : {"first", "second"}) {
    OffsetRecord r = StoredItem(kJustText, 0, text, kLonger);
    // Marks the first and last byte of the excess. A reader that went on after 397 bytes would
    // take 0xAA as the length of the text, and the second item would come out wrong.
    r.U8(397, 0xAA).U8(kLonger - 1, 0xBB);
    out.Record(r);
    AppendItemText(out, text);
  }
  ReadItems(9.944L, out);
  ASSERT_FALSE(HasError());
  ASSERT_EQ(Form().TextList.size(), 2u);
  EXPECT_EQ(Form().TextList[1]->theText, "second");
}

// Before 5.5 a hot-area window's picture stood in a file of its own,
// found by its name part in the document's folder.
TEST_F(DiagramSectionsTest, OldPictureFileIsFoundBesideTheDocument) {
  TempDir dir;
  DocumentState().DocumentFileName = (dir.path() / "plant.kyv").string();
  {
    PlotBytes pic;
    // The file has the same layout as a picture at the head of section 11. Its 254 by 508 units
    // become 10 by 20 pixels at 25.4 units each.
    pic.I32(16).I16(8).I16(254).I16(508).I16(0).I32(2).Bytes({5, 6});
    const std::vector<std::uint8_t> bytes = pic.Take();
    std::ofstream file(dir.path() / "plant_1.wmf", std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  PlotBytes out;
  out.I32(0).I16(1 + 2);
  AppendMainRecord(out);
  OffsetRecord area = StoredItem(kJustText, -1, "Pump", 75);
  PutRect(area, item_at::CopyRect, 0, 0, 300, 200);
  out.Record(area);
  AppendItemText(out, "Pump");
  const std::string stored = "C:\\ELSEWHERE\\PLANT_1.WMF";
  // Window number -2 marks a record that names a picture file, and the left and top of its
  // CopyRect become the window's offset.
  OffsetRecord picture = StoredItem(kJustText, -2, stored, 75);
  PutRect(picture, item_at::CopyRect, 7, 9, 254, 508);
  out.Record(picture);
  AppendItemText(out, stored);
  ReadItems(5.2L, out);
  ASSERT_FALSE(HasError());
  ASSERT_EQ(Form().HotAreaList.size(), 1u);
  const DiagramWindowRec& w = *Form().HotAreaList[0]->theForm;
  EXPECT_EQ(w.DiagramOffset, (PlotPoint{7, 9}));
  ASSERT_TRUE(w.OldPicture);
  EXPECT_EQ(w.OldPicture->Bits, (std::vector<std::uint8_t>{5, 6}));
  FinishRead();
  ASSERT_EQ(Form().ObjectList.Objects.size(), 1u);
  EXPECT_EQ(Form().ObjectList.Objects[0]->WindowNo, 1);
  EXPECT_EQ(Form().ObjectList.Objects[0]->theRect,
            (SmallRect{7, 9, 7 + 10, 9 + 20}));
}

// ------------------------------------------------- whole document

// A diagram with every kind of item, button and object, written into a
// whole document, read back and written again gives the same bytes.
class DiagramDocumentTest : public DiagramSectionsTest {
 protected:
  // A whole document needs the block, table and plots sections too. The working folder is set here
  // so that the file can be opened by its bare name.
  void SetUp() override {
    DiagramSectionsTest::SetUp();
    RegisterBlockSections(table_);
    RegisterTableSections(table_);
    RegisterPlotsSection(table_);
    SettingsState().WorkingFolder = dir_.path();
  }

  // Gives each item the same place, size and colours. Width and height are left as unsized, and
  // tests change just the fields they are about.
  static std::unique_ptr<DiagramTextRec> Item(DiagTextType type,
                                              std::string text) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = type;
    t->theText = std::move(text);
    t->theRect = SmallRect{10, 20, kUnsizedItem, kUnsizedItem};
    t->SizeNo = 12;
    t->TextColor = 0x00FF00;
    t->FillColor = 0x00FFFFFF;
    return t;
  }

  static std::unique_ptr<TPlotButton> Button(TButtonType type,
                                             std::string caption) {
    auto b = std::make_unique<TPlotButton>();
    b->ButtonType = type;
    b->Caption = std::move(caption);
    b->Bounds = ControlBounds{30, 40, 80, 24, true};
    b->HoldLeft = 30;
    b->HoldTop = 40;
    return b;
  }

  static std::unique_ptr<DiagramObjectRec> Object(PlotObjecttype type) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = type;
    o->LineNo = 2;
    o->theRect = SmallRect{5, 6, 70, 80};
    o->LineColor = 0x0000FF;
    o->AspectRatio = 1.5L;
    return o;
  }

  // The order of the steps matters: BuildObjects makes a group that points to TextList[0], so the
  // text items must exist before it runs.
  void BuildDiagram() {
    DiagramFormRec& f = Form();
    f.Main.ToolBar.Visible = true;
    f.Main.DiagramGridSpacing = {0, 10, 12};
    f.AnimationBar = ControlBounds{300, 5, 0, 0, true};
    f.Animation = DiagramAnimation{250, true, 1, 2};
    f.TextList.push_back(Item(DiagTextType::justtext, "Pump station"));
    f.TextList.push_back(Item(DiagTextType::outputvar, "12.5"));
    auto drop = Item(DiagTextType::inputvar, "1");
    drop->DropDown.emplace();
    drop->DropDown->Items = {"Water", "Glycol//1.5,2"};
    drop->DropDown->ItemIndex = 1;
    f.TextList.push_back(std::move(drop));
    auto slider = Item(DiagTextType::inputvar, "");
    // The index marks the item as a slider, as the -99 does in a stored record.
    slider->DropDownIndex = kSliderIndex;
    slider->Slider.emplace().Width = 150;
    f.TextList.push_back(std::move(slider));
    auto area = std::make_unique<HotAreaRec>();
    area->Name = "Pump";
    area->theRect = TRect{50, 60, 150, 160};
    area->Enabled = true;
    area->VarNo = {0, 1, 2, 3, 4};
    area->theForm = std::make_unique<DiagramWindowRec>();
    DiagramWindowRec& w = *area->theForm;
    // The hot area's window is number 1, and the text item added below uses that number to stand
    // inside it.
    w.DiagramWindowNo = 1;
    w.Bounds = ControlBounds{100, 100, 400, 300, false};
    w.GotoDBtn = ControlBounds{300, 250, 60, 22, true};
    w.UpaLevelBtn = ControlBounds{230, 250, 60, 22, true};
    w.GotoDCaption = "Diagram";
    w.UpaLevelCaption = "Up";
    w.DiagramGridSpacing = {0, 8, 8};
    f.HotAreaList.push_back(std::move(area));
    auto in_area = Item(DiagTextType::justtext, "In the pump");
    in_area->WindowNo = 1;
    f.TextList.push_back(std::move(in_area));
    BuildButtons();
    BuildObjects();
    BuildControls();
    LoadReportRtf({'{', '\\', 'r', 't', 'f', '1', ' ', 'R', '}'});
  }

  // One button of each of eight types, with glyphs, file names and link numbers spread over them
  // so that different optional fields are filled in different records.
  void BuildButtons() {
    DiagramFormRec& f = Form();
    auto plot = Button(TButtonType::PlotBButton, "Plot");
    plot->Tag = 2;
    plot->HasGlyph = true;
    f.ButtonList.push_back(std::move(plot));
    auto link = Button(TButtonType::LinkBButton, "Open");
    link->LinkButtonFileName = "other.kyv";
    link->LinkBitmapNo = 4;
    link->HasGlyph = true;
    f.ButtonList.push_back(std::move(link));
    auto print = Button(TButtonType::PrintBButton, "Print");
    print->LinkButtonNo = 1;
    print->Tag = 1;
    print->HasGlyph = true;
    f.ButtonList.push_back(std::move(print));
    auto movie = Button(TButtonType::MovieBButton, "");
    movie->LinkButtonFileName = "pump.avi";
    movie->AutoRepeat = true;
    movie->NativeW = 320;
    movie->NativeH = 240;
    f.ButtonList.push_back(std::move(movie));
    auto calc = Button(TButtonType::CalcBButton, "");
    calc->GlyphFileName = "calc.bmp";
    calc->HasGlyph = true;
    calc->WindowNo = 1;
    calc->CalcButtonTableID = 3;
    f.ButtonList.push_back(std::move(calc));
    auto help = Button(TButtonType::HelpBButton, "Help");
    help->LinkButtonFileName = "help.txt";
    f.ButtonList.push_back(std::move(help));
    auto save = Button(TButtonType::SaveBButton, "Save");
    save->LinkButtonNo = 2;
    f.ButtonList.push_back(std::move(save));
    auto load = Button(TButtonType::LoadBButton, "Load");
    load->HasGlyph = true;
    f.ButtonList.push_back(std::move(load));
  }

  // Nine objects in a fixed order. The group at the end takes members 1 and 2, and the reading
  // test looks at the figure by its position, 6, so new objects belong after the figure and before
  // the group.
  void BuildObjects() {
    DiagramFormRec& f = Form();
    auto& objects = f.ObjectList.Objects;
    objects.push_back(Object(PlotObjecttype::PLine));
    objects.push_back(Object(PlotObjecttype::PBox));
    objects.push_back(Object(PlotObjecttype::PCircle));
    auto picture = Object(PlotObjecttype::PMeta);
    picture->aMeta = {1, 0, 0, 0, 9, 9};
    objects.push_back(std::move(picture));
    auto rich = Object(PlotObjecttype::PRTF);
    rich->RichText = {'{', '\\', 'r', 't', 'f', '1', '}'};
    objects.push_back(std::move(rich));
    auto poly = Object(PlotObjecttype::PPolyLine);
    poly->NPts = 2;
    // The array has its full length although two points are used, since it is stored whole and
    // NPts tells how much of it counts.
    poly->Pts.assign(kPolyLinePoints, PlotPoint{});
    poly->Pts[0] = PlotPoint{1, 2};
    poly->Pts[1] = PlotPoint{30, 40};
    objects.push_back(std::move(poly));
    auto figure = Object(PlotObjecttype::PMeta);
    figure->aMeta = {7, 7};
    figure->Figure = std::make_unique<DiagramObjectList>();
    figure->Figure->Objects.push_back(Object(PlotObjecttype::PBox));
    figure->Figure->Separator = Object(PlotObjecttype::TextSeparator);
    figure->Figure->Items.push_back(Item(DiagTextType::justtext, "label"));
    objects.push_back(std::move(figure));
    objects.push_back(Object(PlotObjecttype::PPolyBox));
    auto group = Object(PlotObjecttype::PGroup);
    group->theRect = SmallRect{};
    std::vector<GroupEntry> members;
    for (std::size_t i : {1u, 2u}) {
      GroupEntry e;
      e.kind = GroupEntry::Kind::Member;
      // The entry points to the object itself, not into the vector, so adding the group to the
      // same vector below does not upset it.
      e.Object = objects[i].get();
      members.push_back(e);
    }
    members.push_back(GroupEntry::Marker());
    GroupEntry item;
    item.kind = GroupEntry::Kind::Member;
    item.Item = f.TextList[0].get();
    members.push_back(item);
    group->GroupList = members;
    objects.push_back(std::move(group));
    // Text items behind a separator of the top-level list; a drop-down's
    // entries count as entries of the list.
    f.ObjectList.Separator = Object(PlotObjecttype::TextSeparator);
    auto pasted = Item(DiagTextType::inputvar, "1");
    pasted->DropDown.emplace().Items = {"one", "two", "three"};
    pasted->DropDown->ItemIndex = 2;
    f.ObjectList.Items.push_back(std::move(pasted));
  }

  // Adds one control of each sort with equations on both sides. The line in braces checks that a
  // comment is kept along with the equation.
  void BuildControls() {
    DiagramFormRec& f = Form();
    auto box = std::make_unique<TmyCheckBox>();
    box->Caption = "Pump on";
    box->Bounds = ControlBounds{20, 30, 90, 18, true};
    box->HoldLeft = 20;
    box->HoldTop = 30;
    box->FontSize = 10;
    box->Checked = true;
    box->DoWhenChecked = {"Pump = 1", "{running}"};
    box->DowhenNotChecked = {"Pump = 0"};
    f.CheckButtonList.push_back(std::move(box));
    auto g = std::make_unique<TmyRadioGroup>();
    g->Caption = "Fluid";
    g->Bounds = ControlBounds{120, 30, 100, 80, true};
    g->HoldLeft = 120;
    g->HoldTop = 30;
    g->Columns = 1;
    g->ItemIndex = 1;
    g->Items = {RadioItem{"Water", {"F$ = 'Water'"}},
                RadioItem{"Air", {"F$ = 'Air'"}}};
    f.RadioGroupList.push_back(std::move(g));
  }

  // Uses EXPECT because the ASSERT macros return from a void function and this one returns the
  // bytes.
  std::vector<std::uint8_t> Save() {
    bool ok = false;
    std::vector<std::uint8_t> bytes = BuildDocumentBytes(table_, false, ok);
    EXPECT_TRUE(ok);
    return bytes;
  }

  // Lives as long as the test, since the document is written into this folder and read from it
  // again.
  TempDir dir_;
};

// The two sections are captured before the document is saved and compared after it has been read.
// The counts in between show that reading replaced the old contents and did not add to them.
TEST_F(DiagramDocumentTest, SaveReadSaveIsByteIdentical) {
  BuildDiagram();
  const std::vector<std::uint8_t> items = WriteSection(11, false);
  const std::vector<std::uint8_t> objects = WriteSection(13, false);
  const std::vector<std::uint8_t> document = Save();
  {
    std::ofstream out(dir_.path() / "diagram.kyv", std::ios::binary);
    out.write(reinterpret_cast<const char*>(document.data()),
              static_cast<std::streamsize>(document.size()));
  }
  DocumentOpenRequest request;
  request.FileName = "diagram.kyv";
  ASSERT_TRUE(ReadDocumentFile(table_, request));
  ASSERT_FALSE(HasError());
  DiagramFormRec& f = Form();
  EXPECT_EQ(f.TextList.size(), 5u);
  EXPECT_EQ(f.ButtonList.size(), 8u);
  EXPECT_EQ(f.ObjectList.Objects.size(), 9u);
  ASSERT_EQ(f.CheckButtonList.size(), 1u);
  EXPECT_EQ(f.CheckButtonList[0]->Caption, "Pump on");
  EXPECT_EQ(f.RadioGroupList[0]->Items[1].Text, "Air");
  EXPECT_EQ(f.HotAreaList[0]->theForm->GotoDCaption, "Diagram");
  // Entry 3 follows two objects and a marker. It must point to the item read from the file, so
  // comparing addresses shows that the group was linked anew.
  EXPECT_EQ(f.ObjectList.Objects.back()->GroupList->at(3).Item,
            f.TextList[0].get());
  EXPECT_EQ(ReportState().Rtf.size(), 9u);
  ASSERT_EQ(f.ObjectList.Items.size(), 1u);
  EXPECT_EQ(f.ObjectList.Items[0]->DropDown->Items.size(), 3u);
  EXPECT_EQ(f.ObjectList.Objects[6]->Figure->Items[0]->theText, "label");
  EXPECT_EQ(WriteSection(11, false), items);
  EXPECT_EQ(WriteSection(13, false), objects);
}

// A group made from the selection is stored by the positions of its
// members and read back onto the same ones.
TEST_F(DiagramGroupsTest, GroupMadeFromTheSelectionReadsBackOntoItsMembers) {
  DiagramFormRec& f = Form();
  // The unselected one comes first, so each selected member sits at position 1. A group that
  // stored 0 by mistake would come back holding the wrong object or item.
  for (bool selected : {false, true}) {
    f.ObjectList.Objects.push_back(std::make_unique<DiagramObjectRec>());
    f.ObjectList.Objects.back()->ObjectType = PlotObjecttype::PBox;
    f.ObjectList.Objects.back()->Selected = selected;
    f.TextList.push_back(std::make_unique<DiagramTextRec>());
    f.TextList.back()->theText = selected ? "in" : "out";
    f.TextList.back()->Selected = selected;
  }
  f.ButtonList.push_back(std::make_unique<TPlotButton>());
  f.ButtonList[0]->Caption = "Go";
  f.ButtonList[0]->Selected = true;
  f.RadioGroupList.push_back(std::make_unique<TmyRadioGroup>());
  f.RadioGroupList[0]->Items = {{"one", {}}};
  f.RadioGroupList[0]->Selected = true;
  DiagramSelection sel;
  // Grouping adds the group behind the two boxes, which is why it is looked up at position 2 after
  // reading.
  ASSERT_NE(GroupSelected(sel), nullptr);
  const std::vector<std::uint8_t> items = WriteSection(11, false);
  const std::vector<std::uint8_t> objects = WriteSection(13, false);
  ResetDocument();
  ReadSection(11, 9.944L, items);
  ReadSection(13, 9.944L, objects);
  FinishRead();
  ASSERT_FALSE(HasError());
  DiagramFormRec& r = Form();  // the document read anew
  ASSERT_EQ(r.ObjectList.Objects.size(), 3u);
  DiagramObjectRec* group = r.ObjectList.Objects[2].get();
  ASSERT_EQ(group->ObjectType, PlotObjecttype::PGroup);
  ASSERT_TRUE(group->GroupList);
  const std::vector<GroupEntry>& list = *group->GroupList;
  // box 1, marker, item 1, marker, button 0, marker, marker, radio 0, marker
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list[0].Object, r.ObjectList.Objects[1].get());
  EXPECT_EQ(list[2].Item, r.TextList[1].get());
  EXPECT_EQ(list[4].Button, r.ButtonList[0].get());
  EXPECT_EQ(list[5].kind, GroupEntry::Kind::Marker);
  EXPECT_EQ(list[6].kind, GroupEntry::Kind::Marker);
  ASSERT_EQ(r.RadioGroupList.size(), 1u);
  // The radio group belongs to the fifth section. The two markers before it close the buttons and
  // an empty fourth section, and dropping either would make position 0 count in another list.
  EXPECT_EQ(list[7].RadioGroup, r.RadioGroupList[0].get());
  EXPECT_EQ(r.ObjectList.Objects[0]->InGroup, nullptr);
  EXPECT_EQ(r.TextList[0]->inGroup, nullptr);
  EXPECT_EQ(r.TextList[1]->theText, "in");
  EXPECT_EQ(r.RadioGroupList[0]->inGroup, group);
}

}  // namespace
}  // namespace kyv
