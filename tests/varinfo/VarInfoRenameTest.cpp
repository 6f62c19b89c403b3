// VarInfoRenameTest.cpp - renaming variables and arrays on OK of the
// Variable Information dialog's model: the name checks, the question and
// its answers, the name hash, the Equations text of the block (comments,
// CONVERT argument lists, whole names), the Diagram, the table titles and
// one undo step for every text change.
#include "varinfo/VarInfoRename.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "diagram/DiagramForm.h"
#include "editor/EquationEditor.h"
#include "editor/UndoRing.h"
#include "platform/FixedText.h"
#include "varinfo/VarInfoModel.h"

namespace kyv {
namespace KYV_TEST_UID {

TEST(VarInfoRename, LegalNames) {
  struct LegalCase {
    const char* name;
    char separator;
    bool legal;
  };
  const LegalCase cases[] = {
      {"Ab_9", ',', true},    {"x$", ',', true},     {"T[3]", ',', true},
      {"T[]", ',', true},     {"T[1,2]", ',', true}, {"T[1;2]", ';', true},
      {"T[1;2]", ',', false}, {"T[i]", ',', false},  {"T[1", ',', false},
      {"T[1]2", ',', false},  {"1A", ',', false},    {"_A", ',', false},
      {"", ',', false},       {"A B", ',', false},   {"A-B", ',', false},
      {"A(1)", ',', false},   {"A{", ',', false},    {"A\"", ',', false},
      {"A:B", ',', false},    {"A,B", ',', false},   {"A\xC0", ',', false},
      {"A^2", ',', false},
  };
  for (const LegalCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.separator);
    EXPECT_EQ(IsLegalVarName(c.name, c.separator), c.legal);
  }
}

// Where an old name is replaced in one statement or text.
TEST(VarInfoRename, ReplacesWholeNamesOutsideCommentsAndConvert) {
  struct TextCase {
    const char* text;
    RenameTexts r;
    const char* expected;
  };
  const TextCase cases[] = {
      {"x = 2*x + X1 + _x + \\x + ax {x} \"x\" + X",
       {"x", "X", false},
       "X = 2*X + X1 + _x + \\x + ax {x} \"x\" + X"},
      {"// x alone\nx = 1", {"x", "Z", false}, "// x alone\nZ = 1"},
      {"{ x { x } x }\nx=1", {"x", "Z", false}, "{ x { x } x }\nZ=1"},
      // T[1] and x$ are other variables than T and x.
      {"x + x[1] + x$ + x", {"x", "Z", false}, "Z + x[1] + x$ + Z"},
      {"a = CONVERT(ft, m)*m + m",
       {"m", "M2", false},
       "a = CONVERT(ft, m)*M2 + M2"},
      {"a = convert(ft, (m))*m", {"m", "M2", false}, "a = convert(ft, (m))*M2"},
      {"b = CONVERT(m,ft) + CONVERT(ft, m) + m",
       {"m", "q", false},
       "b = CONVERT(m,ft) + CONVERT(ft, m) + q"},
      {"a = CONVERT(m,\n ft) + m",
       {"m", "q", false},
       "a = CONVERT(m,\n ft) + q"},
      {"a = MYCONVERT(m) + m", {"m", "q", false}, "a = MYCONVERT(q) + q"},
      {"T[1] = TT[1] + t[2] + x_T[3] + T[i]",
       {"T[", "Y[", true},
       "Y[1] = TT[1] + Y[2] + x_T[3] + Y[i]"},
      {"T[1] = 2", {"T[1]", "U", false}, "U = 2"},
      {"xx = 1", {"x", "yx", false}, "xx = 1"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RenameInStatement(c.text, c.r), c.expected);
  }
}

// The main program follows a module whose own a, b and c share names with
// the main program's; T is an array, TT another one.
constexpr char kEquations[] =
    "MODULE M(a : b)\n"
    "  b = 2*a\n"
    "  c = a + 1 {a local}\n"
    "END\n"
    "x = 2 {x is a guess}\n"
    "y = x + 1 \"x again\"\n"
    "a = 3\n"
    "m = CONVERT(ft, m)*a\n"
    "DUPLICATE i=1,3\n"
    "  T[i] = i*x\n"
    "END\n"
    "TT[1] = T[1] + 5\n"
    "CALL M(x : z)\n";

class VarInfoRenameTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetEquations(kEquations);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    VarInfoModel::SetUnitsCheckOff(false);
  }
  static BlockRec& Module() { return *G().BlockList.at(1); }
  // Variable `name` of `block` by its name hash, 0 when none.
  static std::int32_t No(const std::string& name, BlockRec* block = nullptr) {
    G().CurrentBlock = block ? block : G().MainBlock;
    const std::int32_t n = GetVarNo(UpperAscii(name));
    G().CurrentBlock = G().MainBlock;
    ClearError();
    return std::max(n, 0);
  }
  static VariableRec& Var(const std::string& name) {
    return *VariableAt(*G().MainBlock, No(name));
  }
  static std::int32_t RowOf(const VarInfoModel& m, const std::string& name) {
    for (std::int32_t r = 0; r < m.Entries(); ++r)
      if (m.Cell(r, kVarInfoName, false).Text == name) return r;
    return -1;
  }
  static void TypeName(VarInfoModel& m, const std::string& row,
                       const std::string& name) {
    const std::int32_t r = RowOf(m, row);
    ASSERT_GE(r, 0) << row;
    m.SetEditText(r, kVarInfoName, name);
  }
  static void SelectModule(VarInfoModel& m) {
    for (std::size_t i = 0; i < m.Items().size(); ++i)
      if (m.Items()[i].Caption == "Module M")
        m.SelectItem(static_cast<std::int32_t>(i));
    ASSERT_EQ(m.Block(), &Module());
  }
  static VarInfoOkResult Ok(VarInfoModel& m) {
    return m.Ok(/*apply=*/false, /*ctrl_down=*/false, 700, 400);
  }
  static const std::string& Text() { return G().EquationsText.Text; }
  // The texts of the boxes shown since `from`.
  std::vector<std::string> Boxes(std::size_t from = 0) {
    std::vector<std::string> texts;
    for (std::size_t i = from; i < services().boxes.size(); ++i)
      texts.push_back(services().boxes[i].text);
    return texts;
  }
  static std::string Replaced(std::string text, const std::string& from,
                              const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
};

// x to X changes the letter case only: still a rename, asked about, and
// every x outside the comments becomes X; the name hash finds it.
TEST_F(VarInfoRenameTest, CaseOnlyRenameAsksAndSkipsComments) {
  const std::int32_t n = No("x");
  VarInfoModel m;
  m.Open({});
  TypeName(m, "x", "X");
  const VarInfoOkResult r = Ok(m);
  EXPECT_FALSE(r.StayOpen);
  EXPECT_TRUE(r.TextChanged);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "Change every occurrence of variable x in the main "
                         "program to X?"}));
  EXPECT_EQ(services().boxes.at(0).buttons, MessageKind(7).buttons);
  std::string expected = kEquations;
  for (const char* from : {"x = 2", "= x + 1", "i*x", "M(x :"}) {
    std::string to = from;
    to[to.find('x')] = 'X';
    expected = Replaced(expected, from, to);
  }
  EXPECT_EQ(Text(), expected);
  EXPECT_EQ(Var("X").Name, "X");
  EXPECT_EQ(No("X"), n);
}

// A refused name ends OK with the dialog open, the name still in its
// cell, the text as it was and nothing asked.
TEST_F(VarInfoRenameTest, RefusedNamesKeepTheDialogOpen) {
  struct RefusedCase {
    const char* row;
    const char* typed;
    int message;
    const char* text;
    const char* cell;  // the name cell afterwards
  };
  const RefusedCase cases[] = {
      {"x", "y", kMsgVarAlreadyDefined,
       "Variable x cannot be changed to y because variable y is already "
       "defined.",
       "y"},
      {"x", "Y", kMsgVarAlreadyDefined,
       "Variable x cannot be changed to Y because variable Y is already "
       "defined.",
       "Y"},
      {"x", "1A", kMsgIllegalVarName, "1A is not a legal variable name.", "1A"},
      {"x", "x y", kMsgIllegalVarName, "x y is not a legal variable name.",
       "x y"},
      {"T[]", "TT", kMsgVarAlreadyDefined,
       "Variable T[] cannot be changed to TT[] because variable TT[] is "
       "already defined.",
       "TT[]"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    VarInfoModel m;
    m.Open({});
    m.SetShowArrays(c.row[1] != '[');
    TypeName(m, c.row, c.typed);
    const VarInfoOkResult r = Ok(m);
    EXPECT_TRUE(r.StayOpen);
    EXPECT_TRUE(r.RenameRefused);
    EXPECT_FALSE(r.TextChanged);
    EXPECT_EQ(ErrorNumber(), c.message);
    EXPECT_EQ(GetMessageText(ErrorNumber()), c.text);
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(Text(), kEquations);
    EXPECT_GE(RowOf(m, c.cell), 0);
    ClearError();
  }
}

// Renames before a refused one stay done; after the name is mended, the
// next OK asks only about the rest.
TEST_F(VarInfoRenameTest, ARefusalKeepsTheRenamesBeforeIt) {
  VarInfoModel m;
  m.Open({});
  TypeName(m, "x", "x2");
  TypeName(m, "y", "1y");
  EXPECT_TRUE(Ok(m).RenameRefused);
  EXPECT_EQ(ErrorNumber(), kMsgIllegalVarName);
  ClearError();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Text().find("x2 = 2"), std::string::npos);
  TypeName(m, "1y", "y2");
  const VarInfoOkResult r = Ok(m);
  EXPECT_FALSE(r.StayOpen);
  EXPECT_EQ(Boxes(1), (std::vector<std::string>{
                          "Change every occurrence of variable y in the main "
                          "program to y2?"}));
  EXPECT_NE(Text().find("y2 = x2 + 1"), std::string::npos);
  // Cancel now keeps the names the text holds.
  m.Cancel();
  EXPECT_GT(No("x2"), 0);
  EXPECT_GT(No("y2"), 0);
}

TEST_F(VarInfoRenameTest, NoPutsTheOldNameBack) {
  services().answers = {kResultNo};
  VarInfoModel m;
  m.Open({});
  TypeName(m, "y", "w");
  const VarInfoOkResult r = Ok(m);
  EXPECT_FALSE(r.StayOpen);
  EXPECT_FALSE(r.TextChanged);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Var("y").Name, "y");
  EXPECT_EQ(No("w"), 0);
  EXPECT_EQ(Text(), kEquations);
}

// T[] to Y[] with the arrays collapsed renames T[1..3] and every T[ that
// stands as a name; TT[1] stays.
TEST_F(VarInfoRenameTest, ArrayRenameMovesEveryElement) {
  std::vector<std::int32_t> numbers;
  for (const char* t : {"T[1]", "T[2]", "T[3]"}) numbers.push_back(No(t));
  VarInfoModel m;
  m.Open({});
  m.SetShowArrays(false);
  TypeName(m, "T[]", "Y");
  EXPECT_FALSE(Ok(m).StayOpen);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "Change every occurrence of array T[] in the main "
                         "program to Y[]?"}));
  for (int k = 1; k <= 3; ++k) {
    const std::string y = "Y[" + std::to_string(k) + "]";
    SCOPED_TRACE(y);
    EXPECT_EQ(No(y), numbers[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(Var(y).Name, y);
    EXPECT_EQ(No("T[" + std::to_string(k) + "]"), 0);
  }
  EXPECT_EQ(Text(), Replaced(Replaced(kEquations, "  T[i]", "  Y[i]"), "= T[1]",
                             "= Y[1]"));
  EXPECT_GT(No("TT[1]"), 0);
}

// "All" answers for the rest of the main program; the module asks again
// and its rename stays between the module's own bounds, where the main
// program's a is not touched.
TEST_F(VarInfoRenameTest, AllCoversTheRestOfTheBlockOnly) {
  services().answers = {kResultAll, kResultYes};
  VarInfoModel m;
  m.Open({});
  TypeName(m, "y", "y2");
  TypeName(m, "z", "z2");
  SelectModule(m);
  TypeName(m, "a", "a2");
  EXPECT_FALSE(Ok(m).StayOpen);
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{
                "Change every occurrence of variable y in the main program "
                "to y2?",
                "Change every occurrence of variable a in Module M to a2?"}));
  std::string expected = kEquations;
  for (const auto& [from, to] :
       std::vector<std::pair<std::string, std::string>>{
           {"M(a : b)", "M(a2 : b)"},
           {"2*a", "2*a2"},
           {"c = a + 1", "c = a2 + 1"},
           {"y = x", "y2 = x"},
           {"x : z)", "x : z2)"}})
    expected = Replaced(expected, from, to);
  EXPECT_EQ(Text(), expected);
  EXPECT_GT(No("a2", &Module()), 0);
  EXPECT_EQ(No("a", &Module()), 0);
  EXPECT_GT(No("a"), 0);
}

// A guess given as an expression follows both the variable it belongs to
// and the variable it names, and is still there after the next compile.
TEST_F(VarInfoRenameTest, BoundExpressionsFollow) {
  VarInfoModel m;
  m.Open({});
  const std::int32_t row = RowOf(m, "x");
  m.SetEditText(row, kVarInfoGuess, "y+1");
  ASSERT_TRUE(m.LeaveNotedCell());
  ASSERT_EQ(G().MainBlock->VarInfoEqnList,
            (std::vector<std::string>{"@1_X=y+1"}));
  TypeName(m, "x", "p");
  TypeName(m, "y", "q");
  EXPECT_FALSE(Ok(m).StayOpen);
  m.Close();
  EXPECT_EQ(G().MainBlock->VarInfoEqnList,
            (std::vector<std::string>{"@1_P=q+1"}));
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_EQ(G().MainBlock->VarInfoEqnList,
            (std::vector<std::string>{"@1_P=q+1"}));
  EXPECT_GT(No("@1_P"), 0);
  EXPECT_EQ(Var("p").GuessVarNo, No("@1_P"));
}

// A shorter name in the first module moves the second module's range:
// its header still has its u renamed.
TEST_F(VarInfoRenameTest, EditsMoveTheLaterBlocksRanges) {
  SetEquations(
      "MODULE M1(alpha : beta)\n  beta = alpha*alpha\nEND\n"
      "MODULE M2(u : v)\n  v = u + 1\nEND\n"
      "CALL M1(2 : p)\nCALL M2(p : q)\n");
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  VarInfoModel m;
  m.Open({});
  for (const auto& [caption, row, name] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"Module M1", "alpha", "a"}, {"Module M2", "u", "w"}}) {
    for (std::size_t i = 0; i < m.Items().size(); ++i)
      if (m.Items()[i].Caption == caption)
        m.SelectItem(static_cast<std::int32_t>(i));
    TypeName(m, row, name);
  }
  EXPECT_FALSE(Ok(m).StayOpen);
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Text(),
            "MODULE M1(a : beta)\n  beta = a*a\nEND\n"
            "MODULE M2(w : v)\n  v = w + 1\nEND\n"
            "CALL M1(2 : p)\nCALL M2(p : q)\n");
}

// A rename in the main program reaches the Diagram (every occurrence in a
// statement) and the Parametric table's titles.
TEST_F(VarInfoRenameTest, DiagramAndTableTitlesFollow) {
  DiagramFormRec& d = DiagramFormState();
  auto item = std::make_unique<DiagramTextRec>();
  item->TextType = DiagTextType::inputvar;
  item->VarName = "x";
  item->DropDown = TDropDown{{"x low//x=1+x", "x", "high//X=x^2"}, 2};
  d.TextList.push_back(std::move(item));
  auto box = std::make_unique<TmyCheckBox>();
  box->DoWhenChecked = {"x=x+1 {x}", "y=3"};
  box->DowhenNotChecked = {"xx=x"};
  d.CheckButtonList.push_back(std::move(box));
  auto group = std::make_unique<TmyRadioGroup>();
  group->Items = {{"one", {"x=1"}}, {"two", {"x = 2*x"}}};
  d.RadioGroupList.push_back(std::move(group));
  auto table = std::make_unique<MultipleTableRec>();
  for (const auto& [name, title] :
       std::vector<std::pair<std::string, std::string>>{{"x", "x\r[m]"},
                                                        {"y", "y"}}) {
    auto link = std::make_unique<TDataLink>();
    link->VarNo = No(name);
    link->Title = title;
    table->Links.push_back(std::move(link));
  }
  TableData().TableLists[kParametricKind].push_back(std::move(table));

  VarInfoModel m;
  m.Open({});
  TypeName(m, "x", "p");
  EXPECT_FALSE(Ok(m).StayOpen);
  const DiagramTextRec& t = *d.TextList[0];
  EXPECT_EQ(t.VarName, "p");
  EXPECT_EQ(t.DropDown->Items,
            (std::vector<std::string>{"x low//p=1+p", "x", "high//p=p^2"}));
  EXPECT_EQ(t.DropDown->ItemIndex, 2);
  EXPECT_EQ(d.CheckButtonList[0]->DoWhenChecked,
            (std::vector<std::string>{"p=p+1 {x}", "y=3"}));
  EXPECT_EQ(d.CheckButtonList[0]->DowhenNotChecked,
            (std::vector<std::string>{"xx=p"}));
  EXPECT_EQ(d.RadioGroupList[0]->Items[1].DowhenChecked,
            (std::vector<std::string>{"p = 2*p"}));
  const auto& links = TableData().TableLists[kParametricKind][0]->Links;
  EXPECT_EQ(links[0]->Title, "p\r[m]");
  EXPECT_EQ(links[1]->Title, "y");
}

// Two renames in one OK are one step of the Equations window's undo ring.
TEST_F(VarInfoRenameTest, OneUndoTakesEveryRenameBack) {
  EquationEditorModel editor(G().EquationsText);
  UndoRing ring;
  int snapshots = 0;
  VarInfoModel m;
  m.RenameEditor = &editor;
  m.BeforeRenameEdit = [&] {
    ++snapshots;
    ring.SaveUndoSnapshot(editor);
  };
  // The caret at the end stays there: four x and two a of the main
  // program grow by one character each.
  const auto end = static_cast<std::int32_t>(Text().size());
  m.Open({end, ""});
  TypeName(m, "x", "x2");
  TypeName(m, "a", "a2");
  const VarInfoOkResult r = Ok(m);
  EXPECT_TRUE(r.TextChanged);
  EXPECT_EQ(r.Caret, end + 6);
  EXPECT_EQ(snapshots, 1);
  EXPECT_NE(editor.Text().find("a2 = 3"), std::string::npos);
  EXPECT_NE(editor.Text().find("x2 = 2"), std::string::npos);
  ASSERT_TRUE(ring.RestoreUndoSnapshot(editor, /*undo=*/true));
  EXPECT_EQ(editor.Text(), kEquations);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
