// DiagramButtonsTest.cpp - what diagram buttons do when released in run
// mode, through a host that records what it was asked.
#include "diagram/DiagramButtons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "FakeButtonHost.h"
#include "TempDir.h"
#include "core/document/Disposal.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "platform/Cp1252.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class DiagramButtonsTest : public CoreTest {
 protected:
  static TPlotButton Link(std::int32_t kind, std::string target) {
    TPlotButton b;
    b.ButtonType = TButtonType::LinkBButton;
    b.LinkButtonNo = kind;
    b.LinkButtonFileName = std::move(target);
    return b;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& r : services().boxes) texts.push_back(r.text);
    services().boxes.clear();
    return texts;
  }
  static std::string TextOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path Touch(const std::string& name) {
    const fs::path p = dir_.path() / name;
    std::ofstream(p) << "x";
    return p;
  }
  TempDir dir_;
  FakeButtonHost host_;
};

// Kind 4: 0 and below the main window, a hot area's number its window,
// anything else nothing.
TEST_F(DiagramButtonsTest, WindowLinksShowTheirWindow) {
  for (int i = 0; i < 3; ++i)
    DiagramFormState().HotAreaList.push_back(std::make_unique<HotAreaRec>());
  struct Case {
    const char* target;
    const char* shown;  // "" none
  };
  const Case cases[] = {{"0", "window 0"}, {"-1", "window 0"},
                        {"3", "window 3"}, {" 2 ", "window 2"},
                        {"9", ""},         {"x", ""},
                        {"", ""},          {"2x", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    host_.calls.clear();
    TPlotButton b = Link(4, c.target);
    ReleaseButton(b, host_);
    if (*c.shown == 0) {
      EXPECT_TRUE(host_.calls.empty());
    } else {
      EXPECT_EQ(host_.calls, std::vector<std::string>{c.shown});
    }
    EXPECT_TRUE(Boxes().empty());
  }
}

// A missing document shows 374 and then the chooser; a name beginning
// with "*" opens the chooser at once. The choice keeps its name alone.
TEST_F(DiagramButtonsTest, MissingDocumentOffersTheChooser) {
  struct Case {
    const char* target;
    bool box;
    int filter;
  };
  const Case cases[] = {{"NOSUCH.KYV", true, 1},
                        {"nosuch.txt", true, 2},
                        {"*.*", false, 3},
                        {"*.KYV", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    services().file_dialogs.clear();
    TPlotButton b = Link(2, c.target);
    ReleaseButton(b, host_);
    const std::vector<std::string> boxes = Boxes();
    if (c.box) {
      EXPECT_EQ(boxes, std::vector<std::string>{"File " + std::string(c.target) +
                                                " was not found."});
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    EXPECT_EQ(services().file_dialogs[0].title, "Open KYV File");
    EXPECT_EQ(services().file_dialogs[0].filter_index, c.filter);
    EXPECT_EQ(b.LinkButtonFileName, c.target);  // cancelled: unchanged
  }
  EXPECT_TRUE(host_.calls.empty());

  const fs::path chosen = Touch("Pipes.kyv");
  services().chosen_files = {chosen};
  TPlotButton b = Link(2, "*.*");
  ReleaseButton(b, host_);
  EXPECT_EQ(b.LinkButtonFileName, "Pipes.kyv");
  EXPECT_EQ(host_.calls,
            (std::vector<std::string>{"can clear", "open " + chosen.string()}));

  // Found: opened after the question, which may keep the document.
  host_.calls.clear();
  host_.may_clear = false;
  b = Link(2, chosen.string());
  ReleaseButton(b, host_);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"can clear"});
  EXPECT_EQ(services().file_dialogs.size(), 2u);  // none when found
}

TEST_F(DiagramButtonsTest, StoredDocumentNeedsADistributableProgram) {
  TPlotButton b = Link(3, "2");
  ReleaseButton(b, host_);
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "Clicking this button will start file 2 in the "
                         "Distributable version."});
  EXPECT_TRUE(host_.calls.empty());
  host_.distributable = true;
  ReleaseButton(b, host_);
  b.LinkButtonFileName = "two";
  ReleaseButton(b, host_);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"stored 2"});
  EXPECT_TRUE(Boxes().empty());
}

// The chosen lookup file's name is kept without folder and extension; the
// file opens by its full path.
TEST_F(DiagramButtonsTest, LookupLinkKeepsTheNameWithoutExtension) {
  struct Case {
    const char* stored;
    int filter;
  };
  const Case cases[] = {{"", 1}, {"DATA.TXT", 2}, {"x.csv", 3}, {"*.*", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    services().file_dialogs.clear();
    TPlotButton b = Link(6, c.stored);
    ReleaseButton(b, host_);
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    EXPECT_EQ(services().file_dialogs[0].title, "Open Lookup File");
    EXPECT_EQ(services().file_dialogs[0].filter_index, c.filter);
  }
  EXPECT_TRUE(host_.calls.empty());
  const fs::path chosen = Touch("PIPES.LKT");
  services().chosen_files = {chosen};
  TPlotButton b = Link(6, "");
  ReleaseButton(b, host_);
  EXPECT_EQ(b.LinkButtonFileName, "PIPES");
  EXPECT_EQ(host_.calls, std::vector<std::string>{"lookup " + chosen.string()});
}

// Web addresses of either kind go to the browser and are never looked
// for; a help file is found beside the document.
TEST_F(DiagramButtonsTest, HelpButtonOpensAddressesOrFiles) {
  TPlotButton b;
  b.ButtonType = TButtonType::HelpBButton;
  b.Caption = "About";
  for (const char* address :
       {"http://example.org/a.htm", "HTTPS://example.org/b.htm"}) {
    SCOPED_TRACE(address);
    host_.calls.clear();
    b.LinkButtonFileName = address;
    ReleaseButton(b, host_);
    EXPECT_EQ(host_.calls, std::vector<std::string>{"browser " + std::string(address)});
    EXPECT_TRUE(Boxes().empty());
  }
  host_.calls.clear();
  b.LinkButtonFileName = "nosuch-help.htm";
  ReleaseButton(b, host_);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"File nosuch-help.htm was not found."});
  EXPECT_TRUE(host_.calls.empty());

  const fs::path page = Touch("pump.htm");
  G().DocumentFileName = Utf8ToCp1252((dir_.path() / "Pump.kyv").string());
  b.LinkButtonFileName = "pump.htm";
  ReleaseButton(b, host_);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"help " + page.string() + " About"});
}

// Plot buttons open existing plots only; print, calculate buttons hand
// over to the host; an untitled document prints as "(Untitled)".
TEST_F(DiagramButtonsTest, PlotPrintAndCalculateButtons) {
  struct Case {
    TButtonType type;
    std::int32_t tag;
    std::int32_t link_no;
    const char* call;  // "" none
  };
  const Case cases[] = {
      {TButtonType::PlotBButton, 2, 0, "plot 1 from 1"},
      {TButtonType::PlotBButton, 3, 0, ""},
      {TButtonType::PlotBButton, 0, 0, ""},
      {TButtonType::PrintBButton, 1, 0, "print 1 (Untitled)"},
      {TButtonType::PrintBButton, 1, 1, "print dialog"},
      {TButtonType::CalcBButton, 4, 0, "calc 4"},
      {TButtonType::MovieBButton, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    host_.calls.clear();
    TPlotButton b;
    b.ButtonType = c.type;
    b.Tag = c.tag;
    b.WindowNo = 1;
    b.LinkButtonNo = c.link_no;
    ReleaseButton(b, host_);
    if (*c.call == 0) {
      EXPECT_TRUE(host_.calls.empty());
    } else {
      EXPECT_EQ(host_.calls, std::vector<std::string>{c.call});
    }
  }
  G().DocumentFileName = "/tmp/Pump.kyv";
  EXPECT_EQ(DiagramPrintTitle(), "/tmp/Pump.kyv");
}

// A program link asks once per document, again after New; a refusal
// starts nothing and says so. The words are arguments, never shell text.
TEST_F(DiagramButtonsTest, ProgramLinkAsksOncePerDocument) {
  G().NativeLibraries = NativeLibraryPolicy::Ask;
  const fs::path out = dir_.path() / "args.txt";
  TPlotButton b = Link(1, std::string("\"") + KYV_TEST_WRITE_ARGS + "\" \"" +
                              out.string() + "\" \"a b\" c;$(x)");
  services().answers = {kResultNo};
  ReleaseButton(b, host_);
  std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("starts"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[1].find("was not started"), std::string::npos) << boxes[1];
  EXPECT_FALSE(fs::exists(out));
  // The answer holds for the document.
  ReleaseButton(b, host_);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(fs::exists(out));

  ResetDocument();  // New
  services().answers = {kResultYes};
  ReleaseButton(b, host_);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(TextOf(out), "a b\nc;$(x)\n");
  fs::remove(out);
  ReleaseButton(b, host_);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(fs::exists(out));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
