// MacroAutomationStatementsTest.cpp - WORD., EXCEL. and MATLAB. against a
// host that records every connection, call and property set with the
// types of its arguments, and the shipped host that has no program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "macros/MacroAutomationStatements.h"
#include "platform/AutomationHost.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Every object it hands out belongs to the program it was reached from;
// calls are written "<program>: Member(arguments)".
class RecordingHost final : public AutomationHost {
 public:
  // Names are compared exactly, so a test has to use the full form such as "Word.Application". The
  // set starts empty, which makes each connection go through find and then start.
  std::set<std::string> running;  // programs with an instance running
  // Matched by member name alone: "Quit" here is refused for each of the three programs. Only Call
  // looks at it; property sets are accepted regardless.
  std::set<std::string> refused;  // members the programs refuse
  std::string reply;              // what Execute gives back
  // Finds, starts, calls and property sets share one list, so a test can compare their order
  // across programs. Releases are not written here; they show only in what remains in live.
  Lines calls;
  std::map<AutomationObject, std::string> live;  // handed out, not released

  // An absent program is a success with object 0, not a failure. That is what sends the code under
  // test on to Start.
  AutomationResult GetRunning(std::string_view name) override {
    calls.push_back("find " + std::string(name));
    if (!running.contains(std::string(name))) return {true, 0, {}, {}};
    return {true, Make(std::string(name)), {}, {}};
  }
  AutomationResult Start(std::string_view name) override {
    calls.push_back("start " + std::string(name));
    return {true, Make(std::string(name)), {}, {}};
  }
  // The line is recorded before the refusal is looked up, so a refused call still appears in
  // calls.
  AutomationResult Call(AutomationObject object, std::string_view member,
                        std::vector<AutomationArg>& args) override {
    std::string line = Program(object) + ": " + std::string(member) + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
      line += (i > 0 ? ", " : "") + Shown(args[i]);
    calls.push_back(line + ")");
    if (refused.contains(std::string(member)))
      return {false, 0, {}, std::string(member) + " refused"};
    // Execute answers with text and object 0, so there is nothing to release. Each other accepted
    // member, even Quit, hands out a new object that the caller must give back, or the check in
    // ClearSlots fails.
    if (member == "Execute") return {true, 0, reply, {}};
    return {true, Make(Program(object)), {}, {}};
  }
  AutomationResult Set(AutomationObject object, std::string_view property,
                       const AutomationArg& value) override {
    calls.push_back(Program(object) + ": " + std::string(property) +
                    " := " + Shown(value));
    return {true, 0, {}, {}};
  }
  // erase gives 0 for an object no longer held, and equally for object 0, so a double release
  // fails the test instead of passing unnoticed.
  void Release(AutomationObject object) override {
    EXPECT_TRUE(live.erase(object) == 1) << "released twice: " << object;
  }

 private:
  // Counting up before use makes the first object 1 and keeps 0 for "none". Numbers are not
  // reused, so a call on a released object is caught by Program.
  AutomationObject Make(const std::string& program) {
    live[++next_] = program;
    return next_;
  }
  // The check does not stop the test, since the function must return a value; the "?" then marks
  // the bad call in the recorded line.
  std::string Program(AutomationObject object) {
    const auto it = live.find(object);
    EXPECT_NE(it, live.end()) << "a call on an object not held: " << object;
    return it != live.end() ? it->second : "?";
  }
  // The notation keeps types apart that would otherwise look alike: text 3.5 is shown as "3.5" in
  // quotes, integer 0 as 0 and not false, an integer passed by reference as &2, and an omitted
  // argument as -.
  static std::string Shown(const AutomationArg& a) {
    switch (a.kind) {
      case AutomationArg::Kind::Text:
        return '"' + a.text + '"';
      case AutomationArg::Kind::Boolean:
        return a.boolean ? "true" : "false";
      case AutomationArg::Kind::Integer:
        return std::to_string(a.integer);
      case AutomationArg::Kind::IntegerRef:
        return "&" + std::to_string(a.integer);
      case AutomationArg::Kind::Omitted:
        return "-";
    }
    return "?";
  }
  AutomationObject next_ = 0;
};

class MacroAutomation : public MacroTest {
 protected:
  // The policy is set to Allow after the base set-up, so connecting raises no question unless a
  // test chooses Ask itself.
  void SetUp() override {
    MacroTest::SetUp();
    G().NativeLibraries = NativeLibraryPolicy::Allow;
    previous_ = InstallAutomationHost(&host_);
  }
  // The order matters: the slots are emptied while host_ is still installed, because its live map
  // must end up empty. The earlier host is then put back, since host_ is destroyed with the
  // fixture and must not stay installed.
  void TearDown() override {
    ClearSlots();
    InstallAutomationHost(previous_);
    MacroTest::TearDown();
  }
  // The MATLAB object is given back here by hand and its slot zeroed, so calling this after each
  // case and again from TearDown releases it once. Whatever is still live afterwards is an object
  // that a statement obtained and did not release.
  void ClearSlots() {
    ReleaseAutomationSlot();
    AutomationSlots& slots = MacroAutomationSlots();
    if (slots.MatlabSlot != 0) host_.Release(slots.MatlabSlot);
    slots.MatlabSlot = 0;
    // Nothing is held but the connections themselves.
    EXPECT_TRUE(host_.live.empty()) << host_.live.size();
  }
  std::string Path(const std::string& name) {
    return (folder_.path() / name).string();
  }

  RecordingHost host_;
  AutomationHost* previous_ = nullptr;
};

constexpr char kWord[] = "Word.Application: ";
constexpr char kExcel[] = "EXCEL.Application: ";
std::string W(const std::string& call) { return kWord + call; }
std::string E(const std::string& call) { return kExcel + call; }
std::string M(const std::string& call) { return "MATLAB.Application: " + call; }

// What WORD.NEW records when no instance is running. Most expected sequences below start from it.
const Lines kWordNew = {"find Word.Application", "start Word.Application",
                        W("Documents()"), W("Add()")};
// Takes first by value, so appending to the shared kWordNew leaves the original as it was.
Lines Then(Lines first, const Lines& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// The calls, in order and with their argument types, and the error the
// run ends with ("" for none).
TEST_F(MacroAutomation, CallSequences) {
  // The file has to exist for the open statements to get as far as the program; none.doc is left
  // out on purpose to reach the "not found" error.
  Touch("report.doc", "r");
  // The way to the current selection. PASTESPECIAL walks it twice, since it fetches the selection
  // anew after Collapse(0).
  const std::vector<std::string> selection = {
      W("ActiveDocument()"), W("ActiveWindow()"), W("Selection()")};
  struct Case {
    Lines lines;
    Lines calls;
    std::string error;
    std::string clipboard = "x";
  };
  // Word and Excel share one connection: after WORD.FILENEW and EXCEL.NEW, WORD.PASTE goes to
  // Excel. Several statements end quietly with no call and no error, such as an empty INSERT or
  // EXECUTE, CELL without a value, and PASTESPECIAL(TEXT) with an empty clipboard. PASTESPECIAL
  // passes &1 for RTF and &2 when no type is named.
  const std::vector<Case> cases = {
      {{"WORD.NEW"}, kWordNew, ""},
      {{"WORD.FILENEW", "EXCEL.NEW", "WORD.PASTE"},
       Then(kWordNew, {"find EXCEL.Application", "start EXCEL.Application",
                       E("Workbooks()"), E("Add()"), E("ActiveDocument()"),
                       E("ActiveWindow()"), E("Selection()"), E("Paste()")}),
       ""},
      // Every run starts without a connection.
      {{"WORD.PASTE"},
       {},
       "WORD.PASTE failed: no outside program is connected."},
      {{"WORD.NEW", "WORD.FILEOPEN report.doc"},
       kWordNew,
       "Illegal WORD filename WORD.FILEOPEN report.doc"},
      {{"WORD.FILEOPEN(none.doc)"}, {}, "File none.doc was not found."},
      {{"WORD.OPEN(report.doc)"},
       {"find Word.Application", "start Word.Application", W("Documents()"),
        W("Open(\"" + Path("report.doc") + "\")"), W("Activate()")},
       ""},
      {{"WORD.NEW", "WORD.PASTESPECIAL(RTF)"},
       Then(Then(Then(kWordNew, selection), {W("Collapse(0)")}),
            Then(selection, {W("Range()"), W("PasteSpecial(-, -, -, -, &1)")})),
       ""},
      {{"WORD.NEW", "WORD.PASTESPECIAL"},
       Then(Then(Then(kWordNew, selection), {W("Collapse(0)")}),
            Then(selection, {W("Range()"), W("PasteSpecial(-, -, -, -, &2)")})),
       ""},
      {{"WORD.NEW", "WORD.PASTESPECIAL(TEXT)"}, kWordNew, "", ""},
      {{"WORD.NEW", "WORD.PASTESPECIAL(PICTURE)"}, kWordNew, ""},
      {{"WORD.NEW", "WORD.INSERT(Hello World)", "WORD.INSERT()"},
       Then(Then(kWordNew, selection), {W("TypeText(\"Hello World\r\n\")")}),
       ""},
      // The action is the word after the prefix, not a word in its text.
      {{"WORD.NEW", "WORD.INSERT(see a.new)"},
       Then(Then(kWordNew, selection), {W("TypeText(\"see a.new\r\n\")")}),
       ""},
      {{"WORD.NEW", "F$ = 'Out.docx'", "WORD.FILESAVEAS(F$)"},
       Then(kWordNew,
            {W("ActiveDocument()"), W("SaveAs(\"" + Path("Out.docx") + "\")")}),
       ""},
      {{"WORD.NEW", "WORD.SHOW", "WORD.HIDE", "WORD.QUIT", "WORD.SHOW"},
       Then(kWordNew,
            {W("Visible := true"), W("Visible := false"), W("Quit(0, 0, 0)")}),
       "WORD.SHOW failed: no outside program is connected."},
      {{"WORD.NEW", "WORD.FOO"}, kWordNew, "Unrecognized WORD command"},
      {{"EXCEL.NEW", "EXCEL.CELL(B2, 3.5)", "EXCEL.CELL(B2)", "EXCEL.CELL"},
       {"find EXCEL.Application", "start EXCEL.Application", E("Workbooks()"),
        E("Add()"), E("ActiveSheet()"), E("Range(\"B2\", \"B2\")"),
        E("Value := \"3.5\"")},
       ""},
      {{"EXCEL.NEW", "EXCEL.RANGE(A1)"},
       {"find EXCEL.Application", "start EXCEL.Application", E("Workbooks()"),
        E("Add()")},
       "Illegal EXCEL range EXCEL.RANGE(A1)"},
      {{"EXCEL.NEW", "EXCEL.COPY(A1:C3)", "EXCEL.RANGE(b1:b4)",
        "EXCEL.SHEET('Data')", "EXCEL.PASTE"},
       {"find EXCEL.Application", "start EXCEL.Application", E("Workbooks()"),
        E("Add()"), E("ActiveSheet()"), E("Range(\"A1\", \"C3\")"), E("Copy()"),
        E("ActiveSheet()"), E("Range(\"B1\", \"B4\")"), E("Select()"),
        E("ActiveWorkBook()"), E("Worksheets()"), E("Item(\"DATA\")"),
        E("activate()"), E("ActiveSheet()"), E("Paste()")},
       ""},
      {{"EXCEL.NEW", "EXCEL.SHEET"},
       {"find EXCEL.Application", "start EXCEL.Application", E("Workbooks()"),
        E("Add()")},
       "Illegal EXCEL sheet name EXCEL.SHEET"},
      {{"EXCEL.NEW", "EXCEL.FILESAVEAS('Book.xlsx')", "EXCEL.QUIT"},
       {"find EXCEL.Application", "start EXCEL.Application", E("Workbooks()"),
        E("Add()"), E("DisplayAlerts := false"), E("activeWorkBook()"),
        E("SaveAs(\"" + Path("Book.xlsx") + "\")"), E("Quit()")},
       ""},
      {{"EXCEL.OPEN(report.doc)"},
       {"find EXCEL.Application", "start EXCEL.Application", E("Workbooks()"),
        E("Open(\"" + Path("report.doc") + "\")")},
       ""},
      {{"MATLAB.EXECUTE()", "MATLAB.OPEN", "MATLAB.EXECUTE(x=3)",
        "MATLAB.EXECUTE", "MATLAB.SHOW", "MATLAB.QUIT"},
       {"find MATLAB.Application", "start MATLAB.Application",
        M("Execute(\"x=3\")"), M("Visible := true"), M("Quit()")},
       ""},
      {{"MATLAB.NEW", "MATLAB.FOO"},
       {"find MATLAB.Application", "start MATLAB.Application"},
       "Unrecognized MATLAB command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    host_.calls.clear();
    services().SetClipboardText(c.clipboard);
    const MacroOutcome out = Play(c.lines);
    EXPECT_EQ(host_.calls, c.calls);
    // Each failing case reports the same free-text number, so only the text tells the errors
    // apart.
    EXPECT_EQ(out.error, c.error.empty() ? 0 : kErrFreeText);
    EXPECT_EQ(out.error_text, c.error);
    // Without this the MATLAB connection would live on into the next case, whose expected "find"
    // and "start" would then be missing. It also ties a leaked object to the case that caused it.
    ClearSlots();
  }
}

TEST_F(MacroAutomation, RunningInstanceIsTakenAndSlotsOutliveRunsAsTheyShould) {
  // With Word running, the expected calls go from "find" straight to Documents(), with no "start".
  host_.running = {"Word.Application"};
  EXPECT_EQ(Play({"WORD.NEW"}).error, 0);
  EXPECT_EQ(host_.calls,
            (Lines{"find Word.Application", W("Documents()"), W("Add()")}));
  // The numerical program stays connected from one run to the next, the
  // word processor does not; hiding the one leaves the other alone.
  host_.calls.clear();
  EXPECT_EQ(Play({"MATLAB.OPEN"}).error, 0);
  // MATLAB is not looked up again here, while Word is, although the first run had connected to it.
  // MATLAB.HIDE and WORD.SHOW each reach their own program, which shows that the two slots are
  // separate.
  const MacroOutcome second = Play({"WORD.NEW", "MATLAB.HIDE", "WORD.SHOW"});
  EXPECT_EQ(second.error, 0) << second.error_text;
  EXPECT_EQ(
      host_.calls,
      (Lines{"find MATLAB.Application", "start MATLAB.Application",
             "find Word.Application", W("Documents()"), W("Add()"),
             "MATLAB.Application: Visible := false", W("Visible := true")}));
}

TEST_F(MacroAutomation, RefusedCallsKeepTheConnection) {
  host_.refused = {"Quit"};
  MacroOutcome out = Play({"WORD.NEW", "WORD.QUIT"});
  EXPECT_EQ(out.error_text, "Unable to Quit WORD");
  // After a refused Quit the slot must stay filled, as the program is still there to be driven.
  EXPECT_NE(MacroAutomationSlots().AutomationSlot, 0);
  out = Play({"EXCEL.NEW", "EXCEL.QUIT"});
  EXPECT_EQ(out.error_text, "Unable to Quit EXCEL");
  out = Play({"MATLAB.NEW", "MATLAB.QUIT"});
  EXPECT_EQ(out.error_text, "Unable to Quit MATLAB");
  EXPECT_NE(MacroAutomationSlots().MatlabSlot, 0);
  // This replaces the set, so Quit is accepted again. Unlike the fixed "Unable to Quit" texts, the
  // message for a failed NEW carries the host's own error text.
  host_.refused = {"Add"};
  out = Play({"WORD.NEW"});
  EXPECT_EQ(out.error_text, "WORD.NEW failed: Add refused");
}

TEST_F(MacroAutomation, LogLines) {
  // The line breaks are dropped and the blanks kept, so "x =" and "     3" are logged as "x =
  // 3".
  host_.reply = "\nx =\n\n     3\n\n";
  const MacroOutcome out = RunFile(
      {"WORD.NEW", "WORD.PASTESPECIAL(TEXT)", "EXCEL.NEW", "excel.cell(B2)",
       "excel.cell(b2, 'Abc')", "MATLAB.open", "MATLAB.Execute(x=3)"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(host_.calls.back(), M("Execute(\"x=3\")"));
  Lines log = Log();
  // Stops the test here if the log is too short, because erase and pop_back need an element each.
  ASSERT_GE(log.size(), 2u);
  log.erase(log.begin());  // the run's start and end with their times
  log.pop_back();
  // The cell statement with no value leaves no line, and the failed PASTESPECIAL is logged by its
  // message alone. The other cell statement is logged in upper case, though the program receives
  // "Abc".
  EXPECT_EQ(log,
            (Lines{"WORD.NEW",
                   "Unrecognized PASTESPECIAL type or format not "
                   "available on clipboard",
                   "EXCEL.NEW", "EXCEL.CELL(B2, 'ABC')", "MATLAB.open",
                   "MATLAB.Execute(x=3)", "     MATLAB Response: x =     3"}));
  // The cell and its value keep their case.
  EXPECT_NE(
      std::find(host_.calls.begin(), host_.calls.end(), E("Value := \"Abc\"")),
      host_.calls.end());

  // A long reply is cut to its first 255 characters.
  host_.reply = std::string(300, 'y');
  EXPECT_EQ(RunFile({"MATLAB.EXECUTE(z)"}).error, 0);
  EXPECT_TRUE(Logged("     MATLAB Response: " + std::string(255, 'y')));
}

// In the first cell statement the semicolon ends the cell name and 3,5 stays whole as the value.
// In the second the comma is no separator, so there is no value and nothing is sent.
TEST_F(MacroAutomation, DecimalCommaSeparatesTheCellWithASemicolon) {
  G().DecimalSeparator = ',';
  G().ArgSeparator = ';';
  const MacroOutcome out =
      Play({"EXCEL.NEW: EXCEL.CELL(C3; 3,5): EXCEL.CELL(C4, 1)"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(host_.calls,
            (Lines{"find EXCEL.Application", "start EXCEL.Application",
                   E("Workbooks()"), E("Add()"), E("ActiveSheet()"),
                   E("Range(\"C3\", \"C3\")"), E("Value := \"3,5\"")}));
}

TEST_F(MacroAutomation, ConnectingAsksBeforeStartingAProgram) {
  G().NativeLibraries = NativeLibraryPolicy::Ask;
  services().answers = {kResultNo};
  MacroOutcome out = Play({"WORD.NEW"});
  EXPECT_EQ(out.error, kErrMacroProgramRefused);
  // The question comes before the lookup: after a No not even "find" is recorded.
  EXPECT_TRUE(host_.calls.empty());
  // Takes out the box of the refused run, so that the count below covers the next run only.
  Boxes();
  services().answers = {kResultYes};
  out = Play({"WORD.NEW", "EXCEL.NEW", "MATLAB.NEW"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Boxes().size(), 1u);  // once for the run
  // A file run asks nobody.
  out = RunFile({"WORD.NEW"});
  // Under Ask a file run is refused outright; the Yes given to the run before does not carry over.
  EXPECT_EQ(out.error, kErrMacroProgramRefused);
}

TEST_F(MacroAutomation, SavingOutsideTheFolderAsksOncePerRun) {
  G().OutsideWrites = OutsideWritePolicy::Ask;
  // The working folder is one level down, so "../x.xlsx" lies outside it but still within the
  // test's own folder.
  const fs::path m = folder_.path() / "m";
  fs::create_directory(m);
  G().WorkingFolder = m;
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  request.folder = m;
  request.lines = {"EXCEL.NEW", "EXCEL.FILESAVEAS('../x.xlsx')", "WORD.NEW",
                   "WORD.FILESAVEAS('../y.docx')"};
  services().answers = {kResultYes};
  MacroOutcome out = RunMacro(request);
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(host_.calls.back().starts_with(W("SaveAs(\"/")));
  EXPECT_TRUE(host_.calls.back().ends_with("/y.docx\")")) << host_.calls.back();
  // The earlier Yes held for both saves of that run only; the new run asks again and gets No.
  services().answers = {kResultNo};
  host_.calls.clear();
  request.lines = {"EXCEL.NEW", "EXCEL.FILESAVEAS('../x.xlsx')"};
  out = RunMacro(request);
  EXPECT_EQ(out.error, kErrOutsideWriteRefused);
  // The last call is Add(), so the refusal comes even before DisplayAlerts is switched off.
  EXPECT_EQ(host_.calls.back(), E("Add()"));  // nothing after the refusal
  Boxes();
}

// With no program to drive, connecting is error 100 and ONERROR recovers.
TEST_F(MacroAutomation, ShippedHostHasNoPrograms) {
  InstallAutomationHost(nullptr);
  // The failed connection ends the run, so X keeps 1 and the last line is not reached.
  MacroOutcome out = Play({"X = 1", "WORD.NEW", "X = 2"});
  EXPECT_EQ(out.error, kErrFreeText);
  EXPECT_EQ(out.error_text,
            "Word.Application automation is not available on this system.");
  EXPECT_EQ(Value("X"), 1.0L);
  // The error jumps to label 10, past X = 3. X still reads 1 from the run before, while Y = 4
  // shows that the run went on.
  out = Play({"ONERROR GOTO 10", "MATLAB.NEW", "X = 3", "10: Y = 4"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Value("Y"), 4.0L);
  EXPECT_EQ(Value("X"), 1.0L);
  // TearDown empties the slots through the installed host, so the recording one has to be back by
  // then.
  InstallAutomationHost(&host_);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
