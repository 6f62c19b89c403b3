// IncompressibleCatalogueTest.cpp - the solid and liquid tables in the
// Function Information dialog: the property list and its units, the scan
// of the listed tables with its cache and its damaged files, the catalogue
// on fixture folders, and the information of one table.
#include "library/IncompressibleCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "LktFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/IncompressibleFolders.h"
#include "platform/BinaryIO.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// All five parameters have the same type, so exchanged arguments compile without complaint. The
// order is system, temperature, pressure, energy, basis.
UnitInfoRec Units(std::uint8_t system, std::uint8_t t, std::uint8_t p,
                  std::uint8_t e, std::uint8_t basis) {
  UnitInfoRec u;
  u.Units = system;
  u.TUnits = t;
  u.PUnits = p;
  u.EUnits = e;
  u.Specific = basis;
  return u;
}

// Returns the first record of that name, or null. The pointer leads into the caller's list, which
// must therefore be a named variable that outlives its use.
const IncompressiblePropertyRec* Property(
    const std::vector<IncompressiblePropertyRec>& list, std::string_view name) {
  for (const IncompressiblePropertyRec& r : list)
    if (r.Name == name) return &r;
  return nullptr;
}

TEST(IncompressiblePropertyList, UnitsFollowTheUnitSystem) {
  struct Case {
    const char* name;
    UnitInfoRec units;
    const char* property;
    const char* want;
  };
  // The temperature code depends on the system: CF gives C in SI and F in English units, KR gives
  // K or R. In the same way kP reads kPa or psia. A molar basis turns kg into kmol and lb_m into
  // lbmol.
  const Case cases[] = {
      {"SI kJ mass", Units(SI, CF, kP, kJoule, Mass), "Cp", "kJ/kg-K"},
      {"SI J mass", Units(SI, CF, kP, Joule, Mass), "Cp", "J/kg-K"},
      {"SI kJ molar", Units(SI, CF, kP, kJoule, Molar), "Cp", "kJ/kmol-K"},
      {"English viscosity", Units(Eng, CF, kP, Joule, Mass), "Viscosity",
       "lb_m/ft-hr"},
      {"English psia", Units(Eng, CF, kP, Joule, Mass), "P_sat", "psia"},
      {"English atm", Units(Eng, CF, baratm, Joule, Mass), "P_sat", "atm"},
      {"English molar", Units(Eng, CF, kP, Joule, Molar), "Cp",
       "Btu/lbmol-R"},
      {"SI kPa", Units(SI, KR, kP, kJoule, Mass), "P_sat", "kPa"},
      {"freezing point in C", Units(SI, CF, kP, kJoule, Mass), "FreezingPt",
       "C"},
      {"freezing point in R", Units(Eng, KR, kP, Joule, Mass),
       "FreezingPt", "R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto list = IncompressiblePropertyList(c.units);
    const IncompressiblePropertyRec* r = Property(list, c.property);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Units, c.want);
  }
}

// The 40 texts up to "done"; the one without its last "|" has empty
// English units and keeps its help number; "%%4" is a backslash.
TEST(IncompressiblePropertyList, FortyRecordsWithTheirFields) {
  const auto list =
      IncompressiblePropertyList(Units(Eng, CF, kP, Joule, Mass));
  ASSERT_EQ(list.size(), 40u);
  EXPECT_EQ(list.front().Name, "Volume");
  EXPECT_EQ(list.back().Name, "KinematicViscosity");
  const IncompressiblePropertyRec* type = Property(list, "FluidType$");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->Units, "");
  EXPECT_EQ(type->HelpNo, 639);
  // ArgKind 0 belongs to a property without a unit text here; Enthalpy below has 2.
  EXPECT_EQ(type->ArgKind, 0);
  const IncompressiblePropertyRec* h = Property(list, "Enthalpy");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Column, "u");
  EXPECT_EQ(h->ExampleVar, "h");
  EXPECT_EQ(h->ArgKind, 2);
  EXPECT_EQ(h->HelpNo, 132);
  // The doubled backslash is C++ spelling: the column name holds a single one.
  EXPECT_EQ(Property(list, "TotalThermalExp")->Column, "DELTAL\\L_293");
  // The message arguments are the caller's again.
  EXPECT_TRUE(ErrorState().MessageArgs[3].empty());
}

TEST(IncompressiblePropertyList, SoughtColumnWithARow) {
  struct Case {
    const char* column;
    const char* name;
    std::int32_t row;
  };
  // The name comes back in upper case, so that it can be compared without regard to case. Row 0
  // means that no row was given, and a missing closing bracket does not prevent 12 from being
  // read.
  const Case cases[] = {{"CONSTANTS[6]", "CONSTANTS", 6},
                        {"rho", "RHO", 0},
                        {"FluidType$", "FLUIDTYPE$", 0},
                        {"Constants[12", "CONSTANTS", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    const SoughtColumn s = ParseSoughtColumn(c.column);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(s.row, c.row);
  }
}

// Fixture folders: the program's INCOMPRESSIBLE folder with a table of no
// columns first, METALS below it, and a table in the config folder's
// USERLIB.
class IncompressibleScanTest : public test::LibraryTest {
 protected:
  void SetUp() override {
    test::LibraryTest::SetUp();
    // Set before any property list is made, because the list takes its unit texts from here.
    G().UnitInfo = Units(SI, KR, kP, kJoule, Mass);
    // This name sorts first, so a scan that gave up at the unreadable table would find nothing at
    // all.
    WriteLktFile(Main() / "A_empty.LKT", {});
    // Holds c, k and two constants but no rho, so Aluminum must be missing from any search for
    // Density.
    WriteLktFile(Main() / "Aluminum.LKT", {{"T", {250, 300, 350}},
                                           {"c", {0.88, 0.9, 0.92}},
                                           {"k", {235, 237, 240}},
                                           {"CONSTANTS", {26.98, 933.5}}});
    // Row 1 of CONSTANTS is -999, which must count as no value, while row 2 holds a usable one.
    // Oil below has kNoValue in the same place.
    WriteLktFile(Main() / "Glycerin.LKT",
                 {{"T", {280, 300}}, {"rho", {1264, 1258}},
                  {"CONSTANTS", {-999, 291}}});
    WriteLktFile(Main() / "Oil.LKT",
                 {{"T", {280, 300}}, {"rho", {890, 880}},
                  {"CONSTANTS", {kNoValue, 250}}});
    WriteLktFile(Main() / "METALS" / "Copper.LKT",
                 {{"T", {300, 400}}, {"k", {401, 393}}});
    // The column is an upper case K, where Copper has k. Both must answer to Conductivity, so the
    // comparison has to ignore case.
    WriteLktFile(Config() / "METALS" / "Brass.LKT",
                 {{"T", {300, 400}}, {"K", {110, 120}}});
    // Listing comes last: it fills the shared substance list from the files just written. A file
    // added later needs another call.
    ListIncompressibleSubstances();
  }

  fs::path Main() const {
    return ProgramLib() / "KYV_SYSTEM" / "INCOMPRESSIBLE";
  }
  fs::path Config() const {
    return ConfigLib() / "KYV_SYSTEM" / "INCOMPRESSIBLE";
  }

  // Gives the position in the category list, or -1. Position 0 is All Data, so a real category
  // must be greater than 0.
  static std::int32_t Category(std::string_view name) {
    const auto& c = IncompressibleSubstances().categories;
    const auto at = std::find(c.begin(), c.end(), name);
    return at == c.end() ? -1 : static_cast<std::int32_t>(at - c.begin());
  }

  std::vector<std::string> Find(std::string_view property,
                                std::int32_t category = 0) {
    const auto list = IncompressiblePropertyList(G().UnitInfo);
    // The list is a local variable so that the record pointer stays valid through the scan below.
    const IncompressiblePropertyRec* r = Property(list, property);
    EXPECT_NE(r, nullptr) << property;
    // ASSERT cannot be used in a function that returns a value, so the null case is reported above
    // and left here by hand.
    if (r == nullptr) return {};
    return scan_.SubstancesWithProperty(IncompressibleSubstances(),
                                        static_cast<std::size_t>(category), *r);
  }

  using Names = std::vector<std::string>;
  // Keeps what it has read between calls, so searches within one test share its cache. Each test
  // gets a new one.
  IncompressibleTableScan scan_;
};

TEST_F(IncompressibleScanTest, SubstancesHoldingAProperty) {
  // A category that is not found would be -1, which becomes a huge index when Find converts it to
  // size_t.
  ASSERT_GT(Category("Metals"), 0);
  struct Case {
    const char* name;
    const char* property;
    const char* category;  // "" All Data
    Names want;
  };
  // MolarMass looks at row 1 of CONSTANTS, where only Aluminum has a value. FreezingPt finds
  // 933.5, 291 and 250 in row 2, and Phase$ asks for a row these two-row columns do not have.
  // Copper and Brass have no CONSTANTS and appear only for Conductivity and FluidType$.
  const Case cases[] = {
      // Glycerin's row 1 is -999, Oil's has no value.
      {"molar mass only where row 1 holds a value", "MolarMass", "",
       {"Aluminum"}},
      {"a constant of a later row", "FreezingPt", "",
       {"Aluminum", "Glycerin", "Oil"}},
      {"a row beyond the table", "Phase$", "", {}},
      {"every table, the empty one left out", "FluidType$", "",
       {"Aluminum", "Glycerin", "Oil", "Copper", "Brass"}},
      {"main folder first, then the categories", "Conductivity", "",
       {"Aluminum", "Copper", "Brass"}},
      {"one category, with the config folder's table", "Conductivity",
       "Metals", {"Copper", "Brass"}},
      {"no table holds it", "Viscosity", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty category text selects position 0, the whole collection.
    const std::int32_t category = *c.category ? Category(c.category) : 0;
    EXPECT_EQ(Find(c.property, category), c.want);
  }
  // The table without columns is one the reader refuses: told once.
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "The table A_empty.LKT could not be read (error 801), so its "
            "substance is not listed.");
}

// Unchanged tables are not read again; a changed one is.
TEST_F(IncompressibleScanTest, TablesAreReadAgainOnlyWhenChanged) {
  EXPECT_EQ(Find("Conductivity"), (Names{"Aluminum", "Copper", "Brass"}));
  const std::size_t first = scan_.Reads();
  // The first search reads each listed file once, the unreadable one included.
  EXPECT_EQ(first, IncompressibleSubstances().files.size());
  EXPECT_EQ(Find("Density"), (Names{"Glycerin", "Oil"}));
  EXPECT_EQ(scan_.Reads(), first);
  // Copper loses its k column and gains rho, at a different length. The list is not rebuilt, so
  // the scan itself has to notice the change.
  WriteLktFile(Main() / "METALS" / "Copper.LKT",
               {{"T", {300, 400, 500}}, {"rho", {8933, 8900, 8870}}});
  EXPECT_EQ(Find("Density"), (Names{"Glycerin", "Oil", "Copper"}));
  // Just the rewritten table is read again; the others still come from the cache.
  EXPECT_EQ(scan_.Reads(), first + 1);
}

// Damaged tables: each gives error 801 for itself alone, is told once and
// left out; the tables after it are still listed.
TEST_F(IncompressibleScanTest, DamagedTablesAreToldAndSkipped) {
  const auto header = [] {
    ByteWriter out;
    // A counted text with room for 15 characters takes 16 bytes with its length byte. The "only
    // the header" case cuts a good file at exactly that place.
    out.PutCounted("W9.369", 15);
    return out;
  };
  const auto bytes = [](const ByteWriter& w) {
    return std::string(reinterpret_cast<const char*>(w.bytes().data()),
                       w.size());
  };
  std::string good;
  {
    // Written outside the INCOMPRESSIBLE folder, so this sample serves as raw bytes and is not
    // listed as a substance.
    WriteLktFile(Dir() / "good.LKT",
                 {{"T", {300, 400}}, {"k", {1, 2}}, {"rho", {3, 4}}});
    std::ifstream in(Dir() / "good.LKT", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* name;
    std::string data;
  };
  std::vector<Case> cases;
  cases.push_back({"truncated", good.substr(0, good.size() / 2)});
  cases.push_back({"only the header", good.substr(0, 16)});
  {
    // Announces three columns and then 30000 rows, with nothing behind them. The reader must fail
    // at the end of the data and not trust the count.
    ByteWriter w = header();
    w.PutI16(3);
    w.PutI16(30000);  // rows far beyond the file
    cases.push_back({"rows beyond the file", bytes(w)});
  }
  {
    ByteWriter w = header();
    w.PutI16(2);
    w.PutI16(-5);  // row information that is not there
    cases.push_back({"negative row count", bytes(w)});
  }
  {
    ByteWriter w = header();
    // The negative column count is followed by another version text and a column count of 2, and
    // the data end there.
    w.PutI16(-30000);
    w.PutCounted("T9.944", 15);
    w.PutI16(2);
    cases.push_back({"negative column count", bytes(w)});
  }
  // The smallest 32-bit integer is written as a difference because its positive counterpart does
  // not fit the type. Together the three values try a huge, a negative and a zero row count.
  for (const std::int32_t rows : {1000000000, -2147483647 - 1, 0}) {
    ByteWriter w = header();
    w.PutI16(2);
    // Stored in 16 bits this value is negative; the actual row count follows as a 32-bit number.
    w.PutI16(static_cast<std::int16_t>(0x8003));
    w.PutI32(rows);
    cases.push_back({"long row count", bytes(w)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no messages and a new scan, so the table without columns is reported
    // again as box 0 and the damaged one becomes box 1.
    services().boxes.clear();
    IncompressibleTableScan scan;
    // By name Bronze comes after Aluminum in the main folder, with the METALS tables after it.
    // Finding Copper and Brass proves that the scan went on. The file is overwritten for each
    // case.
    const fs::path bad = Main() / "Bronze.LKT";
    Write(bad, c.data);
    ListIncompressibleSubstances();
    const auto list = IncompressiblePropertyList(G().UnitInfo);
    const IncompressiblePropertyRec* k = Property(list, "Conductivity");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(scan.SubstancesWithProperty(IncompressibleSubstances(), 0, *k),
              (Names{"Aluminum", "Copper", "Brass"}));
    // The scan keeps a record for the damaged file too, with its error number, which is how the
    // next search can skip it.
    ASSERT_NE(scan.Scanned(bad), nullptr);
    EXPECT_EQ(scan.Scanned(bad)->error, kErrUnexpectedFileRead);
    // After the one for the table without columns.
    ASSERT_EQ(services().boxes.size(), 2u);
    EXPECT_EQ(services().boxes[1].text,
              "The table Bronze.LKT could not be read (error 801), so its "
              "substance is not listed.");
    // The error belongs to that one table and must not remain in the program's error state, where
    // later work would find it.
    EXPECT_FALSE(HasError());
    // Told once: the next click reads nothing again.
    scan.SubstancesWithProperty(IncompressibleSubstances(), 0, *k);
    EXPECT_EQ(services().boxes.size(), 2u);
  }
}

// --- the catalogue in the dialog's model ---

class IncompressibleCatalogueTest : public IncompressibleScanTest {
 protected:
  // The fixture files must be written and listed before the model is made, as it takes its library
  // from them.
  void SetUp() override {
    IncompressibleScanTest::SetUp();
    model_ = std::make_unique<FuncInfoModel>(
        std::make_unique<UserLibraryFuncInfo>());
    // Takes help requests and drops them, so no topic is opened during these tests.
    model_->ShowTopic = [](std::int32_t) {};
    model_->FormActivate();
  }

  // Compares the names without units, so the tests need not know the unit texts. An unknown name
  // is recorded as a failure, and the test then goes on with the old choice.
  void ChooseProperty(std::string_view name) {
    for (std::int32_t i = 0; i < model_->ItemList.Count(); ++i)
      if (FuncInfoModel::CutUnits(
              model_->ItemList.Items[static_cast<std::size_t>(i)].Text) ==
          name) {
        model_->ChooseItem(i);
        return;
      }
    ADD_FAILURE() << name;
  }

  Names Substances() const {
    Names names;
    for (const FuncInfoItem& item : model_->GroupList.Items)
      names.push_back(item.Text);
    return names;
  }

  // Held by pointer so that it can be made at the end of SetUp, not along with the fixture itself.
  std::unique_ptr<FuncInfoModel> model_;
};

TEST_F(IncompressibleCatalogueTest, ListsExampleAndCategories) {
  ASSERT_TRUE(
      model_->KindButtons[static_cast<int>(SubstanceKind::Incompressible)]
          .Enabled);
  model_->KindClick(SubstanceKind::Incompressible);
  ASSERT_EQ(model_->CurrentButton, kIncompressibleCatalogue);
  EXPECT_EQ(model_->ItemList.Count(), 40);
  EXPECT_EQ(model_->FluidInfo.Caption, "Property Info");
  EXPECT_TRUE(model_->SolidLiqIndex.Visible);
  ASSERT_NE(model_->SolidLiqIndex.Chosen(), nullptr);
  EXPECT_EQ(model_->SolidLiqIndex.Chosen()->Text, "All Data");
  EXPECT_GE(model_->ItemList.IndexOf("Cp [kJ/kg-K]"), 0);

  ChooseProperty("Cp");
  // Of the fixture tables just Aluminum has a column c, and its example uses that letter as the
  // variable.
  EXPECT_EQ(Substances(), (Names{"Aluminum"}));
  EXPECT_EQ(model_->Example, "c=Cp(Aluminum, T=T)");

  ChooseProperty("Viscosity");
  // No table has a viscosity column, so the group list holds the placeholder and the example stays
  // empty.
  EXPECT_EQ(Substances(), (Names{std::string(kNoPropertyInformation)}));
  EXPECT_EQ(model_->Example, "");

  ChooseProperty("Conductivity");
  // The dialog sorts by name: the scan itself returns Copper ahead of Brass.
  EXPECT_EQ(Substances(), (Names{"Aluminum", "Brass", "Copper"}));
  // Changing the category keeps the chosen property and only narrows the substances, so Aluminum
  // from the main folder drops out.
  model_->ChooseCategory(model_->SolidLiqIndex.IndexOf("Metals"));
  EXPECT_EQ(Substances(), (Names{"Brass", "Copper"}));

  // Property Info shows the chosen substance's table.
  std::vector<std::string> shown;
  // The callback refers to a local vector, so it must not be called once this test has ended.
  model_->ShowSubstanceInfo = [&shown](const std::string& s) {
    shown.push_back(s);
  };
  // Position 1 of Brass, Copper. SubstanceNo keeps this position within the narrowed list.
  model_->ChooseGroup(1);
  model_->FluidInfoClick();
  EXPECT_EQ(shown, (Names{"Copper"}));
  EXPECT_EQ(model_->SubstanceNo, 1);

  // Reopening keeps the category.
  model_->FormDeactivate();
  model_->FormActivate();
  EXPECT_EQ(model_->CurrentButton, kIncompressibleCatalogue);
  ASSERT_NE(model_->SolidLiqIndex.Chosen(), nullptr);
  EXPECT_EQ(model_->SolidLiqIndex.Chosen()->Text, "Metals");
}

// Without property texts the catalogue says so and goes back to the
// thermophysical one, the kind disabled.
TEST_F(IncompressibleCatalogueTest, AnEmptyPropertyListGives817) {
  // Everything but the property list comes from the real library, so the tables exist and the
  // empty list is the only cause of the message.
  class NoProperties : public UserLibraryFuncInfo {
   public:
    std::vector<IncompressiblePropertyRec> IncompressibleProperties(
        const UnitInfoRec& /*units*/) const override {
      return {};
    }
  };
  FuncInfoModel model(std::make_unique<NoProperties>());
  model.ShowTopic = [](std::int32_t) {};
  model.FormActivate();
  // Puts the dialog on the thermophysical catalogue first, the place it has to fall back to when
  // the kind cannot be opened.
  model.ThermoFunctionsClick();
  model.KindClick(SubstanceKind::Incompressible);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "The Incompressible property tables were not found in the "
            "USERLIB folder.");
  EXPECT_EQ(model.CurrentButton, kPropertyCatalogue);
  EXPECT_TRUE(model.ThermoFunctions.Checked);
  const FuncInfoControl& kind =
      model.KindButtons[static_cast<int>(SubstanceKind::Incompressible)];
  EXPECT_FALSE(kind.Checked);
  EXPECT_FALSE(kind.Enabled);
  EXPECT_TRUE(
      model.KindButtons[static_cast<int>(SubstanceKind::RealFluids)].Checked);
}

// --- the information of one table ---

class SolidLiquidInfoTest : public IncompressibleScanTest {
 protected:
  // Fixed form with two decimals: the limits are compared as text, so 300 must read "300.00".
  static constexpr DecForm kTwoDecimals{DecStyle::FixedDecimal, 2};

  SolidLiquidInfo Read(std::string_view name,
                       const UnitInfoRec& units = Units(SI, KR, kP, kJoule,
                                                        Mass)) {
    return ReadSolidLiquidInfo(name, units, kTwoDecimals);
  }

  // Lines the four cells up in the order of the grid, so that one comparison covers a whole row.
  static std::vector<std::string> Row(const SolidLiquidRow& r) {
    return {r.description, r.function, r.lower, r.upper};
  }
};

TEST_F(SolidLiquidInfoTest, RowsAndReferencesOfATable) {
  // T and REFERENCE produce no row of their own, so four columns leave two. The reference texts go
  // by column: the first is general, the second belongs to K, the third to RHO, and the fourth has
  // no column to match.
  WriteLktFile(Main() / "Steel.LKT",
               {{"T", {300, 350, 400}},
                {"K", {50, 48, 46}},
                {"RHO", {7850, kNoValue, kNoValue}},
                {"REFERENCE",
                 {},
                 {"Smith, J.:: Handbook of materials", "Conductivity paper",
                  "Density paper", "A further note"}}});
  ListIncompressibleSubstances();
  const SolidLiquidInfo info = Read("Steel");
  ASSERT_TRUE(info.found);
  EXPECT_EQ(info.caption, "Property Information for Steel");
  EXPECT_TRUE(info.has_references);
  // Columns count from 0 here: T, K, RHO, REFERENCE.
  EXPECT_EQ(info.reference_column, 3);
  ASSERT_EQ(info.rows.size(), 2u);
  // RHO has its one value at 300 K: room temperature.
  EXPECT_EQ(Row(info.rows[0]),
            (std::vector<std::string>{"Thermal Conductivity", "Conductivity",
                                      "300.00", "400.00"}));
  EXPECT_EQ(Row(info.rows[1]),
            (std::vector<std::string>{"Density", "Density", "Room",
                                      "Temperature"}));
  // The double colon divides author from title: "Smith, J.:" becomes a bold line and the rest a
  // plain one. A blank line separates the references, and the last text, having no property,
  // follows without a heading.
  const std::vector<ReferenceLine> lines = SolidLiquidReferenceLines(info);
  std::vector<std::string> texts;
  // Texts and weights are collected separately, so a failure shows which of the two is wrong.
  std::vector<bool> bold;
  for (const ReferenceLine& l : lines) {
    texts.push_back(l.text);
    bold.push_back(l.bold);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Smith, J.:", "Handbook of materials", "",
                       "Reference for Thermal Conductivity data:",
                       "Conductivity paper", "",
                       "Reference for Density data:", "Density paper", "",
                       "A further note"}));
  EXPECT_EQ(bold, (std::vector<bool>{true, false, false, true, false, false,
                                     true, false, false, false}));
}

TEST_F(SolidLiquidInfoTest, LimitsByUnitSystemAndColumn) {
  // Limits come from the T values at which a column has a number. The first k is missing, so its
  // range starts at 300 and not 295, and C has three values and ends at 350 K, or 76.85 C. X
  // matches no property and keeps its limits without a name, while mu has no values at all.
  WriteLktFile(Main() / "METALS" / "Tin.LKT",
               {{"T", {295, 300, 350, 400}},
                {"k", {kNoValue, 66, 63, 60}},
                {"epsilon", {0.1, 0.11}},
                {"X", {1, 2, 3, 4}},
                {"mu", {}},
                {"C", {0.2, 0.21, 0.22}}});
  ListIncompressibleSubstances();
  struct Case {
    const char* name;
    UnitInfoRec units;
    std::size_t row;
    std::vector<std::string> want;
  };
  // (300 - 273.15) * 1.8 + 32 = 80.33, (400 - 273.15) * 1.8 + 32 = 260.33;
  // 300 * 1.8 = 540 R; 295 K = 21.85 C.
  const Case cases[] = {
      {"English F", Units(Eng, CF, kP, Joule, Mass), 0,
       {"Thermal Conductivity", "Conductivity", "80.33", "260.33"}},
      {"English R", Units(Eng, KR, kP, Joule, Mass), 0,
       {"Thermal Conductivity", "Conductivity", "540.00", "720.00"}},
      {"SI K", Units(SI, KR, kP, kJoule, Mass), 0,
       {"Thermal Conductivity", "Conductivity", "300.00", "400.00"}},
      {"values within 295-300 K", Units(SI, KR, kP, kJoule, Mass), 1,
       {"Emissivity", "Emissivity", "Room", "Temperature"}},
      {"a column without a property", Units(SI, KR, kP, kJoule, Mass), 2,
       {"", "", "295.00", "400.00"}},
      {"a property without values", Units(SI, KR, kP, kJoule, Mass), 3,
       {"Viscosity", "Viscosity", "No", "Data"}},
      {"SI C", Units(SI, CF, kP, kJoule, Mass), 4,
       {"Specific Heat", "SpecificHeat or Cp or Cv", "21.85", "76.85"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is in lower case and the table lies in a category folder; both must be found.
    const SolidLiquidInfo info = Read("tin", c.units);  // found in METALS
    ASSERT_TRUE(info.found);
    EXPECT_FALSE(info.has_references);
    EXPECT_TRUE(SolidLiquidReferenceLines(info).empty());
    // Six columns less T.
    ASSERT_EQ(info.rows.size(), 5u);
    EXPECT_EQ(Row(info.rows[c.row]), c.want);
  }
  const UnitInfoRec english = Units(Eng, CF, kP, Joule, Mass);
  // Columns are counted from 0, and each heading has two lines. The limits carry the temperature
  // unit in the second line.
  EXPECT_EQ(SolidLiquidHeading(2, english),
            (std::vector<std::string>{"Lower Limit", "[F]"}));
  EXPECT_EQ(SolidLiquidHeading(1, english),
            (std::vector<std::string>{"Function", "Name"}));
}

// More columns than the grid of old held are all shown; a table that is
// not listed keeps the design caption.
TEST_F(SolidLiquidInfoTest, WideTablesAndMissingOnes) {
  // One temperature column and P0 to P29 make thirty rows. None of these names need be a known
  // property to be shown.
  std::vector<LktColumn> columns{{"T", {300, 400}}};
  for (int c = 0; c < 30; ++c)
    columns.push_back({"P" + std::to_string(c), {1, 2}});
  WriteLktFile(Main() / "Wide.LKT", columns);
  ListIncompressibleSubstances();
  EXPECT_EQ(Read("Wide").rows.size(), 30u);
  // The result can be used without a table: found is false, and there are no rows to walk through.
  const SolidLiquidInfo missing = Read("Unobtainium");
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(missing.caption, "Property Information for XXX");
  EXPECT_TRUE(missing.rows.empty());
}

// The shipped liquid water: 273.16 K to 373.15 K, or 32.02 F to 212 F,
// and its references name IAPWS-95.
class SolidLiquidInfoShipped : public ProgramTest {};

TEST_F(SolidLiquidInfoShipped, WaterTable) {
  // This fixture writes no tables, so the list comes from the program's own folders.
  ListIncompressibleSubstances();
  const DecForm two{DecStyle::FixedDecimal, 2};
  const SolidLiquidInfo si =
      ReadSolidLiquidInfo("Water_liquid", Units(SI, KR, kP, kJoule, Mass), two);
  ASSERT_TRUE(si.found);
  // The checks below read row 0 directly, so an empty result must end the test here.
  ASSERT_FALSE(si.rows.empty());
  EXPECT_EQ(si.rows[0].description, "Density");
  EXPECT_EQ(si.rows[0].lower, "273.16");
  EXPECT_EQ(si.rows[0].upper, "373.15");
  const SolidLiquidInfo english = ReadSolidLiquidInfo(
      "Water_liquid", Units(Eng, CF, kP, Joule, Mass), two);
  // (273.16 - 273.15) * 1.8 + 32 = 32.018, shown as 32.02, and 100 * 1.8 + 32 = 212.
  EXPECT_EQ(english.rows[0].lower, "32.02");
  EXPECT_EQ(english.rows[0].upper, "212.00");
  const std::vector<ReferenceLine> lines = SolidLiquidReferenceLines(si);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "IAPWS-95:");
  EXPECT_TRUE(lines[0].bold);
  // Only the beginning is compared, so the rest of the citation may be worded freely.
  EXPECT_EQ(lines[1].text.rfind("Wagner and Pruss", 0), 0u) << lines[1].text;
  const auto heading = std::find_if(
      lines.begin(), lines.end(), [](const ReferenceLine& l) {
        return l.text == "Reference for Thermal Conductivity data:";
      });
  // The search must have succeeded before the line after the heading is read, since that line
  // holds the reference itself.
  ASSERT_NE(heading, lines.end());
  EXPECT_EQ((heading + 1)->text, "IAPWS R15-11.");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
