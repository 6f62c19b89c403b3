// XptFileTest.cpp - the ".XPT" text export: reals that keep every 80-bit
// value, the variables a compiled document writes and the table columns
// renumbered to them, Lookup titles, line ends, the two format numbers and
// lines that stop a read.
#include "files/XptFile.h"

#include <gtest/gtest.h>

#include <cfloat>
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
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "files/DocumentReader.h"
#include "files/EquationText.h"
#include "platform/FileRead.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

class XptFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ResetDocument();
    SettingsState().WorkingFolder = dir_.path();
  }

  VariableRec& Add(const std::string& name) {
    AddVariable(name);
    return *DocumentState().MainBlock->Variable.back();
  }

  static VariableRec* Find(std::string_view name) {
    const std::int32_t n = GetVarNo(name);
    return n == 0 ? nullptr : DocumentState().MainBlock->Variable[n - 1].get();
  }

  static MultipleTableRec* Table(std::int32_t kind) {
    TableFormRec* form = TableForms()[kind].get();
    return form ? CurrentTableOf(*form) : nullptr;
  }

  bool Open(const std::string& bytes) {
    std::ofstream(dir_.path() / "doc.XPT", std::ios::binary) << bytes;
    return ReadDocumentFile(table_, {"doc.XPT"});
  }

  std::string OnDisk() const {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile(dir_.path() / "doc.XPT", bytes), 0);
    return std::string(bytes.begin(), bytes.end());
  }

  // The first lines of a file of format `format` up to its equations.
  static std::string Head(const char* format, int independents) {
    std::string text = std::string(format) + "\r\n0\r\n0\r\n0\r\n0\r\n1\r\n";
    text += "1.0\r\n1E-6\r\n1E-9\r\n250\r\n3600\r\n";
    text += "1\r\n2\r\n100\r\n1E-4\r\n2\r\n";
    for (int i = 1; i <= independents; ++i) text += std::to_string(i) + "\r\n";
    text += "4\r\n";
    return text;
  }

  TempDir dir_;
  DocumentSectionTable table_;
};

// Written as a variable's value and read back, each value is the same
// 80-bit number, subnormal ones and the sentinels included.
TEST_F(XptFileTest, RealsKeepEvery80BitValue) {
  const Real values[] = {0.0L,          -1.0L / 3.0L, 3.14159265358979323846L,
                         kNoValue,      kInfinity,    -kInfinity,
                         LDBL_MAX,      LDBL_MIN,     LDBL_TRUE_MIN,
                         -1e-4940L,     1e99L,        kNotSet};
  const std::size_t n = std::size(values);
  for (std::size_t i = 0; i < n; ++i) {
    Add("v" + std::to_string(i)).Value = values[i];
    const std::string text = XptReal(values[i]);
    EXPECT_GE(text.size(), 20u) << text;
  }
  const std::string text = BuildXptText();
  ResetDocument();
  ASSERT_TRUE(Open(text)) << ErrorState().ErrorText;
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(XptReal(values[i]));
    const VariableRec* v = Find("v" + std::to_string(i));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Value, values[i]);
  }
}

TEST_F(XptFileTest, DocumentWithoutTablesEndsWithTwoEmptyCounts) {
  WindowLinks().EquationsText.Text = "x = 2\ny = x";
  Add("x").Lower = -1e99L;
  Add("y").Lower = 0.0L;
  const std::string text = BuildXptText();
  EXPECT_TRUE(text.starts_with("-854\r\n"));
  EXPECT_TRUE(text.ends_with("\r\n0 0\r\n0 0\r\n")) << text;
  EXPECT_NE(text.find("\r\n2\r\nx = 2\r\ny = x\r\n2\r\nx\r\n"),
            std::string::npos);

  ASSERT_TRUE(Open(text));
  EXPECT_EQ(WindowLinks().EquationsText.Text, "x = 2\ny = x");
  ASSERT_TRUE(Find("x") && Find("y"));
  EXPECT_EQ(Find("x")->Lower, -kInfinity);
  EXPECT_EQ(Find("y")->Lower, 0.0L);
  EXPECT_EQ(Table(kParametricKind), nullptr);
}

// Line feeds alone, or carriage returns alone, end lines as CR LF does;
// the file itself is left as it is.
TEST_F(XptFileTest, AnyLineEndsReadAndTheFileStays) {
  WindowLinks().EquationsText.Text = "a = 1.5";
  Add("a").Guess = 7.25L;
  const std::string crlf = BuildXptText();
  for (const char* end : {"\n", "\r"}) {
    SCOPED_TRACE(end[0] == '\n' ? "LF" : "CR");
    std::string text;
    for (std::size_t i = 0; i < crlf.size(); ++i) {
      if (crlf.compare(i, 2, "\r\n") == 0) {
        text += end;
        ++i;
      } else {
        text += crlf[i];
      }
    }
    ResetDocument();
    ASSERT_TRUE(Open(text));
    EXPECT_EQ(WindowLinks().EquationsText.Text, "a = 1.5");
    ASSERT_NE(Find("a"), nullptr);
    EXPECT_EQ(Find("a")->Guess, 7.25L);
    EXPECT_EQ(OnDisk(), text);
  }
}

// A byte-order mark before the format number is no part of it, and the
// variables the compile keeps for each MODULE call ("@block\call.name")
// read as the document kept them.
TEST_F(XptFileTest, ByteOrderMarkAndModuleCopiesRead) {
  WindowLinks().EquationsText.Text = "CALL half(10 : p)";
  Add("@1\\1.a").Guess = 10.0L;
  Add("p").Guess = 4.5L;
  const std::string text = "\xEF\xBB\xBF" + BuildXptText();
  ResetDocument();
  ASSERT_TRUE(Open(text)) << ErrorState().ErrorText;
  EXPECT_EQ(WindowLinks().EquationsText.Text, "CALL half(10 : p)");
  ASSERT_TRUE(Find("@1\\1.a") && Find("p"));
  EXPECT_EQ(Find("@1\\1.a")->Guess, 10.0L);
  EXPECT_EQ(Find("p")->Guess, 4.5L);
}

// A first equation line "{$DS.}" or "{$DS,}" names the separator the
// equations were written with, as in a text document: the line is no part
// of the equations, which are rewritten to the user's convention.
TEST_F(XptFileTest, SeparatorMarkLineIsTakenAsInTextDocuments) {
  struct MarkCase {
    const char* Name;
    const char* Written;  // the equation text in the file
    char User;            // the user's decimal separator
    const char* Read;     // the Equations window's text
  };
  const MarkCase cases[] = {
      {"point under comma", "{$DS.}\nx = 1.5 + max(2.25, 3)", ',',
       "x = 1,5 + max(2,25; 3)"},
      {"point under point", "{$DS.}\nx = 1.5 + max(2.25, 3)", '.',
       "x = 1.5 + max(2.25, 3)"},
      {"comma under point", "{$DS,}\nx = 1,5 + max(2,25; 3)", '.',
       "x = 1.5 + max(2.25, 3)"},
      {"no mark stays", "x = 1.5", ',', "x = 1.5"},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetDocument();
    SettingsState().DecimalSeparator = '.';
    WindowLinks().EquationsText.Text = c.Written;
    const std::string text = BuildXptText();
    ResetDocument();
    SettingsState().DecimalSeparator = c.User;
    ASSERT_TRUE(Open(text)) << ErrorState().ErrorText;
    EXPECT_EQ(WindowLinks().EquationsText.Text, c.Read);
  }
}

// Compiled: only variables in use or in a Parametric column are written,
// and the columns point to their places in the file.
TEST_F(XptFileTest, CompiledDocumentWritesUsedVariablesAndRenumbersColumns) {
  DocumentArea& d = DocumentState();
  Add("a").InUse = 1;
  Add("b").InUse = 0;
  Add("c").InUse = 0;
  Add("d").InUse = 2;
  d.CompiledOK = true;
  TableData().TableNR[kParametricKind] = 2;
  TableData().TableNC[kParametricKind] = 2;
  d.ParametricColumnVars = {4, 3};  // d, c
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  MultipleTableRec& table = *CurrentTableOf(form);
  table.Links[0]->Data = {10.5L, 11.5L, 0.0L};
  table.Links[0]->TableConst = {true, false, false};
  table.Links[1]->Data = {20.5L, kNoValue, 0.0L};
  MultipleTableRefresh(form);
  const std::string text = BuildXptText();
  EXPECT_NE(text.find("\r\n3\r\na\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("\r\nb\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n2 2\r\n3\r\n2\r\n1 "), std::string::npos) << text;

  ResetDocument();
  ASSERT_TRUE(Open(text));
  const MultipleTableRec* back = Table(kParametricKind);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->NC, 2);
  EXPECT_EQ(back->Links[0]->VarNo, GetVarNo("d"));
  EXPECT_EQ(back->Links[1]->VarNo, GetVarNo("c"));
  EXPECT_EQ(back->Links[0]->Data[1], 11.5L);
  EXPECT_TRUE(back->Links[0]->TableConst[0]);
  EXPECT_FALSE(back->Links[0]->TableConst[1]);
  EXPECT_EQ(back->Links[1]->Data[1], kNoValue);
}

TEST_F(XptFileTest, LookupTitlesGetTheirLineBreakBeforeUnits) {
  TableDataArea& d = TableData();
  d.TableNR[kLookupKind] = 1;
  d.TableNC[kLookupKind] = 2;
  TableFormRec& form = *CreateTableWindow(kLookupKind);
  MultipleTableRec& table = *CurrentTableOf(form);
  table.Links[0]->Title = "T \r[C]";
  table.Links[1]->Title = "m kg";
  table.Links[0]->Data = {1.25L, 0.0L};
  table.Links[1]->Data = {2.5L, 0.0L};
  MultipleTableRefresh(form);
  const std::string text = BuildXptText();
  EXPECT_NE(text.find("\r\n1 2\r\nT [C]\r\n"), std::string::npos) << text;

  ResetDocument();
  ASSERT_TRUE(Open(text));
  const MultipleTableRec* back = Table(kLookupKind);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Links[0]->Title, "T \r[C]");
  EXPECT_EQ(back->Links[1]->Title, "m kg");
  EXPECT_EQ(back->Links[1]->Data[0], 2.5L);
  // The file keeps no table name: the equations find it by the default.
  EXPECT_EQ(back->Name, "Lookup 1");
}

// The file holds no table name: read back, the Lookup table is named as a
// new one is, as the Parametric table is; saving it warned of the loss.
TEST_F(XptFileTest, LookupReadsBackUnderTheNameANewTableGets) {
  TableDataArea& d = TableData();
  d.TableNR[kLookupKind] = 1;
  d.TableNC[kLookupKind] = 1;
  TableFormRec& form = *CreateTableWindow(kLookupKind);
  form.TableName() = "Props";
  CurrentTableOf(form)->Links[0]->Data = {2.5L, 0.0L};
  MultipleTableRefresh(form);
  const std::string text = BuildXptText();
  ResetDocument();
  ASSERT_TRUE(Open(text));
  const MultipleTableRec* back = Table(kLookupKind);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name, "Lookup 1");
  EXPECT_EQ(back->Links[0]->Data[0], 2.5L);
}

// An equation text longer than the Equations window holds is refused
// with 399, as every document reader refuses it; nothing of it stays.
TEST_F(XptFileTest, TextBeyondTheEditorLimitIs399) {
  const std::string line(static_cast<std::size_t>(kEditorCharacterLimit) + 1,
                         'x');
  EXPECT_FALSE(
      Open(Head("-854", 20) + "1\r\n" + line + "\r\n0\r\n0 0\r\n0 0\r\n"));
  ASSERT_FALSE(services().boxes.empty());
  EXPECT_EQ(services().boxes[0].text,
            "This operation exceeds the 1,572,864 maximum character limit of "
            "the editor.  Sorry...");
  EXPECT_TRUE(WindowLinks().EquationsText.Text.empty());
}

// Table cells: flag, blank, value; the 12-digit exponent form of older
// files reads, a value just below 1e99 (their empty cell) reads as empty
// and 1e99 itself stays. A Parametric table with its sum row shown writes
// its runs only.
TEST_F(XptFileTest, TableCellFormsAndTheSumRow) {
  DocumentArea& d = DocumentState();
  SettingsState().FormatInfo.ShowSum = true;
  Add("a");
  d.ParametricColumnVars = {1};
  TableData().TableNR[kParametricKind] = 2;
  TableData().TableNC[kParametricKind] = 1;
  TableFormRec& parametric = *CreateTableWindow(kParametricKind);
  CurrentTableOf(parametric)->Links[0]->Data = {4.0L, 5.0L, 9.0L};
  TableData().TableNR[kLookupKind] = 3;
  TableData().TableNC[kLookupKind] = 1;
  TableFormRec& form = *CreateTableWindow(kLookupKind);
  CurrentTableOf(form)->Links[0]->Data = {6.0L, 7.0L, 8.0L, 0.0L};
  std::string text = BuildXptText();
  EXPECT_NE(text.find("\r\n2 1\r\n1\r\n0 "), std::string::npos) << text;
  struct Cell {
    Real written;
    const char* old_form;
    Real read;
  };
  const Cell cells[] = {{6.0L, " 1.00000000000E+0000", 1.0L},
                        {7.0L, " 9.98500000000E+0098", kNoValue},
                        {8.0L, " 1.00000000000E+0099", 1e99L}};
  for (const Cell& c : cells) {
    const std::string now = "0 " + XptReal(c.written) + "\r\n";
    const std::size_t at = text.rfind(now);
    ASSERT_NE(at, std::string::npos) << now;
    text.replace(at, now.size(), std::string("0 ") + c.old_form + "\r\n");
  }
  ResetDocument();
  ASSERT_TRUE(Open(text)) << ErrorState().ErrorText;
  const MultipleTableRec* runs = Table(kParametricKind);
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(runs->NR, 2);
  EXPECT_EQ(runs->Links[0]->Data[1], 5.0L);
  const MultipleTableRec* back = Table(kLookupKind);
  ASSERT_NE(back, nullptr);
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    SCOPED_TRACE(cells[i].old_form);
    EXPECT_EQ(back->Links[0]->Data[i], cells[i].read);
  }
}

TEST_F(XptFileTest, FormatNumberSetsTheIndependentCount) {
  struct Case {
    const char* format;
    int independents;
  };
  for (const Case c : {Case{"-700", 10}, Case{"-854", 20}}) {
    SCOPED_TRACE(c.format);
    const std::string text =
        Head(c.format, c.independents) + "1\r\nz = 1\r\n0\r\n0 0\r\n0 0\r\n";
    ResetDocument();
    ASSERT_TRUE(Open(text));
    const MinMaxSettingsRec& m = DocumentState().MinMaxSettings;
    EXPECT_EQ(m.Independent(c.independents), c.independents);
    EXPECT_EQ(m.Method(), 4);
    EXPECT_EQ(WindowLinks().EquationsText.Text, "z = 1");
  }
}

TEST_F(XptFileTest, DamagedSettingsTakeTheDefaultsWithAWarning) {
  // Pressure units 7, radians with the factor 5, a relative residual of
  // 1e6; a variable of style 12 with 250 digits and an escape in its units.
  std::string text = "-854\r\n0\r\n0\r\n0\r\n7\r\n1\r\n5.0\r\n";
  text += "1E6\r\n1E-9\r\n250\r\n3600\r\n";
  text += "0\r\n0\r\n100\r\n1E-4\r\n0\r\n";
  for (int i = 1; i <= 20; ++i) text += "0\r\n";
  text += "4\r\n1\r\nz = 1\r\n1\r\n";
  text += "z\r\n1\r\n1\r\n-1E99\r\n1E99\r\nm\x1B[2J\r\n12\r\n250\r\n";
  text += "0 0\r\n0 0\r\n";
  ASSERT_TRUE(Open(text));
  const SettingsArea& s = SettingsState();
  EXPECT_EQ(s.UnitInfo.PUnits, s.DefaultUnitInfo.PUnits);
  EXPECT_EQ(s.UnitInfo.Trig, Radians);
  EXPECT_EQ(s.UnitInfo.RDConv, 1.0L);
  EXPECT_EQ(s.StopCriteria.ResidTol, s.DefaultStopCriteria.ResidTol);
  EXPECT_EQ(s.StopCriteria.VarChangeTol, 1e-9L);
  const VariableRec* z = Find("z");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->DisplayF, (DecForm{DecStyle::Auto, 3}));
  EXPECT_EQ(z->Units, "");
  std::vector<std::string> settings;
  for (const MessageBoxRequest& box : services().boxes) {
    EXPECT_EQ(box.type, DialogType::Warning);
    settings.push_back(box.text.substr(0, box.text.find(" = ")));
  }
  EXPECT_EQ(settings,
            (std::vector<std::string>{
                "The stored setting pressure units",
                "The stored setting radian factor of the angle units",
                "The stored setting stop criterion Relative Residuals",
                "The stored setting display style of variable z",
                "The stored setting display digits of variable z",
                "The units of variable z stored in the file hold a control "
                "character; they are left empty."}));
}

TEST_F(XptFileTest, BadCountsStopWithError100) {
  struct Case {
    const char* name;
    std::string tail;
    const char* text;
  };
  const Case cases[] = {
      {"text count no number", "two\r\n",
       "Line 38 of the export file: \"two\" is an invalid count"},
      {"text count past the end", "9\r\nz = 1\r\n",
       "Line 38 of the export file: \"9\" is an invalid count"},
      {"table counts past the end", "1\r\nz = 1\r\n0\r\n5 1\r\n1\r\n",
       "Line 41 of the export file: \"5 1\" is an invalid count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    EXPECT_FALSE(Open(Head("-854", 20) + c.tail));
    EXPECT_EQ(ErrorNumber(), kErrFreeText);
    EXPECT_EQ(ErrorState().ErrorText, c.text);
    ASSERT_EQ(services().boxes.size(), 1u);
  }
}

}  // namespace
}  // namespace kyv
