// DiagramInputsTest.cpp - the statements a calculation takes from the
// Diagram window: which inputs take part, repeated and clashing inputs,
// drop-down entries with statements, string inputs, buttons, a batch
// run's input file, and whole solves through the engine entry.
#include "diagram/DiagramInputs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "core/document/VariableTable.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"
#include "core/text/StringTable.h"
#include "core/model/WindowLinksArea.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "entry/EngineEntry.h"
#include "platform/FileRead.h"

namespace kyv {
namespace KYV_TEST_UID {

using Texts = std::vector<std::string>;

// Builds the controls of a Diagram window in the shared form state, gathers the statements they
// add to a calculation, and checks their text, order, count and side effects. The helpers append
// variables to the main block and records to the form's lists. Gather then marks the window as
// shown, opens a run that asks for diagram inputs and collects the statement texts, while
// SolveWithDiagram takes the same controls through a whole solve. The form, the main block and the
// warning list outlive a loop pass, so a case loop that refills a list clears it first.
class DiagramInputsTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  // The index is read from NVars after the add, so it relies on a new variable being put last. The
  // default value is the marker for an input not set, which lets a test supply the number through
  // Guess or HoldValue instead.
  static std::int32_t Var(const char* name, Real value = kInputNotSet) {
    AddVariable(*G().MainBlock, name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableAt(*G().MainBlock, n)->Value = value;
    return n;
  }
  // Dereferences the lookup without a check, so n must be the index of an existing variable.
  static VariableRec& V(std::int32_t n) { return *VariableAt(*G().MainBlock, n); }
  // The list owns the record through a unique_ptr, so the returned reference survives later
  // additions but dangles once TextList is cleared.
  static DiagramTextRec& Input(std::int32_t var_no, std::int32_t window_no = 0) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::inputvar;
    t->VarNo = var_no;
    t->WindowNo = window_no;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  // A new box starts unchecked and not acting on a change, so a test that sets nothing more gets
  // the second list of statements.
  static TmyCheckBox& CheckBox(Texts checked, Texts unchecked) {
    auto c = std::make_unique<TmyCheckBox>();
    c->DoWhenChecked = std::move(checked);
    c->DowhenNotChecked = std::move(unchecked);
    Form().CheckButtonList.push_back(std::move(c));
    return *Form().CheckButtonList.back();
  }
  // The gathering of a calculation that asked for the diagram's inputs.
  static Texts Gather(RunPolicy policy = RunPolicy::MenuCommand) {
    // Without this flag the gathering comes back empty, whatever the controls hold.
    G().DiagramWindowShown = true;
    // The scope is a named local so that it is still open while the inputs are gathered below.
    const RunScope run(policy, nullptr, /*diagram_inputs=*/true);
    Texts out;
    for (const DiagramStatementRec& s : GatherDiagramInputs())
      out.push_back(s.text);
    return out;
  }
  static CalcOutcome SolveWithDiagram() {
    G().DiagramWindowShown = true;
    CalcRequest request;
    // Asks the engine entry for the diagram's inputs; the window flag set above is the other half
    // of the condition.
    request.use_diagram_inputs = true;
    return Solve(request);
  }
};

// An assignment, END as a whole word, a name ending in .hide or .show in either case, a $
// directive and a CALL are queued. ENDING is turned away because END has to stand alone.
TEST_F(DiagramInputsTest, OnlyStatementsQualifyAndHideGoesFirst) {
  struct Case {
    const char* text;
    bool queued;
  };
  const Case cases[] = {
      {"x=1", true},          {"end", true},      {"a.hide", true},
      {"b.SHOW", true},       {"$TABSTOPS 1", true}, {"call f(1:y)", true},
      {"just words", false},  {"", false},        {"ENDING", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<DiagramStatementRec> list;
    AddDiagramStatement(list, c.text, -1);
    EXPECT_EQ(list.size(), c.queued ? 1U : 0U);
  }
  std::vector<DiagramStatementRec> list;
  // The hide statement is added last and still comes out first, while x=1 moves down to second
  // place.
  for (const char* t : {"x=1", "y=2", "z.HIDE"}) AddDiagramStatement(list, t, -1);
  ASSERT_EQ(list.size(), 3U);
  EXPECT_EQ(list[0].text, "z.HIDE");
  EXPECT_EQ(list[1].text, "x=1");
}

// A variable is on when its value rounds to 1: 0.6 is on, 0.4 and -2 are off. When the value is
// the not-set marker, HoldValue decides instead.
TEST_F(DiagramInputsTest, IsVarOnRoundsTheValueOrItsKeptValue) {
  struct Case {
    const char* name;
    Real value;
    Real hold;
    bool on;
  };
  const Case cases[] = {
      {"1", 1.0L, kNoValue, true},
      {"0.6 rounds to 1", 0.6L, kNoValue, true},
      {"0.4 rounds to 0", 0.4L, kNoValue, false},
      {"negative", -2.0L, kNoValue, false},
      {"marker reads kept 1", kInputNotSet, 1.0L, true},
      {"marker reads kept 0", kInputNotSet, 0.0L, false},
      {"no value cannot be rounded", kNoValue, kNoValue, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t n = Var("h", c.value);
    V(n).HoldValue = c.hold;
    EXPECT_EQ(IsVarOn(n), c.on);
  }
  // Indexes just below and just above the valid range 1 .. NVars read as off and must not reach a
  // variable record.
  EXPECT_FALSE(IsVarOn(0));
  EXPECT_FALSE(IsVarOn(G().MainBlock->NVars + 1));
}

TEST_F(DiagramInputsTest, NothingWithoutTheWindowOrTheRequest) {
  const std::int32_t x = Var("x");
  // Value stays at the marker, so the statement gets its number from Guess and reads x=2.
  V(x).Guess = 2.0L;
  Input(x);
  G().DiagramWindowShown = false;
  {
    // The braces close this run before the next one opens with another setting.
    const RunScope run(RunPolicy::MenuCommand, nullptr, true);
    EXPECT_TRUE(GatherDiagramInputs().empty());
  }
  G().DiagramWindowShown = true;
  {
    const RunScope run(RunPolicy::MenuCommand, nullptr, false);
    EXPECT_TRUE(GatherDiagramInputs().empty());
  }
  // The same input with both conditions met gives its statement, which shows that the empty
  // results above came from the flags and not from the input.
  EXPECT_EQ(Gather(), Texts{"x=2"});
}

TEST_F(DiagramInputsTest, CheckBoxesAndRadioGroupsTakePartWhenShown) {
  // The value 1 counts as on for the box that names this variable in HideVarNo.
  const std::int32_t hide = Var("hide", 1.0L);
  CheckBox({"a=1"}, {"a=0"}).Checked = true;
  CheckBox({"b=1"}, {"b=0"});
  CheckBox({"c=1"}, {"c=0"}).HideVarNo = hide;  // hidden by a value of 1
  CheckBox({"d=1"}, {"d=0"}).Hidden = true;
  auto r = std::make_unique<TmyRadioGroup>();
  r->Items = {{"one", {"e=1"}}, {"two", {"e=2", "f=2"}}};
  // The index counts from 0, so 1 picks "two" with its two statements.
  r->ItemIndex = 1;
  Form().RadioGroupList.push_back(std::move(r));
  auto none = std::make_unique<TmyRadioGroup>();
  none->Items = {{"one", {"g=1"}}};
  Form().RadioGroupList.push_back(std::move(none));  // nothing chosen
  EXPECT_EQ(Gather(), (Texts{"a=1", "b=0", "e=2", "f=2"}));
  // Statements are counted, not controls: one from each of the two boxes shown plus two from the
  // radio group make 4.
  EXPECT_EQ(G().DiagramInputCount, 4);
  // A diagram update takes only the controls that act on a change.
  Form().CheckButtonList[1]->ExecuteonChange = true;
  // Box a and the radio group are still shown but drop out, since neither is set to act on a
  // change.
  EXPECT_EQ(Gather(RunPolicy::DiagramUpdate), Texts{"b=0"});
}

// A click changes what the control adds, the mirrors the .VAR file takes,
// and asks for an update only when the control acts on a change.
TEST_F(DiagramInputsTest, ClickedControlsChangeTheirStatementsAndMirrors) {
  TmyCheckBox& acting = CheckBox({"y=5"}, {"y=0"});
  acting.ExecuteonChange = true;
  TmyCheckBox& quiet = CheckBox({"z=1"}, {});
  auto r = std::make_unique<TmyRadioGroup>();
  r->Items = {{"one", {"x=1"}}, {"two", {"x=2"}}};
  Form().RadioGroupList.push_back(std::move(r));
  TmyRadioGroup& group = *Form().RadioGroupList.back();
  EXPECT_EQ(Gather(), (Texts{"y=0"}));  // no button chosen adds nothing
  // The result is the box's ExecuteonChange: true for the acting box, false for the quiet one,
  // although both change state.
  EXPECT_TRUE(ToggleCheckBox(acting));
  EXPECT_FALSE(ToggleCheckBox(quiet));
  EXPECT_FALSE(ChooseRadioButton(group, 1));
  EXPECT_FALSE(ChooseRadioButton(group, 1));  // no change
  // The group has two buttons, so index 5 is refused and the choice stays at 1, as x=2 below
  // confirms.
  EXPECT_FALSE(ChooseRadioButton(group, 5));  // no such button
  EXPECT_EQ(Gather(), (Texts{"y=5", "z=1", "x=2"}));
  // The mirrors hold one entry per control in list order, here both boxes checked and the second
  // button chosen.
  EXPECT_EQ(WindowLinks().DiagramCheckBoxStates, (std::vector<bool>{true, true}));
  EXPECT_EQ(WindowLinks().DiagramRadioGroupItems, std::vector<std::int32_t>{1});
  // In an update only the acting box takes part.
  EXPECT_EQ(Gather(RunPolicy::DiagramUpdate), (Texts{"y=5"}));
  // The second toggle unchecks the box again, so the update now takes y=0 from its other list.
  EXPECT_TRUE(ToggleCheckBox(acting));
  EXPECT_EQ(Gather(RunPolicy::DiagramUpdate), (Texts{"y=0"}));
  EXPECT_EQ(WindowLinks().DiagramCheckBoxStates, (std::vector<bool>{false, true}));
}

// The first input in the list wins and the warning names the window of the later one. Hot areas
// are numbered from 1, so window 1 is Pump, while window 7 has no hot area and is reported as the
// main window.
TEST_F(DiagramInputsTest, RepeatedInputGivesOneStatementAndAWarning) {
  const std::int32_t x = Var("x");
  V(x).Guess = 2.0L;
  auto area = std::make_unique<HotAreaRec>();
  area->Name = "Pump";
  area->theForm = std::make_unique<DiagramWindowRec>();
  Form().HotAreaList.push_back(std::move(area));
  struct Case {
    const char* name;
    std::int32_t window_no;
    const char* place;
  };
  const Case cases[] = {
      {"main window", 0, "the Main Diagram window"},
      {"beyond the hot areas", 7, "the Main Diagram window"},
      {"hot area", 1, "Pump"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Inputs left from the case before would count as further repeats and add warnings of their
    // own.
    Form().TextList.clear();
    G().WarningList.clear();
    Input(x);
    Input(x, c.window_no);
    EXPECT_EQ(Gather(), Texts{"x=2"});
    ASSERT_EQ(G().WarningList.size(), 1U);
    EXPECT_EQ(G().WarningList[0],
              std::string("Variable x appears to be set as an input in the "
                          "Diagram Window in more than one place.  The input "
                          "in ") + c.place + " was ignored.");
  }
}

// Text after "//" in the chosen entry is split into statements, and a piece that asks with "=?" is
// dropped. The separator is a semicolon under a decimal point; under a decimal comma a colon
// splits too, except within a CALL, whose colon belongs to its argument list.
TEST_F(DiagramInputsTest, DropDownEntrySetsItsStringAndQueuesItsStatements) {
  struct Case {
    const char* name;
    char decimal;
    const char* entry;
    Texts queued;
  };
  const Case cases[] = {
      {"semicolon", '.', "Water // T=300; P=100", {"T=300", "P=100"}},
      {"asks are dropped", '.', "Air // T=300; P =?", {"T=300"}},
      {"colon under a comma", ',', "Water // T=300: P=100", {"T=300", "P=100"}},
      {"CALL stays whole", ',', "Pipe // CALL f(1: y)", {"CALL f(1: y)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The separator and the character sets are separate state, so both are set to keep them in
    // agreement.
    G().DecimalSeparator = c.decimal;
    SetSeparatorCharacterSets(c.decimal);
    Form().TextList.clear();
    const std::int32_t s = Var("fluid$");
    DiagramTextRec& t = Input(s);
    // Index 1 is the second entry, so "other" must not turn up in the results.
    t.DropDown = TDropDown{{"other", c.entry}, 1};
    EXPECT_EQ(Gather(), c.queued);
    EXPECT_EQ(t.theText, c.entry);
    // A string variable's Value is the number StoreStringValue gives for its text. The check
    // relies on the same text giving the same number again.
    EXPECT_EQ(V(s).Value, static_cast<Real>(StoreStringValue(c.entry)));
    EXPECT_EQ(V(s).InUse, -1);
    EXPECT_TRUE(G().DiagramStringInputs.empty());  // the entry holds "//"
  }
}

// A string input adds no statement: its variable is fixed at once and an assignment goes to
// DiagramStringInputs. Check box statements come before those of the input boxes, so x=1.5 is
// last.
TEST_F(DiagramInputsTest, StringInputIsFixedAndListedDirectivesNotCounted) {
  const std::int32_t s = Var("name$");
  const std::int32_t x = Var("x");
  V(x).HoldValue = 1.5L;
  Input(s).theText = "steel";
  Input(x);
  CheckBox({}, {"$TABSTOPS 1", "y=1"});
  EXPECT_EQ(Gather(), (Texts{"$TABSTOPS 1", "y=1", "x=1.5"}));
  EXPECT_EQ(V(s).InUse, -1);
  EXPECT_TRUE(V(s).DidJCCalc);
  EXPECT_EQ(V(s).Value, static_cast<Real>(StoreStringValue("steel")));
  // A hex escape takes in all hex digits that follow it. The n and the = end these two, but a name
  // starting with a to f would need the literal split.
  EXPECT_EQ(G().DiagramStringInputs, Texts{"\x01name$\x02='steel'"});
  // y=1, x=1.5 and the string; the directive is not an input.
  EXPECT_EQ(G().DiagramInputCount, 3);
}

// A load button finds its variable by the index in LinkButtonNo. A lookup link builds the name
// from its caption instead: " My table " is trimmed, its inner blank becomes an underscore and $
// is added. The save button adds nothing.
TEST_F(DiagramInputsTest, ButtonsGiveFileNamesToStringVariables) {
  const std::int32_t f = Var("file$");
  auto load = std::make_unique<TPlotButton>();
  load->ButtonType = TButtonType::LoadBButton;
  load->LinkButtonNo = f;
  load->LinkButtonFileName = "case1.var";
  Form().ButtonList.push_back(std::move(load));
  auto lookup = std::make_unique<TPlotButton>();
  lookup->ButtonType = TButtonType::LinkBButton;
  lookup->LinkButtonNo = kLookupFileLink;
  lookup->Caption = " My table ";
  lookup->LinkButtonFileName = "PIPES";
  Form().ButtonList.push_back(std::move(lookup));
  auto save = std::make_unique<TPlotButton>();
  save->ButtonType = TButtonType::SaveBButton;
  save->Caption = "Save";
  save->LinkButtonFileName = "out.var";
  Form().ButtonList.push_back(std::move(save));
  EXPECT_EQ(Gather(), (Texts{"file$='case1.var'", "My_table$='PIPES'"}));
}

TEST_F(DiagramInputsTest, InputFileStandsInForTheWindow) {
  const std::filesystem::path file = temp_.path() / "inputs.txt";
  // The temporary stream is destroyed at the end of this statement, so the file is written and
  // closed before it is read.
  std::ofstream(file) << "x=1\ny=2\nz=3\n$TABSTOPS 1\n";
  G().DiagramInputFile = file;
  G().DiagramWindowShown = true;
  // Diagram inputs are not requested here, yet the file's four lines are gathered; the directive
  // is among them but is left out of the count of 3.
  const RunScope run(RunPolicy::Batch, nullptr, false);
  const std::vector<DiagramStatementRec> list = GatherDiagramInputs();
  EXPECT_EQ(list.size(), 4U);
  EXPECT_EQ(G().DiagramInputCount, 3);
  EXPECT_FALSE(G().DiagramWindowShown);
}

// A file that cannot be read stops the solve with its numbered error,
// written beside it.
TEST_F(DiagramInputsTest, UnreadableInputFileWritesItsError) {
  const std::filesystem::path missing = temp_.path() / "missing.txt";
  const std::filesystem::path fifo = temp_.path() / "pipe.txt";
  // Opening a FIFO for reading normally waits for a writer, and none ever comes, so the test can
  // finish only if the reader turns such a file away.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path large = temp_.path() / "large.txt";
  std::ofstream(large).close();
  // One byte over the limit, reached by setting the size instead of writing the contents.
  std::filesystem::resize_file(large, kMaxEquationFileBytes + 1);
  struct Case {
    const char* name;
    std::filesystem::path file;
    const char* starts;
  };
  const Case cases[] = {
      {"missing", missing, "File "},
      {"FIFO", fifo, ""},
      {"too large", large, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().DiagramInputFile = c.file;
    // These equations need no inputs, so the input file is the one thing that can go wrong.
    SetEquations("y=1");
    (void)Solve(CalcRequest{});
    std::filesystem::path err = c.file;
    // The extension is replaced, not appended: missing.txt gives missing.ERR in the same
    // directory.
    err.replace_extension(".ERR");
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(c.file.string()), std::string::npos) << text.str();
    // An empty start matches any text, so the wording is checked for the missing file alone; the
    // other two need only name their path.
    EXPECT_TRUE(text.str().starts_with(c.starts)) << text.str();
  }
}

TEST_F(DiagramInputsTest, InputsSolveWithTheEquations) {
  // Compiling first creates x, since the input box refers to its variable by index.
  SetEquations("y = 2*x");
  (void)Compile(CalcRequest{});
  const std::int32_t x = GetVarNo(*G().MainBlock, "x");
  ASSERT_GT(x, 0);
  V(x).Value = 3.0L;  // as a commit leaves it
  Input(x);
  const CalcOutcome outcome = SolveWithDiagram();
  ASSERT_TRUE(outcome.solved) << outcome.error;
  const std::int32_t y = GetVarNo(*G().MainBlock, "y");
  // The input supplies x=3, which the equations lack, and y = 2*3 = 6.
  EXPECT_EQ(V(y).Value, 6.0L);
  EXPECT_EQ(G().DiagramInputCount, 1);
}

// The equations fix x at 4 and the diagram offers 3. Neither value is preferred: the solve stops
// and a message box names the variable.
TEST_F(DiagramInputsTest, InputTheEquationsSetStops) {
  SetEquations("x = 4\ny = 2*x");
  (void)Compile(CalcRequest{});
  const std::int32_t x = GetVarNo(*G().MainBlock, "x");
  ASSERT_GT(x, 0);
  V(x).Value = 3.0L;
  Input(x);
  const CalcOutcome outcome = SolveWithDiagram();
  EXPECT_FALSE(outcome.solved);
  ASSERT_FALSE(services().boxes.empty());
  EXPECT_NE(services().boxes.back().text.find(
                "x has already been specified in the Equations, Diagram or "
                "Parametric Table windows."),
            std::string::npos)
      << services().boxes.back().text;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
