// MartinHouClassesTest.cpp - the Martin-Hou classes in the property-object
// factory: every substance number makes its class, fluids without a
// coefficient record are refused naming the fluid, and a registered .MHE
// file makes a UserFluid that answers the file's states.
#include "properties/martinhou/MartinHouClasses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "MartinHouCalcFixture.h"
#include "TempDir.h"
#include "core/catalog/SubstanceTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/martinhou/MartinHouBlends.h"
#include "properties/martinhou/MartinHouFluidClasses.h"
#include "properties/martinhou/MartinHouFluids.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr std::int32_t kUserFluidNo = kBuiltInSubstances + 1;
// R12's record written as a user fluid (3 comment lines first).
const fs::path kPureFile = fs::path(KYV_TEST_DATA_DIR) / "MHUserPure.MHE";
// The line of QQ[44] (the triple point) in that file, counted from 0.
constexpr std::size_t kTripleLine = 49;

class MartinHouClassesTest : public MartinHouCalcTest {
 protected:
  void SetUp() override {
    MartinHouCalcTest::SetUp();
    G().WorkingFolder = temp_.path();  // no user library there
    RegisterMartinHouClasses();
  }

  // Inputs T and `second` (code `code`).
  static PropInfoItems Inputs(PropertyObject& o, std::int32_t code, Real T,
                              Real second) {
    o.NIndVar = 2;
    o.VarType = {kInT, code, 0};
    return {T, second, 0.0L};
  }

  TempDir temp_;
};

TEST_F(MartinHouClassesTest, EverySubstanceNumberMakesItsClass) {
  // refused: the name error 215 gives while the fluid has no coefficient
  // record; nullptr for the fluids that have one.
  struct Case {
    std::int32_t substance;
    const std::type_info& type;
    std::int32_t RefNo;
    bool isBlend;
    const char* refused;
  };
  const Case cases[] = {
      {3, typeid(Ammonia_MH), 10, false, nullptr},
      {15, typeid(R11), 1, false, "R11"},
      {16, typeid(R12), 2, false, nullptr},
      {18, typeid(R13), 3, false, nullptr},
      {19, typeid(R134a_MH), 9, false, nullptr},
      {20, typeid(R14), 4, false, nullptr},
      {21, typeid(R22), 5, false, nullptr},
      {22, typeid(R114), 6, false, "R114"},
      {23, typeid(R500), 7, false, "R500"},
      {24, typeid(R502), 8, false, "R502"},
      {32, typeid(Propane_MH), 15, false, "Propane_MH"},
      {38, typeid(R141b), 20, false, "R141b"},
      {44, typeid(R407C_MH), 21, true, "R407C"},
      {45, typeid(R410A_MH), 22, true, "R410A"},
      {46, typeid(R404A_MH), 23, true, nullptr},
      {63, typeid(R507A_MH), 24, false, nullptr},
      {76, typeid(R508B), 25, false, "R508B"},
      {95, typeid(R423A), 26, true, "R423A"},
      {108, typeid(R1234yf_mh), 27, false, nullptr},
      {111, typeid(HFE7500), 28, false, "HFE7500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substance);
    ClearError();
    const std::unique_ptr<PropertyObject> object =
        CreatePropertyObject(c.substance);
    ASSERT_NE(object, nullptr);
    const PropertyObject& made = *object;
    EXPECT_EQ(typeid(made), c.type);
    const auto& fluid = dynamic_cast<const MartinHouRefrigerant&>(*object);
    EXPECT_EQ(fluid.SubstanceNo, c.substance);
    EXPECT_EQ(fluid.RefNo, c.RefNo);
    EXPECT_EQ(fluid.isBlend, c.isBlend);
    if (c.refused == nullptr) {
      EXPECT_FALSE(HasError()) << ErrorNumber();
      EXPECT_NE(fluid.PropDataPtr, nullptr);
      continue;
    }
    EXPECT_EQ(ErrorNumber(), kErrPropertyData);
    EXPECT_EQ(ErrorState().MessageArgs[0], c.refused);
  }
}

// R134a_mh's record written as a user fluid file answers R134a_mh's states
// (a user fluid takes the vapour-pressure form of the fluids above index
// 8, as R134a_mh does), in English and SI.
TEST_F(MartinHouClassesTest, UserFluidAnswersItsFileStates) {
  FreonPropDataRec r134a;
  ASSERT_TRUE(FillBuiltInRecord(9, r134a));
  std::ostringstream text;
  text << std::setprecision(21) << "// R134a_mh as a user fluid\n"
       << "R134aUser|R134a as a user fluid\n102.03\n0\n";
  for (std::int32_t k = 1; k <= 45; ++k) text << r134a.QQ[k] << "\n";
  for (std::int32_t k = 0; k <= 12; ++k) text << r134a.VisCoef[k] << "\n";
  for (std::int32_t k = 0; k <= 12; ++k) text << r134a.ConCoef[k] << "\n";
  text << "end\n";
  const fs::path file = temp_.path() / "R134aUser.MHE";
  std::ofstream(file, std::ios::binary) << text.str();
  AddLibraryFluid(file);
  ASSERT_FALSE(HasError()) << G().ErrorText;
  ASSERT_EQ(G().SubstanceTable[kUserFluidNo].Kind, kKindRealFluid);
  const std::unique_ptr<PropertyObject> user =
      CreatePropertyObject(kUserFluidNo);
  ASSERT_NE(user, nullptr);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  const auto& fluid = dynamic_cast<const UserFluid&>(*user);
  EXPECT_EQ(fluid.RefNo, kUserFluidNo);
  EXPECT_EQ(fluid.MW, 102.03L);
  EXPECT_FALSE(fluid.isBlend);
  const std::unique_ptr<PropertyObject> own = CreatePropertyObject(19);
  ASSERT_NE(own, nullptr);
  // Superheated at 200 F, 100 psia; saturated liquid at 0 F.
  for (const bool si : {false, true}) {
    SCOPED_TRACE(si ? "SI" : "English");
    if (si) UseKelvinKJ();
    const Real T = si ? 366.483333L : 659.67L;
    const Real P = si ? 689.475729L : 100.0L;
    const Real T_liquid = si ? 255.372222L : 459.67L;
    const Real h_user = user->Enthalpy(Inputs(*user, kInP, T, P));
    const Real h_own = own->Enthalpy(Inputs(*own, kInP, T, P));
    const Real hf_user = user->Enthalpy(Inputs(*user, kInX, T_liquid, 0.0L));
    const Real hf_own = own->Enthalpy(Inputs(*own, kInX, T_liquid, 0.0L));
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_NE(h_user, kNoProperty);
    EXPECT_EQ(h_user, h_own);
    EXPECT_EQ(hf_user, hf_own);
    EXPECT_LT(hf_user, h_user);
  }
}

TEST_F(MartinHouClassesTest, UserFluidWithoutTriplePointRefusesIt) {
  std::vector<std::string> lines;
  {
    std::ifstream in(kPureFile, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_GT(lines.size(), kTripleLine);
  ASSERT_EQ(lines[kTripleLine].rfind("208.98", 0), 0u) << lines[kTripleLine];
  lines[kTripleLine] = "-999.0\r";
  const fs::path file = temp_.path() / "NoTriple.MHE";
  {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
  }
  AddLibraryFluid(file);
  ASSERT_FALSE(HasError()) << G().ErrorText;
  const std::unique_ptr<PropertyObject> user =
      CreatePropertyObject(kUserFluidNo);
  ASSERT_NE(user, nullptr);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  SetError(kErrOnlyInput);  // refused whatever is pending
  EXPECT_EQ(user->Ttriple(), kNoProperty);
  EXPECT_EQ(ErrorNumber(), kErrPropertyData);
  EXPECT_EQ(ErrorState().MessageArgs[0], "Triple point temperature");
}

// A file that cannot be read leaves its error and no object.
TEST_F(MartinHouClassesTest, UnreadableUserFluidMakesNoObject) {
  const fs::path file = temp_.path() / "Gone.MHE";
  fs::copy_file(kPureFile, file);
  AddLibraryFluid(file);
  ASSERT_FALSE(HasError()) << G().ErrorText;
  fs::remove(file);
  EXPECT_EQ(CreatePropertyObject(kUserFluidNo), nullptr);
  EXPECT_EQ(ErrorNumber(), 355);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
