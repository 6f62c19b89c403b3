// ExchangeFileTest.cpp - the ".KYV_" exchange text: what it keeps of a
// document, the numbers of either decimal convention, and the lines that
// stop a read.
#include "files/ExchangeFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "files/DocumentReader.h"
#include "files/EquationText.h"

namespace kyv {
namespace KYV_TEST_UID {

// 16 significant digits after the point keep a value to about 1e-17.
constexpr Real kSixteenDigits = 1e-16L;

// The fixture starts each test from a reset document and an empty message list, with a temporary
// folder as the working folder. Tests hand file text to Open, either built by BuildExchangeText
// from variables made with Add or typed out byte by byte. Open runs the common document reader,
// and the result is then looked up in shared state: the variables through Find, the equations
// window text, the error number and text, and the message boxes shown.
class ExchangeFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ResetDocument();
    SettingsState().WorkingFolder = dir_.path();
  }

  // Adds `name` to the main block, listed in alphabetical order after the
  // ones added before it.
  VariableRec& Add(const std::string& name) {
    AddVariable(name);
    BlockRec& main = *DocumentState().MainBlock;
    // AlphaVar is used from index 1, so it needs one slot more than NVars. After T and x it holds
    // 1 and 2 at indexes 1 and 2. The order is simply the order of the calls, so a test must add
    // its names alphabetically.
    main.AlphaVar.resize(static_cast<std::size_t>(main.NVars) + 1);
    main.AlphaVar[static_cast<std::size_t>(main.NVars)] = main.NVars;
    main.NAlphaVar = main.NVars;
    return *main.Variable.back();
  }

  bool Open(const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the reader opens it. Binary mode keeps CR, LF and high bytes exactly as the test
    // wrote them.
    std::ofstream(dir_.path() / "doc.KYV_", std::ios::binary) << bytes;
    return ReadDocumentFile(table_, {"doc.KYV_"});
  }

  static VariableRec* Find(std::string_view name) {
    // GetVarNo counts from 1 and gives 0 for an unknown name, hence the null result and the index
    // n - 1.
    const std::int32_t n = GetVarNo(name);
    if (n == 0) return nullptr;
    return DocumentState().MainBlock->Variable[n - 1].get();
  }

  TempDir dir_;
  DocumentSectionTable table_;
};

TEST_F(ExchangeFileTest, WrittenUnderCommaReadsBackWhatTheFormatKeeps) {
  // The comma is the setting most likely to leak into the written numbers; the file must use the
  // point regardless of it.
  SettingsState().DecimalSeparator = ',';
  WindowLinks().EquationsText.Text = "T = 20 [\xB0" "C]\nx^2 = 4\n";
  VariableRec& t = Add("T");
  t.Guess = 1.0L / 3.0L;
  t.Lower = -kInfinity;
  t.Upper = 1250.5L;
  t.Units = "\xB0" "C";
  // Neither the degree sign in the units nor the engineering style can be held by the format, so
  // both are chosen here to show what they turn into.
  t.DisplayF = {DecStyle::EngDecimal, 4};
  VariableRec& x = Add("x");
  x.Guess = -3.0L;
  x.Lower = -10.0L;
  x.Upper = kInfinity;
  x.DisplayF = {DecStyle::FixedDecimal, 2};
  const std::string text = BuildExchangeText("01/02/2027 10:00:00");
  ASSERT_TRUE(text.starts_with("A1.03\t0\t0\t01/02/2027 10:00:00\t"));
  // The text ends in a line break, so it counts as 3 lines: two equations and the empty line
  // behind them. The 2 that follows is the number of variables.
  EXPECT_NE(text.find("\r\n3\r\nT = 20 [\xB0" "C]\r\nx^2 = 4\r\n\r\n2\r\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("\r\n0\r\n"));
  // This searches the whole text, so it works only while the equations and units above hold no
  // comma themselves.
  EXPECT_EQ(text.find(','), std::string::npos) << "numbers use the point";

  ResetDocument();
  ASSERT_TRUE(Open(text));
  EXPECT_EQ(WindowLinks().EquationsText.Text, "T = 20 [\xB0" "C]\nx^2 = 4\n");
  const VariableRec* t2 = Find("T");
  const VariableRec* x2 = Find("x");
  ASSERT_TRUE(t2 && x2);
  // One third has no finite decimal form and comes back only nearly equal. The other numbers here,
  // such as 1250.5 and -3, are exact in both decimal and binary, so they are compared for
  // equality.
  EXPECT_NEAR(t2->Guess, 1.0L / 3.0L, kSixteenDigits);
  EXPECT_EQ(t2->Lower, -kInfinity);
  EXPECT_EQ(t2->Upper, 1250.5L);
  // The degree sign is dropped from the units field only; the same byte in the equation text came
  // back intact.
  EXPECT_EQ(t2->Units, "C");
  // Style and digits are separate fields: the engineering style falls back to Auto, while its 4
  // digits are kept.
  EXPECT_EQ(t2->DisplayF.Style, DecStyle::Auto);
  EXPECT_EQ(t2->DisplayF.Digits, 4);
  // Units read from the file count as set by the user, not as derived from an equation.
  EXPECT_FALSE(t2->AutoSetUnits);
  EXPECT_EQ(x2->Guess, -3.0L);
  EXPECT_EQ(x2->Lower, -10.0L);
  EXPECT_EQ(x2->Upper, kInfinity);
  EXPECT_EQ(x2->DisplayF.Style, DecStyle::FixedDecimal);
  EXPECT_EQ(x2->DisplayF.Digits, 2);
}

TEST_F(ExchangeFileTest, CommaNumbersOfOtherWritersRead) {
  // The fields of a variable line are name, guess, lower bound, upper bound, units, style letter
  // and digits. Here 1,5E+00 must give 1.5, and INFINITY in capitals is accepted as well as the
  // lower-case word.
  ASSERT_TRUE(Open("A1.03\r\n1\r\ny = 2\r\n1\r\n"
                   "y\t1,5E+00\t-2,25\tINFINITY\tm\tE\tx\r\n0\r\n"));
  const VariableRec* y = Find("y");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->Guess, 1.5L);
  EXPECT_EQ(y->Lower, -2.25L);
  EXPECT_EQ(y->Upper, kInfinity);
  EXPECT_EQ(y->DisplayF.Style, DecStyle::FloatDecimal);
  EXPECT_EQ(y->DisplayF.Digits, 3) << "digits that are no number give 3";
}

TEST_F(ExchangeFileTest, DamagedDigitsAndUnitsTakeTheDefaults) {
  // Variable y has a bell character in its units and 250 as its digits; w has 9, the highest digit
  // count allowed. Only y may be altered, and the read as a whole still succeeds.
  ASSERT_TRUE(
      Open("A1.03\r\n1\r\ny = 2\r\n2\r\n"
           "y\t1\t0\t9\tm\a\tF\t250\r\n"
           "w\t1\t0\t9\tkg\tF\t9\r\n0\r\n"));
  const VariableRec* y = Find("y");
  const VariableRec* w = Find("w");
  ASSERT_NE(y, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(y->DisplayF, (DecForm{DecStyle::FixedDecimal, 3}));
  EXPECT_EQ(y->Units, "");
  EXPECT_EQ(w->DisplayF, (DecForm{DecStyle::FixedDecimal, 9}));
  EXPECT_EQ(w->Units, "kg");
  // Two boxes means that w caused none. The digits are reported before the units, although the
  // units come first in the line.
  ASSERT_EQ(services().boxes.size(), 2u);
  EXPECT_EQ(services().boxes[0].text,
            "The stored setting display digits of variable y = 250 is outside "
            "its range (0 to 9); the default 3 is used instead.");
  EXPECT_EQ(services().boxes[1].text,
            "The units of variable y stored in the file hold a control "
            "character; they are left empty.");
}

TEST_F(ExchangeFileTest, BadLinesStopWithTheirText) {
  struct Case {
    const char* name;
    const char* bytes;
    const char* text;
    bool reset;  // the document was replaced before the stop
  };
  // A wrong first line is refused before the open document is touched. Any later stop comes after
  // it was replaced, so reset is true even when the very first count is bad. A count must also fit
  // the lines left: 5 is refused where a single line follows.
  const Case cases[] = {
      {"not an exchange file", "B1.03\r\n0\r\n0\r\n",
       "Not a valid Android file", false},
      {"empty file", "", "Not a valid Android file", false},
      {"bad guess", "A\r\n1\r\na=1\r\n2\r\na\t2\t0\t9\t\tE\t3\r\nb\tx1\t0\t1\r\n",
       "x1 is an Invalid guess", true},
      {"bad lower bound", "A\r\n0\r\n1\r\nb\t1\tlow\t1\r\n",
       "low is an invalid lower bound", true},
      {"bad upper bound", "A\r\n0\r\n1\r\nb\t1\t0\t-INFINITY\r\n",
       "-INFINITY is an invalid upper bound", true},
      {"count is no number", "A\r\nthree\r\n", "three is an invalid count",
       true},
      {"count past the end", "A\r\n5\r\na=1\r\n", "5 is an invalid count",
       true},
      {"name is no name", "A\r\n0\r\n1\r\n\xE9t\xE9\t1\t0\t1\r\n",
       "\xE9t\xE9 is an invalid name", true},
      {"@ but no module copy", "A\r\n0\r\n1\r\n@1.a\t1\t0\t1\r\n",
       "@1.a is an invalid name", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDocument();
    // This text marks the old document: if it is still there after the read, nothing was replaced.
    WindowLinks().EquationsText.Text = "kept = 1";
    services().boxes.clear();
    EXPECT_FALSE(Open(c.bytes));
    // All these stops share one error number, so only the error text tells them apart.
    EXPECT_EQ(ErrorNumber(), kErrFreeText);
    EXPECT_EQ(ErrorState().ErrorText, c.text);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.text);
    // Both sides are booleans: the marker text must survive exactly when the case says the
    // document was not reset.
    EXPECT_EQ(WindowLinks().EquationsText.Text == "kept = 1", !c.reset);
  }
}

// An equation text longer than the Equations window holds is refused
// with 399, as every document reader refuses it; one of exactly the
// limit in two lines reads.
TEST_F(ExchangeFileTest, TextBeyondTheEditorLimitIs399) {
  const auto limit = static_cast<std::size_t>(kEditorCharacterLimit);
  // The refused size comes first, so the accepted one also shows that a read works again after a
  // refusal.
  for (const std::size_t characters : {limit + 1, limit}) {
    SCOPED_TRACE(characters);
    ResetDocument();
    services().boxes.clear();
    // Without this the error of the refused round would still be set when the next one starts.
    ClearError();
    // "x = 1", a line break, then a comment filling the rest.
    const std::string comment = "{" + std::string(characters - 8, 'c') + "}";
    const bool read = Open("A\r\n2\r\nx = 1\r\n" + comment + "\r\n0\r\n");
    EXPECT_EQ(read, characters == limit);
    if (read) {
      EXPECT_EQ(WindowLinks().EquationsText.Text.size(), limit);
      continue;
    }
    EXPECT_EQ(ErrorNumber(), kErrEditorCharacterLimit);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_NE(services().boxes[0].text.find("1,572,864"), std::string::npos);
    // A refused text is not cut to fit; the window is left empty.
    EXPECT_TRUE(WindowLinks().EquationsText.Text.empty());
  }
}

TEST_F(ExchangeFileTest, VariablesBeforeABadLineKeepTheirSettings) {
  // The file announces two variables. Line a is complete and is applied before line b stops the
  // read at the guess x1, so the false result does not undo what a received.
  EXPECT_FALSE(Open("A\r\n1\r\na=1\r\n2\r\na\t2\t0\t9\tkg\tF\t1\r\n"
                    "b\tx1\t0\t1\r\n"));
  const VariableRec* a = Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Guess, 2.0L);
  EXPECT_EQ(a->Upper, 9.0L);
  EXPECT_EQ(a->Units, "kg");
}

// A string variable's line carries no string: the name makes it a string
// variable again, shown as text, not as the number of its string.
TEST_F(ExchangeFileTest, StringVariablesReadBackAsStrings) {
  WindowLinks().EquationsText.Text = "a$ = 'Hello'\nx = 2";
  // A number is put into the guess of the string variable so that it would show up if the reader
  // treated a$ as an ordinary variable.
  Add("a$").Guess = 2.0L;
  Add("x").Guess = 5.0L;
  const std::string text = BuildExchangeText("");
  ResetDocument();
  ASSERT_TRUE(Open(text)) << ErrorState().ErrorText;
  const VariableRec* a = Find("a$");
  const VariableRec* x = Find("x");
  ASSERT_TRUE(a && x);
  EXPECT_TRUE(a->isStringVar);
  EXPECT_EQ(a->DisplayF.Style, DecStyle::StrVar);
  EXPECT_FALSE(x->isStringVar);
  EXPECT_EQ(x->Guess, 5.0L);
}

// The compile keeps a copy of each module variable per call in the main
// program, named "@block\call.name"; a file holding them reads, and the
// lines after them too.
TEST_F(ExchangeFileTest, ModuleCopiesOfTheMainProgramRead) {
  // The names cover one and two digit block numbers and an array index. The plain variable p comes
  // last, so finding its values shows that the reader did not stop at the copies.
  ASSERT_TRUE(Open("A1.03\r\n1\r\nCALL half(10 : p)\r\n3\r\n"
                   "@1\\1.a\t1\t-infinity\tinfinity\t\tA\t3\r\n"
                   "@12\\3.b[2]\t1\t-infinity\tinfinity\t\tA\t3\r\n"
                   "p\t4.5\t-infinity\tinfinity\tm\tA\t3\r\n0\r\n"))
      << ErrorState().ErrorText;
  EXPECT_NE(Find("@1\\1.a"), nullptr);
  const VariableRec* p = Find("p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Guess, 4.5L);
  EXPECT_EQ(p->Units, "m");
}

// A byte-order mark says the rest is UTF-8; CR LF, LF and CR alone each
// end a line.
TEST_F(ExchangeFileTest, ByteOrderMarkAndAnyLineEndsRead) {
  struct Case {
    const char* name;
    const char* bom;
    const char* end;
    const char* degree;  // the degree sign as the file holds it
  };
  // Without the mark the degree sign is the single byte B0; with it, the file holds C2 B0, which
  // must be converted to B0 on reading.
  const Case cases[] = {
      {"CR LF", "", "\r\n", "\xB0"},
      {"LF", "", "\n", "\xB0"},
      {"CR", "", "\r", "\xB0"},
      {"UTF-8 with CR LF", "\xEF\xBB\xBF", "\r\n", "\xC2\xB0"},
      {"UTF-8 with CR", "\xEF\xBB\xBF", "\r", "\xC2\xB0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A std::string is needed here, because two character pointers cannot be joined with +.
    const std::string end = c.end;
    std::string bytes = c.bom;
    bytes += "A1.03" + end + "2" + end + "T = 20 [" + c.degree + "C]" + end +
             "x^2 = 4" + end + "1" + end +
             "x\t-3\t-infinity\tinfinity\t\tA\t3" + end + "0" + end;
    ResetDocument();
    ASSERT_TRUE(Open(bytes)) << ErrorState().ErrorText;
    // The count of 2 covers just the two equations, so no line break follows the last one, unlike
    // a text saved with a trailing newline.
    EXPECT_EQ(WindowLinks().EquationsText.Text, "T = 20 [\xB0" "C]\nx^2 = 4");
    const VariableRec* x = Find("x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Guess, -3.0L);
  }
}

TEST(SplitAtTab, TakesTrimmedFieldsInTurn) {
  struct Case {
    const char* line;
    const char* first;
    const char* rest;
  };
  // The field is cut off together with its tab, and the rest keeps its leading blank until its own
  // turn. A last field without a tab loses only its leading blanks: "  last  " gives "last  ".
  const Case cases[] = {
      {" name \t 1.5\tm", "name", " 1.5\tm"},
      {"\t", "", ""},
      {"  last  ", "last  ", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    EXPECT_EQ(SplitAtTab(line), c.first);
    EXPECT_EQ(line, c.rest);
  }
}

}  // namespace
}  // namespace kyv
