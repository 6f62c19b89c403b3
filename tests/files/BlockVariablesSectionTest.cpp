// BlockVariablesSectionTest.cpp - the variables of the main block and of
// subprograms and modules in a document, read in every stored form.
#include "files/BlockVariablesSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "StoredRecords.h"
#include "core/document/Blocks.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Version numbers as the reader computes them: the header's text + 0.0001.
constexpr Real kV3_1 = 3.1001L;
// Past the step to 122-byte records at 3.2 and the Show step at 3.34, but before the bounds
// changed their meaning at 4.72.
constexpr Real kV4_5 = 4.5001L;
// Past the bounds step at 4.72 but before key variables are kept from 6.89.
constexpr Real kV6_5 = 6.5001L;
// Just below 9.37, so it still has 122-byte records and no size prefix; the compatible form is
// read back under this version.
constexpr Real kV9_369 = 9.3691L;
// Has the long records with uncertainties, but lies before the steps at 9.572 and 9.608.
constexpr Real kV9_5 = 9.5001L;
constexpr Real kV9_944 = 9.9441L;

// The stored record size a document of version `v` uses.
std::size_t RecordSizeAt(Real v) {
  // Both limits belong to the newer form: 3.1001 gives 124, 9.3691 gives 122 and 9.5001 gives 338.
  if (v < 3.2L) return 124;
  if (v < 9.37L) return 122;
  return 338;
}

// Builds a stored list: a 2-byte count, from 9.37 on a 4-byte record size, then the records back
// to back. The records are appended as they are, so the caller must have made them in the size
// that RecordSizeAt gives for `v`.
std::vector<std::uint8_t> VariablesList(Real v,
                                        const std::vector<OffsetRecord>& recs) {
  ByteWriter w;
  w.PutI16(static_cast<std::int32_t>(recs.size()));
  if (v >= 9.37L) w.PutI32(338);
  for (const OffsetRecord& r : recs) r.AppendTo(w);
  return w.Take();
}

// Fixture for the variables list of a single block. Tests either build stored bytes by hand and
// pass them to ReadMain, or fill the main block with AddMain and inspect the bytes from WriteMain;
// some do both to close the circle. Everything works on the global document, so a test that reads
// back its own output calls ResetDocument in between.
class BlockVariablesTest : public CoreTest {
 protected:
  BlockRec& Main() { return *DocumentState().MainBlock; }

  // Takes the 1-based variable number that GetVarNo returns and the link fields hold, while the
  // Variable array counts from 0.
  VariableRec& Var(std::int32_t n) { return *Main().Variable[n - 1]; }

  // Reads a variables list into the main block; false when an error is
  // left pending.
  bool ReadMain(const std::vector<std::uint8_t>& bytes, Real v) {
    DocumentReadContext context{ByteReader(bytes)};
    context.V = v;
    ReadMainVariables(context, Main());
    // Taken even after a failed read. Tests that expect 0 prove that the reader used up the whole
    // list, neither stopping short nor losing its place.
    end_ = context.In.remaining();
    return !HasError();
  }

  std::vector<std::uint8_t> WriteMain(bool compatible = false) {
    DocumentWriteContext context;
    context.Compatible = compatible;
    WriteBlockVariables(context, Main());
    EXPECT_FALSE(context.Failed);
    return context.Out.Take();
  }

  // Adds main variable `name` with `value` through the variable table.
  VariableRec& AddMain(const char* name, Real value) {
    // AddVariable works on the current block, so the main block is made current first. The new
    // variable is expected at the end of the list. The returned reference stays usable after
    // further calls, because the list holds its records by pointer.
    DocumentState().CurrentBlock = &Main();
    AddVariable(name);
    VariableRec& v = Var(Main().NVars);
    v.Value = value;
    // Both values start equal; a test that needs to tell them apart sets HoldValue itself.
    v.HoldValue = value;
    return v;
  }

  std::size_t end_ = 0;  // bytes left behind the list
};

// What a document of a version keeps of a stored variable (from the
// documented version steps of the reader).
struct VersionCase {
  const char* name;
  Real v;
  bool show_reset;         // before 3.34 every variable is shown
  bool bounds_repaired;    // before 4.72 9E98 meant "no bound"
  bool keeps_key_var;      // from 6.89
  bool keeps_uncertainty;  // from 9.37 the record holds it
  // Also stands for MMChecked, which is kept from 9.572 already; no case lies between the two
  // versions, so one flag is enough.
  bool keeps_reserves;     // from 9.608
};

constexpr VersionCase kVersionCases[] = {
    {"3.1", kV3_1, true, true, false, false, false},
    {"4.5", kV4_5, false, true, false, false, false},
    {"6.5", kV6_5, false, false, false, false, false},
    {"9.369", kV9_369, false, false, true, false, false},
    {"9.5", kV9_5, false, false, true, true, false},
    {"9.944", kV9_944, false, false, true, true, true},
};

// Stored "no bound" of old documents and a bound link beyond the list.
OffsetRecord OldStyleVariable(std::size_t size) {
  // Sets the same fields for each record size, so that the flags of VersionCase alone say which of
  // them survive. The upper bound lies beyond 9E98 and the lower one exactly at its negative,
  // which covers both sides of the old "no bound" rule.
  OffsetRecord r = StoredVariable("Flow", 12.5L, size);
  r.Ext(var_at::Upper, 9.5e98L)
      .Ext(var_at::Lower, -9e98L)
      .I16(var_at::Show, 0)
      .I16(var_at::KeyVarNo, 3)
      .I16(var_at::GuessVarNo, 5)  // beyond NV = 4
      .I16(var_at::LowerVarNo, 2)
      .Ext(var_at::Uncertainty, 0.25L)
      .U8(var_at::RelativeUC, 1)
      .I16(var_at::UncertaintyPos, 2)
      .U8(var_at::MMChecked, 1)
      .U8(var_at::isKeyVarComment, 1)
      .Ext(var_at::VariableRecExtended, 2.5L);
  return r;
}

TEST_F(BlockVariablesTest, ReadsEachVersionsRecords) {
  for (const VersionCase& c : kVersionCases) {
    SCOPED_TRACE(c.name);
    ResetDocument();
    const std::size_t size = RecordSizeAt(c.v);
    // Two names that mark strings, a plain name stored with the string style, and the variable
    // whose fields depend on the version. The four records also fix the count against which the
    // links are checked.
    const auto bytes = VariablesList(
        c.v, {StoredVariable("A$", 7.0L, size).Ext(var_at::Guess, 3.0L),
              StoredVariable("S$[2]", 8.0L, size),
              StoredVariable("X", 2.0L, size).U8(var_at::Style, kStrVarStyle),
              OldStyleVariable(size)});
    ASSERT_TRUE(ReadMain(bytes, c.v));
    EXPECT_EQ(end_, 0u);
    ASSERT_EQ(Main().NVars, 4);
    // String variables get value and guess 1 whatever the file holds: A$ was stored with 7 and 3.
    for (std::int32_t n : {1, 2}) {
      EXPECT_TRUE(Var(n).isStringVar);
      EXPECT_EQ(Var(n).Value, 1.0L);
      EXPECT_EQ(Var(n).Guess, 1.0L);
      EXPECT_EQ(Var(n).DisplayF.Style, DecStyle::StrVar);
    }
    // The name decides, not the stored style: X has no $, so it stays a number, keeps its value 2
    // and has its style set back to automatic.
    EXPECT_FALSE(Var(3).isStringVar);
    EXPECT_EQ(Var(3).DisplayF.Style, DecStyle::Auto);
    EXPECT_EQ(Var(3).Value, 2.0L);
    const VariableRec& flow = Var(4);
    EXPECT_EQ(flow.UCName, "FLOW");
    EXPECT_EQ(flow.HoldValue, 12.5L);
    EXPECT_EQ(flow.Show, c.show_reset ? 1 : 0);
    EXPECT_EQ(flow.Upper, c.bounds_repaired ? kInfinity : 9.5e98L);
    EXPECT_EQ(flow.Lower, c.bounds_repaired ? -kInfinity : -9e98L);
    EXPECT_EQ(flow.KeyVarNo, c.keeps_key_var ? 3 : 0);
    // Link 5 points past the four variables and is dropped to 0, while link 2 is within the list
    // and stays.
    EXPECT_EQ(flow.GuessVarNo, 0);
    EXPECT_EQ(flow.LowerVarNo, 2);
    EXPECT_EQ(flow.Uncertainty, c.keeps_uncertainty ? 0.25L : kNoValue);
    EXPECT_EQ(flow.RelativeUC, c.keeps_uncertainty);
    EXPECT_EQ(flow.UncertaintyPos, c.keeps_uncertainty ? 2 : -32760);
    EXPECT_EQ(flow.MMChecked, c.keeps_reserves);  // from 9.572
    EXPECT_EQ(flow.isKeyVarComment, c.keeps_reserves);
    EXPECT_EQ(flow.VariableRecExtended[0], c.keeps_reserves ? 2.5L : kNotSet);
    EXPECT_EQ(flow.ArrayNo, kNotArrayElement);
    // The name table is rebuilt by the read and ignores case: "flow" finds the variable stored as
    // "Flow".
    EXPECT_EQ(GetVarNo("flow"), 4);
  }
}

TEST_F(BlockVariablesTest, DamagedFormatsAndUnitsTakeTheDefaults) {
  const std::size_t size = RecordSizeAt(kV9_944);
  // Each record carries one damaged field; P and V also hold good ones, to show that the damage
  // stays local. The units of P are built with an explicit length of 4, because a plain literal
  // would end at the embedded zero. The 9 digits of V are the highest accepted number.
  const auto bytes = VariablesList(
      kV9_944, {StoredVariable("T", 2.0L, size).I16(var_at::Digits, 250),
                StoredVariable("P", 3.0L, size)
                    .Counted(var_at::Units, std::string("k\0Pa", 4))
                    .Counted(var_at::AltUnits, "bar"),
                StoredVariable("V", 4.0L, size)
                    .I16(var_at::Digits, 9)
                    .Counted(var_at::Units, "m^3")
                    .Counted(var_at::AltUnits, "l\x1B[31m")});
  // The read is spelled out instead of going through ReadMain, because the context with its notes
  // is needed afterwards.
  DocumentReadContext context{ByteReader(bytes)};
  context.V = kV9_944;
  ReadMainVariables(context, Main());
  // Damaged formats and units lead to notes and defaults, not to an error that would end the read.
  ASSERT_FALSE(HasError());
  EXPECT_EQ(Var(1).DisplayF, (DecForm{DecStyle::Auto, 3}));
  EXPECT_EQ(Var(2).Units, "");
  EXPECT_EQ(Var(2).AltUnits, "bar");
  EXPECT_EQ(Var(3).DisplayF, (DecForm{DecStyle::Auto, 9}));
  EXPECT_EQ(Var(3).Units, "m^3");
  EXPECT_EQ(Var(3).AltUnits, "");
  EXPECT_EQ(context.Notes.Texts(),
            (std::vector<std::string>{
                "The stored setting display digits of variable T = 250 is "
                "outside its range (0 to 9); the default 3 is used instead.",
                "The units of variable P stored in the file hold a control "
                "character; they are left empty.",
                "The alternate units of variable V stored in the file hold a "
                "control character; they are left empty."}));
}

TEST_F(BlockVariablesTest, ComplexModeReadsRealPartOfStringAsString) {
  for (const bool complex : {false, true}) {
    SCOPED_TRACE(complex ? "complex" : "real");
    ResetDocument();
    Main().doComplex = complex;
    ASSERT_TRUE(
        ReadMain(VariablesList(kV9_944, {StoredVariable("Z$_r", 4.0L)}),
                 kV9_944));
    // In complex mode the ending _r is seen as the real part of Z$, so the variable is a string
    // and its value becomes 1. Otherwise the $ is not at the end of the name and the stored 4
    // stays.
    EXPECT_EQ(Var(1).isStringVar, complex);
    EXPECT_EQ(Var(1).Value, complex ? 1.0L : 4.0L);
  }
}

// An unnormal: exponent 0x3FFF with the explicit integer bit clear, which
// the x87 refuses as an operand.
constexpr std::uint8_t kUnnormal[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};

TEST_F(BlockVariablesTest, GuessThatIsNoNumberBecomesOne) {
  OffsetRecord nan_guess = StoredVariable("P", 3.0L);
  nan_guess.Ext(var_at::Guess, std::nanl(""));
  OffsetRecord unnormal_guess = StoredVariable("Q", 3.0L);
  // Put in as raw bytes, since the pattern is not a number that a normal assignment would produce.
  unnormal_guess.Raw(var_at::Guess, kUnnormal);
  OffsetRecord fine = StoredVariable("R", 3.0L);
  fine.Ext(var_at::Guess, -7.5L);
  ASSERT_TRUE(ReadMain(
      VariablesList(kV9_944, {nan_guess, unnormal_guess, fine}), kV9_944));
  EXPECT_EQ(Var(1).Guess, 1.0L);
  EXPECT_EQ(Var(2).Guess, 1.0L);
  // An ordinary guess is left alone, negative ones included.
  EXPECT_EQ(Var(3).Guess, -7.5L);
}

TEST_F(BlockVariablesTest, SameCountKeepsInUse) {
  AddMain("A", 1.0L).InUse = 5;
  AddMain("B", 2.0L).InUse = 7;
  const auto same = VariablesList(kV9_944, {StoredVariable("A", 10.0L).I16(
                                                var_at::InUse, 1),
                                            StoredVariable("B", 20.0L).I16(
                                                var_at::InUse, 2)});
  // Two variables are in memory and two are stored. With equal counts the values come from the
  // file, but InUse keeps the 5 and 7 in memory instead of the stored 1 and 2.
  ASSERT_TRUE(ReadMain(same, kV9_944));
  EXPECT_EQ(Var(1).InUse, 5);
  EXPECT_EQ(Var(2).InUse, 7);
  EXPECT_EQ(Var(2).Value, 20.0L);
  // Another count replaces the records, InUse included.
  ASSERT_TRUE(ReadMain(
      VariablesList(kV9_944, {StoredVariable("C", 3.0L).I16(var_at::InUse, 4)}),
      kV9_944));
  ASSERT_EQ(Main().NVars, 1);
  EXPECT_EQ(Var(1).InUse, 4);
  // The replaced names must also leave the lookup, or A would still lead to a position that now
  // belongs to C.
  EXPECT_EQ(GetVarNo("A"), 0);
}

TEST_F(BlockVariablesTest, NamesFollowTheUsersIndexSeparator) {
  struct SeparatorCase {
    const char* name;
    char document;
    char user;
    const char* stored;
    const char* read;
  };
  // Indices are separated by a semicolon where the comma is the decimal sign, and by a comma
  // otherwise. A name is rewritten when document and user differ: "T[1;2]" from a comma document
  // becomes "T[1,2]" for a point user.
  const SeparatorCase cases[] = {
      {"comma document, point user", ',', '.', "T[1;2]", "T[1,2]"},
      {"point document, comma user", '.', ',', "T[1,2]", "T[1;2]"},
      {"same convention", ',', ',', "T[1;2]", "T[1;2]"},
  };
  for (const SeparatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDocument();
    DocumentState().DocumentDecimalSeparator = c.document;
    SettingsState().DecimalSeparator = c.user;
    ASSERT_TRUE(
        ReadMain(VariablesList(kV9_944, {StoredVariable(c.stored, 1.5L)}),
                 kV9_944));
    EXPECT_EQ(Var(1).Name, c.read);
    EXPECT_EQ(Var(1).UCName, c.read);
  }
}

TEST_F(BlockVariablesTest, TooManyVariablesEndsTheReadWithMessage397) {
  ByteWriter w;
  // No record follows the count, so the expected error also shows that the limit is checked before
  // the bytes left; the other order would report an unexpected end of the file.
  w.PutI16(12001);
  w.PutI32(338);
  const auto bytes = w.Take();
  EXPECT_FALSE(ReadMain(bytes, kV9_944));
  EXPECT_TRUE(IsError(kErrDocumentVariableLimit));
  EXPECT_EQ(ErrorState().MessageArgs[0], "12001");
  EXPECT_EQ(Main().NVars, 0);
}

TEST_F(BlockVariablesTest, CountBeyondTheFileIsRefusedBeforeReading) {
  auto bytes = VariablesList(kV9_944, {StoredVariable("A", 1.0L)});
  // Two records need 676 bytes and 338 are there. The list is refused as a whole, so even the
  // complete first record is not taken over.
  bytes[0] = 2;  // two records announced, one stored
  EXPECT_FALSE(ReadMain(bytes, kV9_944));
  EXPECT_TRUE(IsError(kErrUnexpectedFileRead));
  EXPECT_EQ(Main().NVars, 0);
}

TEST_F(BlockVariablesTest, LongerStoredRecordsSkipTheirExcess) {
  ByteWriter w;
  w.PutI16(2);
  // The stored size sets the step from record to record: 338 known bytes and 2 to skip. A reader
  // stepping by 338 would start B at the two filler bytes of A.
  w.PutI32(340);
  for (const char* name : {"A", "B"}) {
    StoredVariable(name, 2.0L).AppendTo(w);
    w.PutU8(0xEE);
    w.PutU8(0xEE);
  }
  ASSERT_TRUE(ReadMain(w.Take(), kV9_944));
  ASSERT_EQ(Main().NVars, 2);
  EXPECT_EQ(Var(2).Name, "B");
  EXPECT_EQ(end_, 0u);
}

// A stored byte at `at` of record `n` (1-based) of a written list.
std::int32_t StoredI16(const std::vector<std::uint8_t>& list, std::size_t n,
                       std::size_t at, std::size_t size = 338,
                       std::size_t head = 6) {
  // The default head of 6 is the count and the size prefix, so field `at` of record 2 starts at 6
  // + 338 + at. The low byte comes first, and the cast restores the sign: two bytes of 0xFF give
  // -1.
  const std::size_t p = head + (n - 1) * size + at;
  return static_cast<std::int16_t>(list[p] | (list[p + 1] << 8));
}

// Finds a field in the same way as StoredI16, but unpacks the ten bytes of an extended number.
Real StoredExt(const std::vector<std::uint8_t>& list, std::size_t n,
               std::size_t at, std::size_t size = 338, std::size_t head = 6) {
  return UnpackExtended(
      std::span(list).subspan(head + (n - 1) * size + at, 10));
}

TEST_F(BlockVariablesTest, WritesHoldValueForUnsetInputs) {
  VariableRec& unset = AddMain("T", kInputNotSet);
  unset.HoldValue = 42.0L;
  VariableRec& solved = AddMain("U", 5.0L);
  solved.HoldValue = 9.0L;
  const auto list = WriteMain();
  ASSERT_EQ(list.size(), 6u + 2 * 338);
  // An unset input is saved with its held 42 in both fields. A variable that has a value is saved
  // with that value in both, so the held 9 of U does not reach the file.
  EXPECT_EQ(StoredExt(list, 1, var_at::Value), 42.0L);
  EXPECT_EQ(StoredExt(list, 1, var_at::HoldValue), 42.0L);
  EXPECT_EQ(StoredExt(list, 2, var_at::Value), 5.0L);
  EXPECT_EQ(StoredExt(list, 2, var_at::HoldValue), 5.0L);
  EXPECT_EQ(unset.Value, kInputNotSet);  // the live record is left alone
}

TEST_F(BlockVariablesTest, AutomaticUnitsAreNotStored) {
  VariableRec& automatic = AddMain("P", 100.0L);
  automatic.Units = "kPa";
  automatic.AutoSetUnits = true;
  AddMain("Q", 1.0L).Units = "m^3/s";
  const auto list = WriteMain();
  // The first byte of the stored units is their length, so 0 means empty text.
  EXPECT_EQ(list[6 + var_at::Units], 0);
  ResetDocument();
  ASSERT_TRUE(ReadMain(list, kV9_944));
  EXPECT_EQ(Var(1).Units, "");
  EXPECT_FALSE(Var(1).AutoSetUnits);
  EXPECT_EQ(Var(2).Units, "m^3/s");
}

TEST_F(BlockVariablesTest, DebugUseHoldsThePositionThatColumnsFollow) {
  AddMain("A", 1.0L);
  AddMain("B", 2.0L);
  AddMain("C", 3.0L);
  auto table = std::make_unique<MultipleTableRec>();
  // The three columns cover the three outcomes: one that already has a variable number, one found
  // by the part of its title before the carriage return, and one that matches no variable.
  for (const auto& [var_no, title] :
       {std::pair{3, "C"}, std::pair{0, "B\rkPa"}, std::pair{0, "none"}}) {
    auto column = std::make_unique<TDataLink>();
    column->VarNo = var_no;
    column->Title = title;
    // A start value that writing would not produce, so a column left untouched can be recognised.
    column->VarNoCopy = -5;
    table->Links.push_back(std::move(column));
  }
  // Taken before the table is moved into the list. Just the owning pointer moves, the table record
  // stays where it is, and the reference remains valid.
  auto& links = table->Links;
  TableData().TableLists[kParametricKind].push_back(std::move(table));
  const auto list = WriteMain();
  for (std::int32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(Var(n).DebugUse, n);
    EXPECT_EQ(StoredI16(list, static_cast<std::size_t>(n), var_at::DebugUse),
              n);
  }
  EXPECT_EQ(links[0]->VarNoCopy, 3);
  // The column had number 0 and was matched by its title "B"; the number found goes into both
  // VarNo and VarNoCopy.
  EXPECT_EQ(links[1]->VarNo, 2);
  EXPECT_EQ(links[1]->VarNoCopy, 2);
  EXPECT_EQ(links[2]->VarNoCopy, -5);
}

TEST_F(BlockVariablesTest, CompatibleFormIsShortAndReadsAs9369) {
  VariableRec& v = AddMain("Velocity", 3.5L);
  v.Units = "m/s";
  v.Uncertainty = 0.1L;
  const auto list = WriteMain(/*compatible=*/true);
  // The short form has no size prefix: 2 bytes of count and one record of 122 bytes.
  ASSERT_EQ(list.size(), 2u + 122);
  ResetDocument();
  ASSERT_TRUE(ReadMain(list, kV9_369));
  EXPECT_EQ(end_, 0u);
  EXPECT_EQ(Var(1).Name, "Velocity");
  EXPECT_EQ(Var(1).Units, "m/s");
  EXPECT_EQ(Var(1).Value, 3.5L);
  // The 0.1 set above is lost, because the short record does not hold it. In a whole document the
  // uncertainty set-up brings it back for measured variables.
  EXPECT_EQ(Var(1).Uncertainty, kNoValue);
}

// Extends the fixture to the list of subprograms and modules, where each block is a fixed header
// followed by its own variables list. Blocks are made with Block and filled with AddTo, then pass
// through WriteSubs and ReadSubs.
class SubBlocksTest : public BlockVariablesTest {
 protected:
  BlockRec& Block(const char* name, bool subprogram) {
    BlockRec* b = FindOrCreateModuleBlock(name);
    b->isSubProgram = subprogram;
    // WriteSubs is meant to store the block, which depends on this flag.
    b->inEqnWindow = true;
    return *b;
  }

  void AddTo(BlockRec& b, const char* name, Real value) {
    AddVariable(b, name);
    b.Variable[b.NVars - 1]->Value = value;
    // Set on each variable so that the round trip can show the number being dropped outside the
    // main block.
    b.Variable[b.NVars - 1]->KeyVarNo = 1;
  }

  std::vector<std::uint8_t> WriteSubs(bool compatible = false) {
    DocumentWriteContext context;
    context.Compatible = compatible;
    // A block other than the main program in hand, as after a failed solve.
    BlockRec* const in_hand = DocumentState().BlockList.back().get();
    DocumentState().CurrentBlock = in_hand;
    WriteSubBlocks(context);
    EXPECT_FALSE(context.Failed);
    // Saving leaves the block in hand alone.
    EXPECT_EQ(DocumentState().CurrentBlock, in_hand);
    return context.Out.Take();
  }

  bool ReadSubs(const std::vector<std::uint8_t>& bytes, Real v = kV9_944) {
    DocumentReadContext context{ByteReader(bytes)};
    context.V = v;
    ReadSubBlocks(context);
    end_ = context.In.remaining();
    return !HasError();
  }

  static BlockRec* Find(const char* name) {
    for (const auto& b : DocumentState().BlockList) {
      if (b && b->Name == name) return b.get();
    }
    return nullptr;
  }
};

TEST_F(SubBlocksTest, ModuleCalledTwiceAndSubprogramRoundTrip) {
  BlockRec& pump = Block("Pump", /*subprogram=*/false);
  pump.HasColon = false;
  pump.AppendtoMain = true;
  AddTo(pump, "1.W", 10.0L);  // the module's variables, per call
  AddTo(pump, "2.W", 20.0L);
  AddTo(pump, "eta", 0.8L);
  BlockRec& loop = Block("Loop", /*subprogram=*/true);
  AddTo(loop, "x", 1.5L);
  BlockRec& library = Block("FromLib", /*subprogram=*/true);
  library.isExternal = true;
  AddTo(library, "y", 2.0L);
  const auto bytes = WriteSubs();
  // Three blocks exist but two are counted; FromLib is left out because of isExternal.
  EXPECT_EQ(bytes[0], 2);  // a library's block is not the document's
  ResetDocument();
  ASSERT_TRUE(ReadSubs(bytes));
  EXPECT_EQ(end_, 0u);
  BlockRec* read_pump = Find("Pump");
  BlockRec* read_loop = Find("Loop");
  ASSERT_TRUE(read_pump && read_loop);
  EXPECT_EQ(read_pump->UCName, "PUMP");
  EXPECT_FALSE(read_pump->HasColon);
  EXPECT_TRUE(read_pump->AppendtoMain);
  // The place in the equations is not restored: the flag was true when saved and comes back false,
  // with -1 as the line number.
  EXPECT_FALSE(read_pump->inEqnWindow);
  EXPECT_EQ(read_pump->theLineNo, -1);
  ASSERT_EQ(read_pump->NVars, 3);
  EXPECT_EQ(read_pump->Variable[1]->Name, "2.W");
  EXPECT_EQ(read_pump->Variable[1]->Value, 20.0L);
  EXPECT_EQ(read_pump->Variable[1]->KeyVarNo, 0);  // main block only
  ASSERT_EQ(read_loop->NVars, 1);
  EXPECT_EQ(read_loop->Variable[0]->Value, 1.5L);
}

TEST_F(SubBlocksTest, HeaderIsCutInsideItsSixthExtended) {
  BlockRec& b = Block("Mix", /*subprogram=*/true);
  constexpr Real kSixth = 1234.5678L;
  // Index 5 is the sixth number, the one the end of the header cuts through.
  b.ExtraE[5] = kSixth;
  AddTo(b, "z", 1.0L);
  const auto bytes = WriteSubs();
  // Count, size prefix, 133-byte head, then the variables list.
  constexpr std::size_t kHead = 2 + 4;
  // The parts add up to 483 bytes: 6 for count and prefix, 133 for the header, 6 for count and
  // prefix of the variables list, and one record of 338.
  ASSERT_EQ(bytes.size(), kHead + 133 + 2 + 4 + 338);
  EXPECT_EQ(bytes[2], 133);
  const ExtendedBytes sixth = PackExtended(kSixth);
  // The sixth number starts at byte 126 of the header, which leaves 133 - 126 = 7 of its 10 bytes.
  // The missing three include the exponent, so the value cannot be recovered from the file.
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(bytes[kHead + 126 + k], sixth[k]);
  }
  EXPECT_EQ(bytes[kHead + 133], 1);  // NV of the block's list
  EXPECT_EQ(bytes[kHead + 133 + 1], 0);
}

// A count of no blocks stands with its size alone; a size below the
// header's, 0 among them, let any count pass the check against the bytes
// left.
TEST_F(SubBlocksTest, DamagedListsAre801) {
  const auto list = [](std::int16_t count, std::int32_t size,
                       std::size_t bytes) {
    ByteWriter w;
    w.PutI16(count);
    w.PutI32(size);
    w.PutZeros(bytes);
    return w.Take();
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // The two small sizes would pass a plain check of count times size: 2 * 0 and 2 * 132 both fit
  // into 266 bytes, so the size itself has to be refused. In the last case 3 * 133 = 399 exceeds
  // the 133 bytes there.
  const Case cases[] = {
      {"no blocks, size cut short", {0, 0, 133, 0}},
      {"size 0", list(2, 0, 2 * 133)},
      {"size below the header's", list(2, 132, 2 * 133)},
      {"count beyond the bytes", list(3, 133, 133)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDocument();
    // The case before leaves its error pending, which would hide a read that wrongly succeeds.
    ClearError();
    EXPECT_FALSE(ReadSubs(c.bytes));
    EXPECT_TRUE(IsError(kErrUnexpectedFileRead));
  }
}

TEST_F(SubBlocksTest, IntegralRelinkingStopsAtTheFirstTableWithoutBlock) {
  BlockRec& pump = Block("Pump", false);
  AddTo(pump, "W", 1.0L);
  BlockRec& loop = Block("Loop", true);
  AddTo(loop, "x", 1.0L);
  const auto bytes = WriteSubs();
  ResetDocument();
  TableForms()[kIntegralKind] = std::make_unique<TableFormRec>();
  // The order matters: Pump exists, Ghost has no block, and Loop exists but stands behind the gap.
  for (const char* name : {"Pump", "Ghost", "Loop"}) {
    auto table = std::make_unique<MultipleTableRec>();
    table->Name = name;
    for (const char* title : {"W\r[kW]", "t"}) {
      auto column = std::make_unique<TDataLink>();
      // Finding this number again later shows that the column was not relinked.
      column->VarNo = 32766;
      column->Title = title;
      table->Links.push_back(std::move(column));
    }
    TableData().TableLists[kIntegralKind].push_back(std::move(table));
  }
  ASSERT_TRUE(ReadSubs(bytes));
  const auto& tables = TableData().TableLists[kIntegralKind];
  EXPECT_EQ(tables[0]->Links[0]->VarNo, 1);  // W, read from the file
  // A title without a matching variable adds one to the block, which is why Pump ends with two
  // variables.
  EXPECT_EQ(tables[0]->Links[1]->VarNo, 2);  // t, added to Pump
  EXPECT_EQ(Find("Pump")->NVars, 2);
  EXPECT_EQ(tables[2]->Links[0]->VarNo, 32766);  // behind "Ghost"
  // Relinking the table of Loop would have added W and t to the block, so a count of 1 confirms
  // that it was not reached.
  EXPECT_EQ(Find("Loop")->NVars, 1);
}

TEST_F(SubBlocksTest, CompatibleFormHasNoPrefixes) {
  BlockRec& b = Block("Mix", true);
  AddTo(b, "z", 1.0L);
  const auto bytes = WriteSubs(/*compatible=*/true);
  // Without the two 4-byte size prefixes this is 259 bytes: count, header, the count of the
  // variables list and one short record.
  ASSERT_EQ(bytes.size(), 2u + 133 + 2 + 122);
  ResetDocument();
  // The version has to be 9.369, since the reader tells from it alone that no size prefixes are
  // stored.
  ASSERT_TRUE(ReadSubs(bytes, kV9_369));
  EXPECT_EQ(end_, 0u);
  ASSERT_NE(Find("Mix"), nullptr);
  EXPECT_EQ(Find("Mix")->Variable[0]->Name, "z");
}

}  // namespace
}  // namespace kyv
