// DiagramSavedInputsTest.cpp - the save-inputs and load-inputs buttons:
// the file's lines, the file the user picks, and what loading brings back.
#include "diagram/DiagramSavedInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FakeButtonHost.h"
#include "ProgramFixture.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramForm.h"
#include "entry/EngineEntry.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class DiagramSavedInputsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // b before a in the text: the file sorts them.
    SetEquations("b = 2\nA_1 = 1\nz = a_1 + b\nname$ = 'n'\n");
    ASSERT_TRUE(Solve(CalcRequest{}).solved);
    UpdateGuessesFromValues(-1);  // as a save begins
    DiagramFormRec& form = DiagramFormState();
    auto group = std::make_unique<TmyRadioGroup>();
    group->Items.resize(3);
    group->ItemIndex = 2;
    form.RadioGroupList.push_back(std::move(group));
    auto box = std::make_unique<TmyCheckBox>();
    box->Checked = true;
    form.CheckButtonList.push_back(std::move(box));
  }
  static VariableRec& V(const char* name) {
    return *VariableAt(*G().MainBlock, GetVarNo(*G().MainBlock, name));
  }
  static TPlotButton Button(TButtonType type) {
    TPlotButton b;
    b.ButtonType = type;
    return b;
  }
  static std::string TextOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static Lines NamesOf(const Lines& lines) {
    Lines names;
    for (const std::string& l : lines) names.push_back(l.substr(0, l.find('\t')));
    return names;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& r : services().boxes) texts.push_back(r.text);
    services().boxes.clear();
    return texts;
  }
  FakeButtonHost host_;
};

// Header first, variables sorted ignoring case, then the controls; an
// untitled document has no header.
TEST_F(DiagramSavedInputsTest, LinesHaveHeaderSortedVariablesAndControls) {
  EXPECT_EQ(NamesOf(SavedInputsLines()),
            (Lines{"A_1", "B", "NAME$", "Z", "//RG1=2", "//CB1=1"}));
  G().DocumentFileName = "/work/Pump.kyv";
  const Lines lines = SavedInputsLines();
  EXPECT_EQ(NamesOf(lines), (Lines{"///WORK/PUMP.KYV", "A_1", "B", "NAME$", "Z",
                                   "//RG1=2", "//CB1=1"}));
  // Name, guess, bounds in four digits, style letter and digits, Show,
  // units; a string's guess in quotes.
  const std::string& b = lines[2];
  EXPECT_EQ(b.substr(0, b.find('\t', 2)), "B\t2.0000E+00");
  EXPECT_EQ(std::count(b.begin(), b.end(), '\t'), 6);
  EXPECT_NE(lines[3].find("\t'n'\t"), std::string::npos) << lines[3];
}

TEST_F(DiagramSavedInputsTest, SaveProposesTheDocumentNameAndTakesTheChoice) {
  TempDir dir;
  G().DocumentFileName = Utf8ToCp1252((dir.path() / "Pump.KYV").string());
  const fs::path chosen = dir.path() / "run1.VAR";
  services().chosen_files = {chosen};
  auto& form = DiagramFormState();
  form.ButtonList.push_back(std::make_unique<TPlotButton>(Button(TButtonType::SaveBButton)));
  TPlotButton& save = *form.ButtonList.back();
  save.LinkButtonNo = GetVarNo(*G().MainBlock, "name$");
  ReleaseButton(save, host_);
  ASSERT_EQ(services().save_dialogs.size(), 1u);
  EXPECT_EQ(services().save_dialogs[0].title, "Save Diagram Inputs");
  EXPECT_EQ(services().save_dialogs[0].file_name,
            Utf8ToCp1252((dir.path() / "Pump.VAR").string()));
  EXPECT_EQ(services().save_dialogs[0].default_extension, "VAR");
  EXPECT_EQ(save.LinkButtonFileName, chosen.string());
  const std::string text = TextOf(chosen);
  EXPECT_TRUE(text.starts_with("//" + UpperAscii(G().DocumentFileName) + "\r\n"))
      << text;
  EXPECT_TRUE(text.ends_with("//RG1=2\r\n//CB1=1\r\n")) << text;
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(V("name$").Value)),
            chosen.string());
  EXPECT_EQ(V("name$").InUse, -1);
  EXPECT_EQ(host_.calls, Lines{"compile"});

  // The next save shows the file last written; a cancel changes nothing.
  ReleaseButton(save, host_);
  EXPECT_EQ(services().save_dialogs[1].file_name, chosen.string());
  EXPECT_EQ(save.LinkButtonFileName, chosen.string());
}

// A write that fails shows 105 and leaves what stood there.
TEST_F(DiagramSavedInputsTest, FailedWriteShows105AndKeepsTheOldFile) {
  TempDir dir;
  const fs::path taken = dir.path() / "inputs.VAR";
  fs::create_directory(taken);
  std::ofstream(taken / "kept") << "old";
  services().chosen_files = {taken};
  TPlotButton save = Button(TButtonType::SaveBButton);
  save.LinkButtonFileName = "before.VAR";
  ReleaseButton(save, host_);
  const Lines boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("inputs.VAR"), std::string::npos) << boxes[0];
  EXPECT_EQ(TextOf(taken / "kept"), "old");
  EXPECT_EQ(save.LinkButtonFileName, "before.VAR");
  EXPECT_TRUE(host_.calls.empty());
}

// Loading brings the values, the group's choice and the box's state
// back; every save button proposes the file loaded next.
TEST_F(DiagramSavedInputsTest, LoadBringsInputsAndControlsBack) {
  TempDir dir;
  const fs::path file = dir.path() / "saved.VAR";
  ASSERT_TRUE(WriteSavedInputs(file));
  V("b").Guess = 7;
  V("b").Value = 7;
  auto& form = DiagramFormState();
  form.RadioGroupList[0]->ItemIndex = 0;
  form.CheckButtonList[0]->Checked = false;
  for (TButtonType t : {TButtonType::SaveBButton, TButtonType::LoadBButton,
                        TButtonType::SaveBButton})
    form.ButtonList.push_back(std::make_unique<TPlotButton>(Button(t)));
  TPlotButton& load = *form.ButtonList[1];
  load.LinkButtonNo = GetVarNo(*G().MainBlock, "name$");
  services().chosen_files = {file};
  ReleaseButton(load, host_);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(services().file_dialogs.size(), 1u);
  EXPECT_EQ(services().file_dialogs[0].title, "Load Diagram Inputs");
  EXPECT_EQ(V("b").Guess, 2.0L);
  EXPECT_EQ(form.RadioGroupList[0]->ItemIndex, 2);
  EXPECT_TRUE(form.CheckButtonList[0]->Checked);
  EXPECT_EQ(V("name$").InUse, -1);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(V("name$").Value)),
            file.string());
  for (const auto& b : form.ButtonList) EXPECT_EQ(b->LinkButtonFileName, file.string());
  EXPECT_EQ(host_.calls, (Lines{"compile", "inputs loaded"}));

  // Cancelled, or a file that went: nothing changes.
  host_.calls.clear();
  ReleaseButton(load, host_);
  services().chosen_files = {dir.path() / "gone.VAR"};
  ReleaseButton(load, host_);
  EXPECT_TRUE(host_.calls.empty());
  EXPECT_TRUE(Boxes().empty());
}

// The control lines from the second line on: extra lines ignored, missing
// ones keep the state, numbers that do not read or name no item change
// nothing but still count.
TEST_F(DiagramSavedInputsTest, ControlLinesApplyWhatReads) {
  auto& form = DiagramFormState();
  auto second = std::make_unique<TmyRadioGroup>();
  second->Items.resize(2);
  second->ItemIndex = 1;
  form.RadioGroupList.push_back(std::move(second));
  form.CheckButtonList.push_back(std::make_unique<TmyCheckBox>());
  struct Case {
    const char* text;
    std::int32_t rg1, rg2;
    bool cb1, cb2;
  };
  const Case cases[] = {
      {"//RG1=0\r\n//RG1=1\r\n", 1, 1, true, false},  // first line skipped
      {"//X\r\n//RG1=0\r\n//RG2=0\r\n//RG3=1\r\n//CB1=0\r\n//CB2=5\r\n//CB3=1\r\n",
       0, 0, false, true},
      {"//X\r\n//RG1=x\r\n//RG2=1\r\n", 2, 1, true, false},
      {"//X\r\n//RG1=7\r\n//RG2=-1\r\n", 2, -1, true, false},
      {"//X\r\n//RG1\r\n//RG2= 0 \r\n//CB1=-1\r\n", 2, 0, false, false},
      {"//X\r\n//CB1=\r\n//CB2=2x\r\n", 2, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    form.RadioGroupList[0]->ItemIndex = 2;
    form.RadioGroupList[1]->ItemIndex = 1;
    form.CheckButtonList[0]->Checked = true;
    form.CheckButtonList[1]->Checked = false;
    ApplyControlLines(c.text);
    EXPECT_EQ(form.RadioGroupList[0]->ItemIndex, c.rg1);
    EXPECT_EQ(form.RadioGroupList[1]->ItemIndex, c.rg2);
    EXPECT_EQ(form.CheckButtonList[0]->Checked, c.cb1);
    EXPECT_EQ(form.CheckButtonList[1]->Checked, c.cb2);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
