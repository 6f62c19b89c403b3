// DistributableWebTest.cpp - the web check and the description of the
// Diagram window a web page is made from.
#include "app/DistributableWeb.h"

#include "ProgramFixture.h"
#include "core/model/ErrorState.h"
#include "core/model/VariableRec.h"
#include "diagram/DiagramPicture.h"
#include "platform/FileRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Holds the inputs of the web functions: the program record, the Diagram window's form and a table
// of variables. A test puts controls on the form, then calls WebCheck, DescribeForWeb or
// WriteWebDescription with Input() and Lookup(). The members are public because the case tables
// change them through lambdas that take the fixture as an argument.
class DistributableWebTest : public ProgramTest {
 public:
  void SetUp() override {
    ProgramTest::SetUp();
    Reset();
  }
  // Kept apart from SetUp so that table tests can start each case afresh within one test. The
  // starting state passes the web check: one document and two variables, with nothing on the
  // diagram yet.
  void Reset() {
    rec_ = StandAloneRec();
    form_ = DiagramFormRec();
    vars_.clear();
    rec_.SetSlot(EntryFileNameOffset(1), "pump.KYV");
    AddVar(1, "T", "C", {DecStyle::FixedDecimal, 2}, -1.0L, 50.0L);
    AddVar(2, "P", "kPa", {DecStyle::FloatDecimal, 3}, 0.0L, 1.0L);
  }
  // Returns a reference into the map, which stays valid while other variables are added, since
  // std::map does not move its elements. Reset ends its life.
  VariableRec& AddVar(int n, const std::string& name, const std::string& units,
                      DecForm form, Real lower, Real upper) {
    VariableRec& v = vars_[n];
    v.Name = name;
    v.Units = units;
    v.DisplayF = form;
    v.Lower = lower;
    v.Upper = upper;
    return v;
  }
  // Gives null for a number that is not in the table. The lookup reads vars_ through this, so it
  // sees later changes and must not outlive the fixture.
  WebVariableLookup Lookup() {
    return [this](std::int32_t n) -> const VariableRec* {
      auto it = vars_.find(n);
      return it == vars_.end() ? nullptr : &it->second;
    };
  }
  // The form owns the new text through a unique_ptr, so the returned reference stays good when the
  // list grows. The rectangle is left, top, right, bottom.
  DiagramTextRec& AddText(DiagTextType type, int var_no, SmallRect r) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = type;
    t->VarNo = var_no;
    t->theRect = r;
    form_.TextList.push_back(std::move(t));
    return *form_.TextList.back();
  }
  // Unlike the rectangle of a text, the bounds of a button are left, top, width and height.
  TPlotButton& AddButton(TButtonType type, ControlBounds b, std::string caption) {
    auto p = std::make_unique<TPlotButton>();
    p->ButtonType = type;
    p->Bounds = b;
    p->Caption = std::move(caption);
    form_.ButtonList.push_back(std::move(p));
    return *form_.ButtonList.back();
  }
  // A file that cannot be read gives "(unread)", so a missing file is not mistaken for an empty
  // one.
  static std::string Read(const fs::path& file) {
    std::string bytes;
    return ReadWholeFile(file, bytes) == 0 ? bytes : std::string("(unread)");
  }
  // Splits at line feeds. A closing line feed adds no empty last line, so "a\nb\n" gives two
  // lines, while an empty line in the middle is kept. Without a final line feed, substr stops at
  // the end of the text.
  std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t nl = text.find('\n', at);
      lines.push_back(text.substr(at, nl - at));
      at = nl == std::string::npos ? text.size() : nl + 1;
    }
    return lines;
  }
  // The program lies in the temporary folder, so files written beside it go there too. No rich
  // text or name resolver is set; tests that need one add it.
  WebDescriptionInput Input() {
    WebDescriptionInput in;
    in.ProgramFile = dir_.path() / "pump";
    // Longer than the description allows: the whole version line is cut to 23 characters, of which
    // "Version=" takes 8, so 15 of these remain.
    in.VersionText = "9.944 with a long version text";
    in.Splash = {"Pump sizing", "by the plant office", "2026"};
    in.ClientWidth = 640;
    in.ClientHeight = 480;
    in.ControlFontName = "Sans";
    return in;
  }
  StandAloneRec rec_;
  DiagramFormRec form_;
  std::map<int, VariableRec> vars_;
  TempDir dir_;
};

TEST_F(DistributableWebTest, CheckRefusesWhatAPageCannotOffer) {
  struct Case {
    const char* what;
    // Changes the fixture right after Reset, so each case describes only what differs from the
    // passing state.
    std::function<void(DistributableWebTest&)> make;
    const char* program;
    // The exact text of the one box expected. It also decides the expected return value, since
    // WebCheck returns true when the build must stop.
    std::string message;  // empty: passes
  };
  const SmallRect r{10, 10, 100, 30};
  const Case cases[] = {
      {"plain", [](DistributableWebTest&) {}, "pump", ""},
      {"blank in the name", [](DistributableWebTest&) {}, "/tmp/my pump",
       "The name of the distributable .exe file cannot have any spaces.  "
       "Replace spaces with underscores (_)."},
      {"separator and one document",
       [](DistributableWebTest& t) { t.rec_.SetSlot(EntryFileNameOffset(2), "-"); },
       "pump", ""},
      {"two documents",
       [](DistributableWebTest& t) {
         // Entry 2 stays empty, so the check has to look past a gap to find the second document.
         t.rec_.SetSlot(EntryFileNameOffset(3), "fan.KYV");
       },
       "pump", "A web-based distributable must have only one KYV file."},
      {"child window",
       [](DistributableWebTest& t) {
         t.form_.HotAreaList.push_back(std::make_unique<HotAreaRec>());
       },
       "pump",
       "Child Diagram windows are not implemented in the web-based distributable. "},
      {"link button",
       [](DistributableWebTest& t) {
         // The calculate button is allowed, and of the two others only the link button is named: a
         // refusal shows one box, not one for each problem.
         t.AddButton(TButtonType::CalcBButton, {}, "Go");
         t.AddButton(TButtonType::LinkBButton, {}, "More");
         t.AddButton(TButtonType::PlotBButton, {}, "Plot");
       },
       "pump", "Link buttons are not implemented in the web-based distributable. "},
      {"plot button",
       [](DistributableWebTest& t) { t.AddButton(TButtonType::PlotBButton, {}, "P"); },
       "pump", "Plot buttons are not implemented in the web-based distributable. "},
      {"movie button",
       [](DistributableWebTest& t) { t.AddButton(TButtonType::MovieBButton, {}, "M"); },
       "pump", "Movie buttons are not implemented in the web-based distributable. "},
      {"slider",
       [r](DistributableWebTest& t) {
         // Giving Slider a value is what turns an ordinary input into a slider.
         t.AddText(DiagTextType::inputvar, 1, r).Slider = TSlider{};
       },
       "pump", "Slider controls are not implemented in the web-based distributable. "},
      {"hidden slider",
       [r](DistributableWebTest& t) {
         // The same slider passes once it is hidden.
         auto& x = t.AddText(DiagTextType::inputvar, 1, r);
         x.Slider = TSlider{};
         x.Hidden = true;
       },
       "pump", ""},
      {"input bound by a variable",
       [r](DistributableWebTest& t) {
         // Variable 2, P, supplies the upper limit of T. The message must name T, the displayed
         // variable, and not the one that supplies its limit.
         t.vars_[1].UpperVarNo = 2;
         t.AddText(DiagTextType::inputvar, 1, r);
       },
       "pump",
       "Guess values and limits cannot be set by other KYV variables in the "
       "web-based distributable.  Check variable T."},
      {"input guess by a variable passes",
       [r](DistributableWebTest& t) {
         // For an input only the limits matter, so a guess taken from another variable is
         // accepted; the output case at the end of the table is refused for the same setting.
         t.vars_[1].GuessVarNo = 2;
         t.AddText(DiagTextType::inputvar, 1, r);
       },
       "pump", ""},
      {"units from a variable",
       [r](DistributableWebTest& t) {
         // Units that end in "$" name a string variable. The next case shows that a lone "$"
         // counts as plain units.
         t.vars_[1].Units = "U$";
         t.AddText(DiagTextType::inputvar, 1, r);
       },
       "pump",
       "The units of variables displayed in the web-based distributable can "
       "not be provided by other KYV variables.  Check variable T."},
      {"units of one \"$\" pass",
       [r](DistributableWebTest& t) {
         t.vars_[1].Units = "$";
         t.AddText(DiagTextType::inputvar, 1, r);
       },
       "pump", ""},
      {"drop-down is not checked for bounds",
       [r](DistributableWebTest& t) {
         // This limit would be refused on a plain input, but a drop-down is exempt.
         t.vars_[1].LowerVarNo = 2;
         t.AddText(DiagTextType::inputvar, 1, r).DropDown = TDropDown{};
       },
       "pump", ""},
      {"output guess by a variable",
       [r](DistributableWebTest& t) {
         t.vars_[2].GuessVarNo = 1;
         t.AddText(DiagTextType::outputvar, 2, r);
       },
       "pump",
       "Guess values and limits cannot be set by other KYV variables in the "
       "web-based distributable.  Check variable P."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset and the cleared boxes, controls and messages of earlier cases would be
    // counted in this one.
    Reset();
    services().boxes.clear();
    c.make(*this);
    const bool stop = WebCheck(c.program, rec_, form_, Lookup());
    EXPECT_EQ(stop, !c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(services().boxes.empty());
    } else {
      // ASSERT stops the test here, because the next lines index the first box.
      ASSERT_EQ(services().boxes.size(), 1u);
      EXPECT_EQ(services().boxes[0].text, c.message);
      EXPECT_EQ(services().boxes[0].type, DialogType::Error);
    }
  }
}

TEST_F(DistributableWebTest, FormatCodes) {
  // The code is a style letter followed by the number of digits. NoShow and SigFigs have no
  // letter, so only the number is left.
  const struct {
    DecForm form;
    const char* code;
  } cases[] = {
      {{DecStyle::FloatDecimal, 4}, "E4"}, {{DecStyle::FixedDecimal, 2}, "F2"},
      {{DecStyle::Auto, 3}, "A3"},         {{DecStyle::StrVar, 0}, "S0"},
      {{DecStyle::EngDecimal, 5}, "G5"},   {{DecStyle::TimeForm, 1}, "T1"},
      {{DecStyle::NoShow, 3}, "3"},        {{DecStyle::SigFigs, 6}, "6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(WebFormatCode(c.form), c.code);
  }
}

TEST_F(DistributableWebTest, DescriptionLines) {
  // An input with both name and units shown. The page's field is what remains of the rectangle
  // after the name on the left and the units on the right are taken off.
  auto& in = AddText(DiagTextType::inputvar, 1, {10, 20, 210, 40});
  in.ShowVar = true;
  in.VarNameWidth = 30;
  in.WithUnits = true;
  in.UnitsWidth = 40;
  in.theText = "25";
  in.SizeNo = 2;
  in.FontNo = 1;
  in.TextColor = 255;
  in.FillColor = 16777215;
  // With neither name nor units shown, the rectangle is used whole: left 5, top 50, width 100,
  // height 16. The fields left at their defaults come out as zeros.
  auto& plain_in = AddText(DiagTextType::inputvar, 2, {5, 50, 105, 66});
  plain_in.theText = "101";
  // Takes its width from DropDownWidth, 77, and not from the rectangle, which is 190 wide. The
  // name still shifts the left edge from 10 to 30. The line gives the item count and the selected
  // index, 3 and 1, and the items follow on lines of their own.
  auto& dd = AddText(DiagTextType::inputvar, 2, {10, 70, 200, 90});
  dd.ShowVar = true;
  dd.VarNameWidth = 20;
  dd.DropDownWidth = 77;
  dd.DropDown = TDropDown{{"100", "200", "300"}, 1};
  // An output is not narrowed for its name: the line keeps left 300 and the full width of 120.
  auto& out = AddText(DiagTextType::outputvar, 2, {300, 20, 420, 44});
  out.ShowVar = true;
  out.VarNameWidth = 25;
  out.theText = "P";
  auto& label = AddText(DiagTextType::justtext, 0, {0, 0, 80, 12});
  label.theText = "Pump";
  // Neither this hidden label nor the CalcButton text below it may add a line to the description.
  AddText(DiagTextType::justtext, 0, {0, 0, 1, 1}).Hidden = true;
  AddText(DiagTextType::CalcButton, 0, {0, 0, 1, 1});

  auto check = std::make_unique<TmyCheckBox>();
  check->Caption = "Insulated";
  check->Bounds = {20, 300, 90, 17};
  check->FontSize = 9;
  check->FontStyle = 3;  // bold and italic
  check->FontColor = 0;
  check->Color = 65280;
  // The equations for the checked state come first, then "--", those for the unchecked state and a
  // closing "<>".
  check->DoWhenChecked = {"k=0.1"};
  check->DowhenNotChecked = {"k=10", "h=5"};
  form_.CheckButtonList.push_back(std::move(check));
  auto radio = std::make_unique<TmyRadioGroup>();
  radio->Bounds = {20, 330, 120, 60};
  radio->Columns = 2;
  radio->FontSize = 8;
  radio->FontStyle = 2;
  radio->FontColor = 128;
  radio->Color = 0;
  // All the captions are listed before any equations. The equations then follow in the same order,
  // with "--" between the items and "<>" after the last.
  radio->Items = {{"Water", {"F$='Water'"}}, {"Air", {"F$='Air'", "x=1"}}};
  form_.RadioGroupList.push_back(std::move(radio));
  // A save button does not count as a calculate button, so the description still ends with the
  // default "Solve", at 540, 430 in this 640 by 480 area.
  AddButton(TButtonType::SaveBButton, {500, 400, 60, 24}, "Save");

  const WebDescription d = DescribeForWeb(Input(), form_, Lookup());
  const std::vector<std::string> expected = {
      "1.02",
      "Version=9.944 with a lo",  // 23 characters
      "ID=pump",
      "Reserved 1",
      "Reserved 2",
      "HEADER\t3",
      "Pump sizing",
      "by the plant office",
      "2026",
      "SCREEN\t640\t480",
      // left 10 + 30, width 200 - 40 - 30, height 40 - 20
      "INPUT\tT\tC\t1\t1\t25\t-1.00\t50.00\tF2\t40\t20\t130\t20\t2\t1\t0\t255\t16777215",
      "INPUT\tP\tkPa\t0\t0\t101\t0.000E+00\t1.000E+00\tE3\t5\t50\t100\t16\t0\t0\t0\t0\t0",
      "DROPDOWN\tP\tkPa\t1\t0\t3\t1\t30\t70\t77\t20\t0\t0\t0\t0\t0",
      "100",
      "200",
      "300",
      "OUTPUT\tP\tkPa\t1\t0\tP\tE3\t300\t20\t120\t24\t0\t0\t0\t0\t0",
      "LABEL\tPump\t0\t0\t80\t12\t0\t0\t0\t0\t0",
      "CHECKBOX\tInsulated\t20\t300\t90\t17\t9\tSans\t3\t0\t65280",
      "k=0.1",
      "--",
      "k=10",
      "h=5",
      "<>",
      "RADIO\t20\t330\t120\t60\t2\t2\t8\tSans\t2\t128\t0",
      "Water",
      "Air",
      "F$='Water'",
      "--",
      "F$='Air'",
      "x=1",
      "<>",
      "SAVEBUTTON\tSave\t500\t400\t60\t24\t",
      "CALCBUTTON\tSolve\t540\t430\t100\t25\t",
  };
  const std::vector<std::string> lines = Lines(d.Text);
  // The loop below indexes both lists by the same number, so their sizes must agree first. A
  // failure prints the whole text.
  ASSERT_EQ(lines.size(), expected.size()) << d.Text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i], expected[i]);
  }
  // There is no rich text on this diagram, so no companion file is asked for.
  EXPECT_TRUE(d.Files.empty());
  // No IMG or PLOT line: no picture makers are lent.
  EXPECT_EQ(d.Text.find("IMG"), std::string::npos);
}

TEST_F(DistributableWebTest, OwnButtonsReplaceTheDefault) {
  // Having its own calculate button, the form must not get the default "Solve" as well. If it were
  // still added, it would push one of the three expected lines out of the tail.
  AddButton(TButtonType::CalcBButton, {10, 400, 80, 24}, "Compute");
  // The file name is stored as a reference, which ResolveText below turns into "pump.txt". The
  // help line carries that name as an extra last field.
  AddButton(TButtonType::HelpBButton, {100, 400, 80, 24}, "Help").LinkButtonFileName =
      "@@2";
  AddButton(TButtonType::LoadBButton, {190, 400, 80, 24}, "Load");
  WebDescriptionInput in = Input();
  in.ResolveText = [](const std::string& s) {
    return s == "@@2" ? std::string("pump.txt") : s;
  };
  const std::vector<std::string> lines = Lines(DescribeForWeb(in, form_, Lookup()).Text);
  // Buttons close the description, so its last three lines are the ones made here, in the order
  // they were added.
  const std::vector<std::string> tail(lines.end() - 3, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "CALCBUTTON\tCompute\t10\t400\t80\t24\t",
                      "HELPBUTTON\tHelp\t100\t400\t80\t24\tpump.txt\t",
                      "LOADBUTTON\tLoad\t190\t400\t80\t24\t"}));
}

TEST_F(DistributableWebTest, EachRichTextHasItsOwnFile) {
  for (int k = 0; k < 3; ++k) {
    auto o = std::make_unique<DiagramObjectRec>();
    // The line in the middle shows how files are numbered: by the object's place in the list,
    // counted from 0. The rich texts therefore become MEMO0 and MEMO2, with no MEMO1.
    o->ObjectType = k == 1 ? PlotObjecttype::PLine : PlotObjecttype::PRTF;
    // The left edge moves while the right one stays at 100, so the widths expected are 100 for the
    // first object and 80 for the third.
    o->theRect = {static_cast<std::int16_t>(10 * k), 5, 100, 45};
    const std::string text = "text " + std::to_string(k);
    o->RichText.assign(text.begin(), text.end());
    form_.ObjectList.Objects.push_back(std::move(o));
  }
  WebDescriptionInput in = Input();
  // Stands in for the reader of rich text, returning plain text and font details. The font size is
  // written one larger than given here: 11 becomes 12 in the MEMO line.
  in.RichText = [](const DiagramObjectRec& o) {
    RichTextInfo info;
    info.Text.assign(o.RichText.begin(), o.RichText.end());
    info.FontName = "Serif";
    info.FontSize = 11;
    info.Italic = true;
    info.Colour = 255;
    return info;
  };
  // Unlike DescribeForWeb, this call writes to disk: the description beside the program and the
  // text files in the IMGS folder.
  ASSERT_TRUE(WriteWebDescription(in, form_, Lookup()));
  EXPECT_TRUE(services().boxes.empty());
  const fs::path images = dir_.path() / "IMGS";
  EXPECT_EQ(Read(images / "MEMO0.txt"), "text 0");
  EXPECT_EQ(Read(images / "MEMO2.txt"), "text 2");
  const std::string text = Read(dir_.path() / "pump.DLY");
  const std::vector<std::string> lines = Lines(text);
  std::vector<std::string> memos;
  for (const auto& l : lines)
    if (l.starts_with("MEMO")) memos.push_back(l);
  EXPECT_EQ(memos, (std::vector<std::string>{
                       "MEMO\tMEMO0.txt\t0\t5\t100\t40\tSerif\t12\t0\t1\t255\t",
                       "MEMO\tMEMO2.txt\t20\t5\t80\t40\tSerif\t12\t0\t1\t255\t"}));
}

TEST_F(DistributableWebTest, DescriptionFileAndAFolderThatCannotBeMade) {
  // An .exe ending in either case is replaced by .DLY, and anything after it is dropped as well.
  EXPECT_EQ(WebDescriptionFile("/a/pump"), fs::path("/a/pump.DLY"));
  EXPECT_EQ(WebDescriptionFile("/a/pump.exe"), fs::path("/a/pump.DLY"));
  EXPECT_EQ(WebDescriptionFile("/a/pump.EXE.old"), fs::path("/a/pump.DLY"));
  // A plain file that already has the folder's name makes it impossible to create the folder. The
  // call must then fail with one box and leave no description behind.
  std::ofstream(dir_.path() / "IMGS") << "in the way";
  EXPECT_FALSE(WriteWebDescription(Input(), form_, Lookup()));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("An unexpected error was encountered "
                                          "while trying to save file"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir_.path() / "pump.DLY"));
}

// The drawing's and the plots' pictures come from the Diagram window's
// picture makers, here fakes that record what they are asked for and
// write a token file.
class WebPicturesTest : public DistributableWebTest {
 public:
  // A short form of a diagram object for the tables. Only a PMeta with a nonzero plot_window is a
  // plot; with 0 it is an ordinary picture and belongs to the drawing.
  struct Object {
    PlotObjecttype kind;
    SmallRect rect;
    std::int32_t plot_window = 0;
    std::vector<PlotPoint> points = {};
  };
  // Objects are numbered by their order here, from 1. NPts has to agree with the number of points,
  // so it is taken from the list itself.
  void AddObjects(const std::vector<Object>& objects) {
    for (const Object& wanted : objects) {
      auto o = std::make_unique<DiagramObjectRec>();
      o->ObjectType = wanted.kind;
      o->theRect = wanted.rect;
      o->DiagPlotWindowNo = wanted.plot_window;
      o->Pts = wanted.points;
      o->NPts = static_cast<std::int32_t>(wanted.points.size());
      if (wanted.kind == PlotObjecttype::PRTF) o->RichText = {'m'};
      form_.ObjectList.Objects.push_back(std::move(o));
    }
  }
  // Installs both picture makers. Each records its arguments in the fixture and writes a small
  // token file, so a test can check what was asked for and which file it went to. With plots_fail
  // only the plots fail; the drawing still succeeds.
  void LendFakes(bool plots_fail = false) {
    DiagramPictureHooks& hooks = DiagramPictureHook();
    hooks.DrawingPicture = [this](const std::vector<std::int32_t>& nos,
                                  DiagramPictureSize size, const fs::path& gif) {
      drawn_ = nos;
      drawing_size_ = size;
      std::ofstream(gif) << "drawing";
      return true;
    };
    hooks.ObjectPicture = [this, plots_fail](std::int32_t no, const fs::path& gif) {
      pictured_.push_back(no);
      if (plots_fail) {
        // As the real maker does: its own error set, nothing written.
        SetErrorNumber(616);
        return false;
      }
      std::ofstream(gif) << "plot " << no;
      return true;
    };
  }
  // Reads the description back from disk and keeps only the picture and memo lines, in file order,
  // so the other lines do not matter to these tests.
  std::vector<std::string> PictureLines() {
    std::vector<std::string> picked;
    for (const std::string& l : Lines(Read(dir_.path() / "pump.DLY")))
      if (l.starts_with("IMG") || l.starts_with("PLOT") || l.starts_with("MEMO"))
        picked.push_back(l);
    return picked;
  }
  // Gives the same note for any rich text object. Its size of 9 appears as 10 in the MEMO line.
  WebDescriptionInput WithRichText() {
    WebDescriptionInput in = Input();
    in.RichText = [](const DiagramObjectRec&) {
      RichTextInfo info;
      info.Text = "note";
      info.FontName = "Serif";
      info.FontSize = 9;
      return info;
    };
    return in;
  }
  // Object numbers count from 1, although the names of the picture files count from 0.
  std::vector<std::int32_t> drawn_;
  DiagramPictureSize drawing_size_;
  std::vector<std::int32_t> pictured_;
};

TEST_F(WebPicturesTest, DrawingAndPlotsAsGifFiles) {
  using K = PlotObjecttype;
  // The lines show what the page is told, and the other three results show what the makers were
  // asked for. An empty drawn list means that no drawing was requested, so the size then stays at
  // its default.
  struct Case {
    const char* what;
    std::vector<Object> objects;
    std::vector<std::string> lines;  // IMG, PLOT and MEMO, in order
    std::vector<std::int32_t> drawn;
    DiagramPictureSize size;
    std::vector<std::int32_t> pictured;
  };
  // The drawing starts at the origin and must reach the furthest right and bottom edges. Objects
  // may be stored backwards, so the line from 300, 200 to 40, 20 needs 300 by 200, and the plot
  // from 150, 90 to 50, 10 is placed at 50, 10 with size 100 by 80. Rich text does not count: in
  // the first case it reaches down to 340, but the height is 290. A box ending at 0 leaves no
  // width, so there is no drawing.
  const Case cases[] = {
      {"drawing, plot, rich text and a picture",
       {{K::PBox, {10, 20, 110, 60}},
        {K::PMeta, {200, 30, 400, 230}, 2},
        {K::PRTF, {0, 300, 90, 340}},
        {K::PMeta, {5, 5, 55, 45}},
        {K::PCircle, {20, 250, 60, 290}}},
       // The drawing reaches the plot's right edge and the circle's bottom.
       {"IMG\tIMG0.gif\t0\t0", "PLOT\t2\tPLOT1.gif\t200\t30\t200\t200\t",
        "MEMO\tMEMO2.txt\t0\t300\t90\t40\tSerif\t10\t0\t0\t0\t"},
       {1, 4, 5},
       {400, 290},
       {2}},
      {"plots alone: no drawing",
       {{K::PMeta, {10, 10, 110, 90}, 1}, {K::PMeta, {120, 10, 220, 90}, 3}},
       {"PLOT\t1\tPLOT0.gif\t10\t10\t100\t80\t",
        "PLOT\t3\tPLOT1.gif\t120\t10\t100\t80\t"},
       {},
       {},
       {1, 2}},
      {"a line drawn up and left",
       {{K::PLine, {300, 200, 40, 20}}},
       {"IMG\tIMG0.gif\t0\t0"},
       {1},
       {300, 200},
       {}},
      {"a polyline's points reach past its box",
       {{K::PPolyLine, {0, 0, 10, 10}, 0, {{5, 5}, {250, 120}, {8, 3}}}},
       {"IMG\tIMG0.gif\t0\t0"},
       {1},
       {250, 120},
       {}},
      {"a plot drawn from the right",
       {{K::PMeta, {150, 90, 50, 10}, 4}},
       {"PLOT\t4\tPLOT0.gif\t50\t10\t100\t80\t"},
       {},
       {},
       {1}},
      {"nothing right of the origin",
       {{K::PBox, {-80, 10, 0, 60}}},
       {},
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // Pictures left by an earlier case would satisfy the file checks below, so the folder is
    // removed each time.
    fs::remove_all(dir_.path() / "IMGS");
    services().boxes.clear();
    drawn_.clear();
    drawing_size_ = {};
    pictured_.clear();
    AddObjects(c.objects);
    LendFakes();
    ASSERT_TRUE(WriteWebDescription(WithRichText(), form_, Lookup()));
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(PictureLines(), c.lines);
    EXPECT_EQ(drawn_, c.drawn);
    EXPECT_EQ(drawing_size_.Width, c.size.Width);
    EXPECT_EQ(drawing_size_.Height, c.size.Height);
    EXPECT_EQ(pictured_, c.pictured);
    const fs::path images = dir_.path() / "IMGS";
    // The drawing's file must exist exactly when a drawing was expected, so an unwanted one fails
    // too.
    EXPECT_EQ(fs::exists(images / "IMG0.gif"), !c.drawn.empty());
    // The token holds the object number and the file name is one lower, so object 2 is read from
    // PLOT1.gif. This catches a picture written under another plot's name.
    for (const std::int32_t no : c.pictured)
      EXPECT_EQ(Read(images / ("PLOT" + std::to_string(no - 1) + ".gif")),
                "plot " + std::to_string(no));
  }
}

TEST_F(WebPicturesTest, WithoutMakersNoPictureLineAndNoBox) {
  AddObjects({{PlotObjecttype::PBox, {10, 20, 110, 60}},
              {PlotObjecttype::PMeta, {200, 30, 400, 230}, 2}});
  // Having no makers is not an error: the call succeeds, and the box and the plot are simply left
  // out.
  ASSERT_TRUE(WriteWebDescription(Input(), form_, Lookup()));
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_TRUE(PictureLines().empty());
  // The folder is still created, and is_empty would throw if it were not there.
  EXPECT_TRUE(fs::is_empty(dir_.path() / "IMGS"));
}

TEST_F(WebPicturesTest, APlotNotWrittenIsNamedAndTheRestWritten) {
  // The box is the only object that succeeds. With two failing plots after it, the test can see
  // whether work goes on after the first failure.
  AddObjects({{PlotObjecttype::PBox, {10, 20, 110, 60}},
              {PlotObjecttype::PMeta, {200, 30, 400, 230}, 2},
              {PlotObjecttype::PMeta, {10, 100, 60, 150}, 5}});
  LendFakes(/*plots_fail=*/true);
  EXPECT_FALSE(WriteWebDescription(Input(), form_, Lookup()));
  // Both plots were tried, so the first failure did not end the loop. The call as a whole still
  // returns false.
  EXPECT_EQ(pictured_, (std::vector<std::int32_t>{2, 3}));
  // One box for each failed plot, in the order they were tried; the next checks look for the file
  // name in each.
  ASSERT_EQ(services().boxes.size(), 2u);
  const std::string first = services().boxes[0].text;
  EXPECT_TRUE(first.starts_with("An unexpected error was encountered while "
                                "trying to save file "))
      << first;
  EXPECT_NE(first.find((dir_.path() / "IMGS" / "PLOT1.gif").string()),
            std::string::npos)
      << first;
  EXPECT_NE(services().boxes[1].text.find("PLOT2.gif"), std::string::npos);
  EXPECT_EQ(services().boxes[0].type, DialogType::Error);
  // The maker's own error is not left pending.
  EXPECT_EQ(ErrorNumber(), 0);
  // The description is there with the drawing and without the plots.
  EXPECT_EQ(PictureLines(), (std::vector<std::string>{"IMG\tIMG0.gif\t0\t0"}));
  // The calculate button comes at the end of the description, so finding it shows that the file
  // was written to its end and not broken off at the failed plots.
  EXPECT_NE(Read(dir_.path() / "pump.DLY").find("CALCBUTTON\tSolve"),
            std::string::npos);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
