// FuncInfoModelTest.cpp - the Function Information dialog without its
// window: opening and closing, the math catalogue's classes, the property
// catalogue's lists and boxes, and the example calls of every catalogue.
#include "library/FuncInfoModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "entry/EngineEntry.h"
#include "core/catalog/FunctionTable.h"
#include "core/catalog/NasaSpecies.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "external/ExternalLoaders.h"

namespace kyv {
namespace KYV_TEST_UID {

// Incompressible tables as the user libraries would give them: Cp held by
// Aluminum's table, Enthalpy by none.
class FakeLibrary : public FuncInfoLibrary {
 public:
  // The tests that hand this library to a model click the Incompressible kind, so the tables are
  // reported as present.
  bool HasIncompressibleTables() const override { return true; }
  // The unit record is ignored, so the unit texts below stay the same under every unit setting.
  // Tests that look an entry up must use exactly these texts, for example "Cp [kJ/kg-K]".
  std::vector<IncompressiblePropertyRec> IncompressibleProperties(
      const UnitInfoRec& /*units*/) const override {
    // Field order is Name, Column, ArgKind, ExampleVar, Units, HelpNo. ExampleVar is the variable
    // left of the equals sign: "c" leads to c=Cp(...), while Column is the name sought in a table.
    return {{"Cp", "c", 1, "c", "kJ/kg-K", 139},
            {"Enthalpy", "u", 2, "h", "kJ/kg", 132}};
  }
  std::vector<std::string> SubstancesWithProperty(
      const IncompressiblePropertyRec& property,
      std::int32_t /*category*/) const override {
    // The category plays no part here. The empty answer for Enthalpy is what makes the model show
    // its placeholder entry instead of a substance.
    if (property.Name == "Cp") return {"Aluminum"};
    return {};
  }
};

// Base of the tests in this file: a model under fixed SI settings whose help topics are recorded
// instead of opened. Tests that need another library or the real help service build a model of
// their own.
class FuncInfoModelTest : public ProgramTest {
 protected:
  // The base class sets up first and the units follow, so nothing done there can replace them.
  void SetUp() override {
    ProgramTest::SetUp();
    // SI, mass basis, Celsius, kPa and kJ. Expected texts such as "Enthalpy [kJ/kg]" and "Pressure
    // [kPa]" rest on these five settings, so a test that changes them must expect other entries.
    G().UnitInfo.Units = SI;
    G().UnitInfo.Specific = Mass;
    G().UnitInfo.TUnits = CF;
    G().UnitInfo.PUnits = kP;
    G().UnitInfo.EUnits = kJoule;
    // The callback captures the fixture, which owns the model, so the vector it writes to is there
    // during the whole test body.
    model_.ShowTopic = [this](std::int32_t topic) { topics_.push_back(topic); };
  }

  // Gives the position of the first entry that starts with the prefix, or -1. Because rfind is
  // told to start at 0, it compares only the beginning of the text, so a match further inside does
  // not count.
  static std::int32_t Find(const FuncInfoList& list, std::string_view prefix) {
    for (std::size_t i = 0; i < list.Items.size(); ++i)
      if (list.Items[i].Text.rfind(prefix, 0) == 0)
        return static_cast<std::int32_t>(i);
    return -1;
  }

  // The units are cut off so that a box can be compared by property names alone, whatever unit
  // settings are in force.
  static std::vector<std::string> Texts(const FuncInfoList& list) {
    std::vector<std::string> out;
    for (const FuncInfoItem& item : list.Items)
      out.push_back(FuncInfoModel::CutUnits(item.Text));
    return out;
  }

  // The property catalogue on `kind`, substance `substance`, property
  // `property` (the start of its entry, units follow a blank).
  void Choose(SubstanceKind kind, std::string_view substance,
              std::string_view property) {
    // The order matters: the kind fills the group list, the group is then searched and chosen, and
    // only then is the property sought. A failed ASSERT leaves just this helper, so the calling
    // test runs on with the model as far as it got.
    model_.KindClick(kind);
    const std::int32_t s = Find(model_.GroupList, substance);
    ASSERT_GE(s, 0) << substance;
    model_.ChooseGroup(s);
    // The added blank ends the name, so a property is not confused with a longer one that begins
    // alike. It also means that an entry without units, such as FluidType$, has to carry a blank
    // after its name to be found.
    const std::int32_t p = Find(model_.ItemList, std::string(property) + " ");
    ASSERT_GE(p, 0) << property;
    model_.ChooseItem(p);
  }

  // Made without a library of its own; the incompressible tests construct a separate model around
  // FakeLibrary.
  FuncInfoModel model_;
  std::vector<std::int32_t> topics_;
};

// Follows the remembered state through two cycles: a group and function chosen before closing must
// come back on reopening, and after ForgetFuncInfoCatalogue the dialog must start again at the
// first math group.
TEST_F(FuncInfoModelTest, OpeningAndClosingKeepTheMathCatalogue) {
  model_.FormActivate();
  EXPECT_EQ(model_.CurrentButton, kMathCatalogue);
  ASSERT_NE(model_.GroupList.Chosen(), nullptr);
  EXPECT_EQ(model_.GroupList.Chosen()->Text, "All Functions");
  ASSERT_NE(model_.ItemList.Chosen(), nullptr);
  // ABS sorts first of all names; its example is that of the table.
  EXPECT_EQ(model_.ItemList.Chosen()->Text, "ABS");
  EXPECT_EQ(model_.Example, "x=abs(Value)");

  model_.ChooseGroup(11);
  EXPECT_EQ(model_.GroupList.Chosen()->Text, "String Functions");
  model_.ChooseItem(2);
  // Name and example are taken from the model, not written out, so the test does not depend on
  // which string function happens to stand third.
  const std::string function = model_.ItemList.Chosen()->Text;
  const std::string example = model_.Example;
  model_.FormDeactivate();

  model_.FormActivate();
  EXPECT_EQ(model_.GroupList.ItemIndex, 11);
  ASSERT_NE(model_.ItemList.Chosen(), nullptr);
  EXPECT_EQ(model_.ItemList.ItemIndex, 2);
  EXPECT_EQ(model_.ItemList.Chosen()->Text, function);
  EXPECT_EQ(model_.Example, example);

  model_.MathfunctionsClick();  // a second click rebuilds nothing
  EXPECT_EQ(model_.GroupList.ItemIndex, 11);
  EXPECT_EQ(model_.ItemList.Chosen()->Text, function);

  // Closing on a property kind leaves a remembered button other than the math one. Without that,
  // the reset checked below could not be told from plain reopening.
  model_.KindClick(SubstanceKind::RealFluids);
  model_.FormDeactivate();
  EXPECT_EQ(FuncInfoRemembered().LastFuncInfoButton, kPropertyCatalogue);
  ForgetFuncInfoCatalogue();  // the Preferences' OK
  model_.FormActivate();
  EXPECT_EQ(model_.CurrentButton, kMathCatalogue);
  EXPECT_TRUE(model_.Mathfunctions.Checked);
  EXPECT_EQ(model_.GroupList.Chosen()->Text, "All Functions");
}

// ChooseGroup takes the class number as the list position. Each function must appear under both of
// its classes and be absent from a third, which also shows that the list is refilled for each
// class.
TEST_F(FuncInfoModelTest, AFunctionOfTwoClassesListsUnderBoth) {
  struct Case {
    const char* function;
    std::int32_t first, second, neither;
  };
  // AVERAGE is statistical and basic math; IF$ conditional and string.
  const Case cases[] = {{"AVERAGE", 10, 1, 2}, {"IF$", 4, 11, 13}};
  model_.FormActivate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    for (std::int32_t cls : {c.first, c.second}) {
      model_.ChooseGroup(cls);
      EXPECT_GE(model_.ItemList.IndexOf(c.function), 0) << cls;
      // A new class selects its first entry, wherever the sought function stands in the list.
      EXPECT_EQ(model_.ItemList.ItemIndex, 0);
    }
    model_.ChooseGroup(c.neither);
    EXPECT_LT(model_.ItemList.IndexOf(c.function), 0);
  }
}

// Each row makes the choices a user would make and compares the whole example text. A state index
// is appended to the result variable and to the input values: index 1 turns
// h=Enthalpy(R134a,T=T,P=P) into h1=Enthalpy(R134a,T=T1,P=P1).
TEST_F(FuncInfoModelTest, PropertyExamples) {
  struct Case {
    const char* name;
    SubstanceKind kind;
    const char* substance;
    const char* property;
    const char* index;
    std::int32_t second_input;  // code chosen in the second box, 0 keep
    const char* example;
  };
  // The moist air rows end in P=P1 although their index is empty, so that 1 is part of the fixed
  // text and does not come from the index box.
  const Case cases[] = {
      {"real fluid", SubstanceKind::RealFluids, "R134a", "Enthalpy", "", 0,
       "h=Enthalpy(R134a,T=T,P=P)"},
      {"with a state index", SubstanceKind::RealFluids, "R134a", "Enthalpy",
       "1", 0, "h1=Enthalpy(R134a,T=T1,P=P1)"},
      {"moist air", SubstanceKind::AirH2O, "AirH2O", "Enthalpy", "",
       kInputRelHum, "h=Enthalpy(AirH2O,T=T,r=rh,P=P1)"},
      {"NASA species", SubstanceKind::NASA, "N2", "Enthalpy", "", 0,
       "h=Enthalpy(N2,T=T)"},
      {"NASA entropy", SubstanceKind::NASA, "N2", "Entropy", "2", 0,
       "s2=Entropy(N2,T=T2,P=P2)"},
      {"NASA fugacity", SubstanceKind::NASA, "N2", "Fugacity", "", 0,
       "f=Fugacity(N2,T=T,P=P)"},
      {"NASA pressure", SubstanceKind::NASA, "N2", "Pressure", "", 0,
       "P=Pressure(N2,T=T,v=v)"},
      {"brine", SubstanceKind::Brines, "EG (", "Enthalpy", "", 0,
       "h=Enthalpy(EG,T=T,C=C,P=P)"},
      {"brine freezing point", SubstanceKind::Brines, "EG (", "FreezingPt", "",
       0, "T_F=FreezingPt(EG,C=C)"},
      {"ideal gas", SubstanceKind::IdealGases, "N2", "Enthalpy", "", 0,
       "h=Enthalpy(N2,T=T)"},
      {"moist air default", SubstanceKind::AirH2O, "AirH2O", "Density", "",
       0, "rho=Density(AirH2O,T=T,D=DP,P=P1)"},
      // These take the moisture as humidity ratio or relative humidity
      // only, and a constant no pressure.
      {"moist air energy", SubstanceKind::AirH2O, "AirH2O", "IntEnergy", "",
       0, "u=IntEnergy(AirH2O,T=T,r=rh,P=P1)"},
      {"moist air temperature", SubstanceKind::AirH2O, "AirH2O",
       "Temperature", "", 0, "T=Temperature(AirH2O,h=h,r=rh,P=P1)"},
      {"moist air constant", SubstanceKind::AirH2O, "AirH2O", "FluidType$", "",
       0, "FLUIDTYPE$=FluidType$(AirH2O)"},
  };
  // One model serves all rows, so each row also tests the change from the kind and property of the
  // row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choose(c.kind, c.substance, c.property);
    if (c.second_input != 0) {
      // The box is searched by the entry's Object code, as its position varies with the property.
      // If the code is not offered, -1 remains and the assertion stops the test before a wrong
      // input is chosen.
      std::int32_t at = -1;
      for (std::size_t i = 0; i < model_.SecondInputBox.Items.size(); ++i)
        if (model_.SecondInputBox.Items[i].Object == c.second_input)
          at = static_cast<std::int32_t>(i);
      ASSERT_GE(at, 0);
      model_.ChooseSecondInput(at);
    }
    // The index is entered after the inputs, so the example compared next holds both the chosen
    // second input and the index.
    model_.IndexEditChange(c.index);
    EXPECT_EQ(model_.Example, c.example);
    // Clears the index so that the examples built while the next row is being chosen are free of
    // it.
    model_.IndexEditChange("");
  }
}

TEST_F(FuncInfoModelTest, DecimalCommaTakesSemicolonsBetweenArguments) {
  // Both separators are set before the dialog opens, since its examples are already built while it
  // is being filled. The test then covers a table example, a brine and a real fluid.
  G().DecimalSeparator = ',';
  G().ArgSeparator = ';';
  model_.FormActivate();
  model_.ChooseItem(model_.ItemList.IndexOf("AVERAGE"));
  EXPECT_EQ(model_.Example, "x=Average(Value1;Value2;Value3;...)");
  Choose(SubstanceKind::Brines, "EG (", "Enthalpy");
  EXPECT_EQ(model_.Example, "h=Enthalpy(EG;T=T;C=C;P=P)");
  Choose(SubstanceKind::RealFluids, "R134a", "Enthalpy");
  EXPECT_EQ(model_.Example, "h=Enthalpy(R134a;T=T;P=P)");
}

TEST_F(FuncInfoModelTest, SubstanceNamesAreQuotedWhereTheLanguageNeeds) {
  struct Case {
    const char* name;
    const char* quoted;
  };
  // Plain letters and digits pass unquoted; a sign, a parenthesis or a blank calls for quotes. A
  // name that already has its quotes comes back unchanged, not quoted twice.
  const Case cases[] = {{"N2", "N2"},           {"e-", "'e-'"},
                        {"Ar+", "'Ar+'"},       {"Al(cr)", "'Al(cr)'"},
                        {"'Al(cr)'", "'Al(cr)'"}, {"n butane", "'n butane'"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QuoteSubstanceName(c.name), c.quoted);
  }
  // NASA species of the data file with such characters.
  const Case species[] = {{"e-", "h=Enthalpy('e-',T=T)"},
                          {"Ar+", "h=Enthalpy('Ar+',T=T)"},
                          {"AL(OH)3", "h=Enthalpy('AL(OH)3',T=T)"}};
  // The same rule seen through the dialog. Here the second field holds the complete example, not
  // just the quoted name.
  for (const Case& c : species) {
    SCOPED_TRACE(c.name);
    Choose(SubstanceKind::NASA, c.name, "Enthalpy");
    EXPECT_EQ(model_.Example, c.quoted);
  }
}

TEST_F(FuncInfoModelTest, SubstanceListsByKind) {
  model_.KindClick(SubstanceKind::RealFluids);
  EXPECT_GE(model_.GroupList.IndexOf("R134a"), 0);
  EXPECT_GE(model_.GroupList.IndexOf("R407C"), 0);
  // Names containing "_MH" must be kept out of the real fluid list altogether.
  for (const FuncInfoItem& item : model_.GroupList.Items)
    EXPECT_EQ(item.Text.find("_MH"), std::string::npos) << item.Text;

  model_.KindClick(SubstanceKind::Brines);
  EXPECT_GE(model_.GroupList.IndexOf("EG (Ethylene Glycol-Water)"), 0);
  for (const FuncInfoItem& item : model_.GroupList.Items) {
    EXPECT_LE(item.Text.size(), 63u) << item.Text;
    // The part before the " (" is the name used in a call: "EG (Ethylene Glycol-Water)" gives
    // Enthalpy(EG,...). An entry without it would leave no place to cut.
    EXPECT_NE(item.Text.find(" ("), std::string::npos) << item.Text;
  }

  model_.KindClick(SubstanceKind::NASA);
  // The count equals the species limit, so this needs the complete NASA data file in the program
  // folder.
  EXPECT_EQ(model_.GroupList.Count(), kMaxNasaSpecies);
}

TEST_F(FuncInfoModelTest, WithoutTheNasaFileTheListStaysEmpty) {
  // The folder is changed before the click, because the click is what looks for the species file.
  G().ProgramFolder = temp_.path();  // no USERLIB folder
  model_.KindClick(SubstanceKind::NASA);
  EXPECT_EQ(model_.GroupList.Count(), 0);
  // The absent file is passed over without a message box; the list is simply empty.
  EXPECT_TRUE(services().boxes.empty());
  model_.ChooseItem(0);
  ASSERT_EQ(model_.GroupList.Count(), 1);
  EXPECT_EQ(model_.GroupList.Items[0].Text, kNoPropertyInformation);
  EXPECT_EQ(model_.Example, "");
  // Choosing the entry names no substance.
  model_.ChooseGroup(0);
  // The placeholder is now the chosen group, and another property rebuilds the example. Its text
  // must not slip into the call as though it were a substance.
  model_.ChooseItem(1);
  EXPECT_EQ(model_.Example, "");
}

TEST_F(FuncInfoModelTest, PropertyEntriesCarryTheirUnits) {
  struct Case {
    const char* name;
    UnitSystem units;
    SpecificBasis basis;
    EnergyUnits energy;
    const char* entry;
  };
  // The J entry has two blanks before its units, and IndexOf is given the text with both. In the
  // English row the energy setting is still kJ, yet the entry reads Btu/lbm.
  const Case cases[] = {
      {"kJ", SI, Mass, kJoule, "Enthalpy [kJ/kg]"},
      {"J", SI, Mass, Joule, "Enthalpy  [J/kg]"},
      {"molar", SI, Molar, kJoule, "Enthalpy [kJ/kmol]"},
      {"English", Eng, Mass, kJoule, "Enthalpy [Btu/lbm]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().UnitInfo.Units = c.units;
    G().UnitInfo.Specific = c.basis;
    G().UnitInfo.EUnits = c.energy;
    // The kind is the same on each pass, but the click must still rebuild the entries, as the unit
    // settings have changed since the last one.
    model_.KindClick(SubstanceKind::RealFluids);
    EXPECT_GE(model_.ItemList.IndexOf(c.entry), 0);
  }
}

// Checks which inputs the two boxes offer, which are preselected, and when a box is locked or
// hidden. The expected lists are in box order, so a changed order fails as well.
TEST_F(FuncInfoModelTest, IndependentPropertyBoxes) {
  struct Case {
    const char* name;
    SubstanceKind kind;
    const char* substance;
    const char* property;
    std::vector<std::string> first;
    const char* first_chosen;
    bool first_enabled;
    std::vector<std::string> second;  // empty: hidden
    const char* second_chosen;
  };
  const std::vector<std::string> all = {
      "Temperature", "Pressure", "Specific volume",
      "Specific internal energy", "Specific enthalpy", "Specific entropy"};
  // Quality shows that the second box can differ from the first: it offers five entries, without
  // Pressure. Ideal gas Cp keeps all six in the first box but locks it on Temperature, and T_sat
  // leaves only Pressure.
  const Case cases[] = {
      {"real fluid quality", SubstanceKind::RealFluids, "R134a", "Quality", all,
       "Temperature", true,
       {"Temperature", "Specific volume", "Specific internal energy",
        "Specific enthalpy", "Specific entropy"},
       "Specific enthalpy"},
      {"ideal gas temperature", SubstanceKind::IdealGases, "N2", "Temperature",
       {"Pressure", "Specific volume", "Specific internal energy",
        "Specific enthalpy", "Specific entropy"},
       "Specific enthalpy", true, {}, ""},
      {"ideal gas cp", SubstanceKind::IdealGases, "N2", "Cp", all,
       "Temperature", false, {}, ""},
      {"saturation temperature", SubstanceKind::RealFluids, "R134a", "T_sat",
       {"Pressure"}, "Pressure", false, {}, ""},
      {"moist air enthalpy", SubstanceKind::AirH2O, "AirH2O", "Enthalpy",
       {"Temperature"}, "Temperature", true,
       {"Wetbulb", "Dewpoint", "Humidity ratio", "Rel. humidity"},
       "Dewpoint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choose(c.kind, c.substance, c.property);
    EXPECT_TRUE(model_.IndependentPropBox.Visible);
    EXPECT_EQ(Texts(model_.FirstInputBox), c.first);
    ASSERT_NE(model_.FirstInputBox.Chosen(), nullptr);
    EXPECT_EQ(FuncInfoModel::CutUnits(model_.FirstInputBox.Chosen()->Text),
              c.first_chosen);
    EXPECT_EQ(model_.FirstInputBox.Enabled, c.first_enabled);
    // An empty expected list stands for a hidden second box; its contents are then not looked at.
    EXPECT_EQ(model_.SecondInputBox.Visible, !c.second.empty());
    if (c.second.empty()) continue;
    EXPECT_EQ(Texts(model_.SecondInputBox), c.second);
    ASSERT_NE(model_.SecondInputBox.Chosen(), nullptr);
    EXPECT_EQ(FuncInfoModel::CutUnits(model_.SecondInputBox.Chosen()->Text),
              c.second_chosen);
  }
  Choose(SubstanceKind::RealFluids, "R134a", "T_sat");
  // The table above compares names without units, so this one entry is checked in full.
  EXPECT_EQ(model_.FirstInputBox.Items.at(0).Text, "Pressure [kPa]");
  Choose(SubstanceKind::Brines, "EG (", "Enthalpy");
  // A brine call takes T, C and P as fixed arguments, so there is nothing to choose and the whole
  // group disappears.
  EXPECT_FALSE(model_.IndependentPropBox.Visible);
}

// The two boxes must not hold the same property: the box just used keeps its choice and the other
// gives way. Positions go from (0,1) to (1,0) and back to (0,1), and the arguments in the example
// follow the box order.
TEST_F(FuncInfoModelTest, ChoosingOneInputTwiceMovesTheOtherBoxOn) {
  Choose(SubstanceKind::RealFluids, "R134a", "Enthalpy");
  // Boxes on Temperature and Pressure; the second to Temperature moves the
  // first to the entry after its own.
  model_.ChooseSecondInput(0);
  EXPECT_EQ(model_.FirstInputBox.ItemIndex, 1);
  EXPECT_EQ(model_.Example, "h=Enthalpy(R134a,P=P,T=T)");
  // The first to Temperature as well moves the second past it.
  model_.ChooseFirstInput(0);
  EXPECT_EQ(model_.SecondInputBox.ItemIndex, 1);
  EXPECT_EQ(model_.Example, "h=Enthalpy(R134a,T=T,P=P)");
}

// The enthalpy of an ideal gas depends on temperature alone, so T and h together do not fix a
// state. The choice must bring the message and leave the former example standing.
TEST_F(FuncInfoModelTest, IdealGasInputsThatAreNotIndependentAreRefused) {
  Choose(SubstanceKind::IdealGases, "N2", "Entropy");
  const std::string before = model_.Example;
  EXPECT_EQ(before, "s=Entropy(N2,T=T,P=P)");
  const std::int32_t h = Find(model_.SecondInputBox, "Specific enthalpy");
  ASSERT_GE(h, 0);
  model_.ChooseSecondInput(h);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            GetMessageText(kMsgIdealGasNotIndependent));
  EXPECT_EQ(model_.Example, before);
}

TEST_F(FuncInfoModelTest, FluidInfoOpensTheSubstancesHelp) {
  Choose(SubstanceKind::NASA, "N2", "Enthalpy");
  model_.FluidInfoClick();
  EXPECT_EQ(topics_, std::vector<std::int32_t>{kNasaInfoHelpContext});

  // A user fluid with an information text instead of a help topic.
  Globals& g = G();
  // A negative HelpContext selects one of these texts counted from 1: -2 gives the second. The
  // first entry is there so that an offset error would show the wrong text.
  g.FluidInfoTexts = {"first fluid", "Made of test data."};
  model_.KindClick(SubstanceKind::RealFluids);
  const std::int32_t at = model_.GroupList.IndexOf("R134a");
  ASSERT_GE(at, 0);
  // Object holds the index into SubstanceTable. The position in the list is a different number and
  // would change some other fluid.
  g.SubstanceTable[static_cast<std::size_t>(
                       model_.GroupList.Items[static_cast<std::size_t>(at)]
                           .Object)]
      .HelpContext = -2;
  model_.ChooseGroup(at);
  model_.FluidInfoClick();
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, "Made of test data.");
  // SubstanceNo takes the list position, not the table index stored in Object.
  EXPECT_EQ(model_.SubstanceNo, at);
}

TEST_F(FuncInfoModelTest, AHelpNumberWithoutAPageLeavesTheDialogAsItWas) {
  // ShowTopic is left unset here, so the request reaches the help service, which answers a topic
  // without a page with a message.
  FuncInfoModel model;  // the help service's own topics
  model.FormActivate();
  model.ChooseItem(model.ItemList.IndexOf("AVERAGE"));
  const std::string example = model.Example;
  const std::int32_t position = model.ItemList.ItemIndex;
  const FuncInfoHelp help = model.HelpBtnClick();
  EXPECT_FALSE(help.ShowViewer);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, GetMessageText(kMsgNoHelpPage));
  EXPECT_EQ(model.Example, example);
  EXPECT_EQ(model.ItemList.ItemIndex, position);
  EXPECT_EQ(model.CurrentButton, kMathCatalogue);
}

// Help goes two ways: a topic number is passed to ShowTopic and ShowViewer stays false, while a
// function described in a help file returns a request that the caller has to show.
TEST_F(FuncInfoModelTest, HelpOpensTopicsOrTheViewerOnTheFunctionHelpFiles) {
  model_.FormActivate();
  model_.ChooseItem(model_.ItemList.IndexOf("AVERAGE"));
  EXPECT_FALSE(model_.HelpBtnClick().ShowViewer);
  // The table gives AVERAGE topic 230, the economic PWF the first of the
  // function-help files.
  EXPECT_EQ(topics_, std::vector<std::int32_t>{230});
  model_.ChooseItem(model_.ItemList.IndexOf("PWF"));
  const FuncInfoHelp help = model_.HelpBtnClick();
  ASSERT_TRUE(help.ShowViewer);
  EXPECT_EQ(help.Request.FuncName, "PWF");
  EXPECT_EQ(help.Request.FileName, FunctionHelpFiles()[0]);
  EXPECT_FALSE(help.Request.LibFile);

  Choose(SubstanceKind::RealFluids, "R134a", "Enthalpy");
  model_.HelpBtnClick();
  // The topics of the earlier steps are still recorded, so only the last one is compared.
  EXPECT_EQ(topics_.back(), 132);  // Enthalpy's topic
}

TEST_F(FuncInfoModelTest, IncompressibleExamplesAndAnEmptySubstanceList) {
  // The model takes ownership of the library. FakeLibrary makes the result independent of the
  // table files on disk.
  FuncInfoModel model(std::make_unique<FakeLibrary>());
  model.FormActivate();
  model.KindClick(SubstanceKind::Incompressible);
  ASSERT_EQ(model.CurrentButton, kIncompressibleCatalogue);
  model.ChooseItem(model.ItemList.IndexOf("Cp [kJ/kg-K]"));
  model.IndexEditChange("2");
  // The index goes to both the variable and the temperature, giving c2 and T2. The single input
  // agrees with the 1 in Cp's record.
  EXPECT_EQ(model.Example, "c2=Cp(Aluminum, T=T2)");
  model.ChooseItem(model.ItemList.IndexOf("Enthalpy [kJ/kg]"));
  ASSERT_EQ(model.GroupList.Count(), 1);
  EXPECT_EQ(model.GroupList.Items[0].Text, kNoPropertyInformation);
  EXPECT_EQ(model.Example, "");
}

// The routine catalogues, their trees fed by hand.
class FuncInfoRoutineTest : public FuncInfoModelTest {
 protected:
  // The button is set directly so that no tree is built from installed files. It must follow
  // FormActivate, which sets CurrentButton itself.
  void Enter(std::int32_t catalogue) {
    model_.FormActivate();
    model_.CurrentButton = catalogue;
  }
  // Position 0 says that a node is chosen; the data value decides which routine is meant. The
  // tests pass position -1 for no node at all.
  std::string ExampleOf(std::int32_t data) {
    model_.RoutineTreeClick(0, data);
    return model_.Example;
  }
  // Numbers start at 1, and 0 means not found. Since 0 is also the data of a library node, a
  // missing function would show that node's blank text.
  static std::int32_t FunctionNumber(std::string_view upper) {
    const auto& list = G().External.Functions;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].UCName == upper) return static_cast<std::int32_t>(i + 1);
    return 0;
  }
  // Procedures are numbered after NKYVFunc: were it 2, the first procedure would have 3. The value
  // is read at the time of the call.
  std::int32_t ProcedureNumber(std::string_view upper) const {
    const auto& list = G().External.Procedures;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].UCName == upper)
        return model_.NKYVFunc + static_cast<std::int32_t>(i + 1);
    return 0;
  }
  void Load(const char* file) {
    // Native libraries must be allowed before the load is tried. A failed load ends only this
    // helper, not the test that called it.
    G().NativeLibraries = NativeLibraryPolicy::Allow;
    LoadExternalRoutineFile(std::filesystem::path(KYV_TEST_ROUTINES_DIR) / file);
    ASSERT_FALSE(HasError(G())) << file;
  }
};

TEST_F(FuncInfoRoutineTest, LibraryRoutineCalls) {
  SetEquations(
      "FUNCTION Twice(a)\n  Twice = 2*a\nEND\n"
      "PROCEDURE Split(a,b:c,d)\n  c = a\n  d = b\nEND\n"
      "CALL Split(1,Twice(2):x,y)\n");
  CompileAndSolve(false, true);
  ASSERT_EQ(G().NFuncProcs, 2);
  Globals& g = G();
  // Only Split, the second routine, gets a library file. Twice stays without one and must
  // therefore answer that it is not available.
  g.FuncProcTable[2]->LibFileName = "split.lib";
  // A module as the library loader leaves it.
  auto block = std::make_unique<BlockRec>();
  block->HeaderLine = "MODULE Pump(a,b:c)";
  block->inFileName = "pump.lib";
  block->isExternal = true;
  g.BlockList.push_back(std::move(block));
  // The block was moved into the list, so its index is taken from the list's new size.
  const auto module = static_cast<std::int32_t>(g.BlockList.size() - 1);

  Enter(kLibraryCatalogue);
  EXPECT_EQ(ExampleOf(2), "CALL Split(a,b:c,d)");
  EXPECT_EQ(model_.ViewFileName, "split.lib");
  EXPECT_TRUE(model_.ViewCode.Visible);
  EXPECT_EQ(ExampleOf(1), kRoutineNotAvailable);
  // Modules use data values above kMaxLibraryRoutines, the rest being the index in BlockList.
  // Lower values number the functions and procedures, from 1.
  EXPECT_EQ(ExampleOf(kMaxLibraryRoutines + module), "CALL Pump(a,b:c)");
  EXPECT_EQ(model_.ViewFileName, "pump.lib");
  EXPECT_EQ(ExampleOf(0), "");
  model_.RoutineTreeClick(-1, 0);
  EXPECT_EQ(model_.Example, kNoLibraryFiles);
}

TEST_F(FuncInfoRoutineTest, ExternalRoutinesAnswerTheSyntaxRequest) {
  Load("syntax.dll");
  Enter(kExternalCatalogue);
  struct Case {
    const char* name;
    std::int32_t data;
    std::string example;
  };
  // The numbers are looked up after loading, when the routines are in the tables. A routine that
  // answers with nothing gives a fixed text, and library nodes, with data 0 or negative, give a
  // single blank.
  const Case cases[] = {
      {"function", FunctionNumber("PIPE"), "y=Pipe(a,b)"},
      {"empty answer", FunctionNumber("MUTE"), std::string(kNoExample)},
      {"list procedure", ProcedureNumber("PIPEFLOW"), "CALL PipeFlow(a,b:c)"},
      {"array procedure", ProcedureNumber("PIPEARRAY"), "CALL PipeArray(a:b)"},
      {"CURVEFIT1D", ProcedureNumber("CURVEFIT1D"),
       GetMessageText(kMsgCurveFit1DSyntax)},
      {"library node", 0, " "},
      {"library node with help", -3, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExampleOf(c.data), c.example);
  }
  // The separator is applied at each click, so the same loaded routine now shows a semicolon.
  G().ArgSeparator = ';';
  EXPECT_EQ(ExampleOf(FunctionNumber("PIPE")), "y=Pipe(a;b)");
  model_.RoutineTreeClick(-1, 0);
  EXPECT_EQ(model_.Example, kNoExternalRoutines);
}

TEST_F(FuncInfoRoutineTest, ARoutineThatRaisesLeavesTheExample) {
  Load("thrower.dll");
  Enter(kExternalCatalogue);
  // A marker text: it must survive each failed request, which shows that the example is replaced
  // only after the routine has answered.
  model_.Example = "kept";
  struct Case {
    const char* name;
    std::string routine;
    std::int32_t data;
    bool with_663;
  };
  const Case cases[] = {
      {"function", "Boom", FunctionNumber("BOOM"), true},
      {"list procedure", "BoomProc", ProcedureNumber("BOOMPROC"), true},
      {"array procedure", "BoomArray", ProcedureNumber("BOOMARRAY"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    // Data 0 would mean a library node, and no routine would be called at all.
    ASSERT_GT(c.data, 0);
    EXPECT_EQ(ExampleOf(c.data), "kept");
    ASSERT_EQ(services().boxes.size(), 1u);
    std::string expected =
        MessageWithArgs(kMsgExternalUnresolvable, c.routine);
    // Function and list procedure get a second sentence about the inputs; the array procedure's
    // message ends after the first.
    if (c.with_663) expected += GetMessageText(kMsgExternalCheckInputs);
    EXPECT_EQ(services().boxes[0].text, expected);
  }
}

TEST_F(FuncInfoRoutineTest, NothingChosenGivesTheCataloguesFixedTexts) {
  FuncInfoModel model(std::make_unique<FakeLibrary>());
  model.FormActivate();
  model.KindClick(SubstanceKind::Incompressible);
  // With no property chosen, the index change makes the model rebuild its example, and the
  // catalogue's fixed text takes its place.
  model.ChooseItem(-1);
  model.IndexEditChange("");
  EXPECT_EQ(model.Example, kNoIncompressibleData);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
