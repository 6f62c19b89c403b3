// PropertyCallsTest.cpp - the compiler's rewriting of property calls: the
// argument list the translator reads, the object of the call site with its
// input codes, and the errors of malformed calls.
#include <gtest/gtest.h>

#include <string>

#include "LktFixture.h"
#include "TempDir.h"
#include "compiler/CompilerFixture.h"
#include "compiler/PropertyCalls.h"
#include "core/catalog/SubstanceTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/settings/IncompressibleFolders.h"
#include "properties/framework/PropertyObject.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

struct RewriteCase {
  const char* name;
  const char* call;  // as the statement has it after "(y)=("
  // The letters and equal signs are gone, the values keep the order of the call, and the fluid
  // moves to the end: quoted under its table name (n2 gives 'N2'), or bare if it is a string
  // variable.
  const char* want;  // the text after the token character
  std::int32_t token;
  // A leading sub-code is not counted: (1,t1,2,'CO2') has two inputs.
  std::int32_t inputs;  // NIndVar
  // What each value means is kept here, since the rewritten text has lost the letters. The codes
  // follow the order of the call, so p=p1,t=t1 gives kInP, kInT, and unused places are 0.
  VarTypeArray codes;
};

const RewriteCase kRewrites[] = {
    {"two inputs",
     "Entropy(Air,T=300,P=100)",
     "(300,100,'Air')",
     kTokEntropy,
     2,
     {kInT, kInP, 0}},
    {"one input",
     "Enthalpy(Air,T=300)",
     "(300,'Air')",
     kTokEnthalpy,
     1,
     {kInT, 0, 0}},
    {"input order kept",
     "entropy(n2,p=p1,t=t1)",
     "(p1,t1,'N2')",
     kTokEntropy,
     2,
     {kInP, kInT, 0}},
    {"sub-code first",
     "Volume(CO2,T=t1,P=2)",
     "(1,t1,2,'CO2')",
     kTokVolume,
     2,
     {kInT, kInP, 0}},
    {"no inputs",
     "MolarMass(Air)",
     "(1,'Air')",
     kTokSubstanceConstant,
     0,
     {0, 0, 0}},
    {"string fluid",
     "Enthalpy(F$,T=300)",
     "(300,F$)",
     kTokEnthalpy,
     1,
     {kInT, 0, 0}},
};

class PropertyCallsTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    BuildSubstanceTable();
  }
};

TEST_F(PropertyCallsTest, RewritesTheCallForTheTranslator) {
  for (const RewriteCase& c : kRewrites) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    BuildSubstanceTable();
    // ReadPropertyCall hangs its object on the current equation, so one must exist. This statement
    // has no property call, so the one object found below comes from the call under test.
    Translate("y = 0");
    std::string text = std::string("(y)=(") + c.call + ")";
    IdentifierRec id;
    id.Start = 5;
    // End is one past the name: the prefix "(y)=(" has 5 characters, so Entropy runs from 5 to 12.
    id.End = std::string(c.call).find('(') + 5;
    id.Typed = text.substr(id.Start, id.End - id.Start);
    id.Upper = UpperAscii(id.Typed);
    id.Next = '(';
    std::size_t next = 0;
    ASSERT_TRUE(ReadPropertyCall(text, next, id));
    ASSERT_FALSE(HasError()) << ErrorNumber();
    // The position handed back is that of the token character, which now stands where the name
    // began.
    EXPECT_EQ(next, 5U);
    // A plain char may be signed, and a byte above 127 would then compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(text[5]), c.token);
    // Leaves out the 5 characters of the prefix, the token character and the closing parenthesis
    // at the end, 7 in all.
    EXPECT_EQ(text.substr(6, text.size() - 7), c.want);
    const auto& chain = G().CurrentEqn->PropFuncs;
    ASSERT_EQ(chain.size(), 1U);
    const auto* o = static_cast<const PropertyObject*>(chain[0].get());
    EXPECT_EQ(o->CodeCharNo, c.token);
    EXPECT_EQ(o->NIndVar, c.inputs);
    EXPECT_EQ(o->VarType, c.codes);
  }
}

struct ErrorCase {
  const char* name;
  const char* statement;
  int error;
};

// One error number covers several breaches: the letter K, a fourth input, and W for Air. A call
// without inputs is an error for Enthalpy, although MolarMass(Air) is accepted above.
const ErrorCase kErrors[] = {
    {"letter K", "y = Enthalpy(Air, K=1)", kErrPropertyIndicator},
    {"four inputs", "y = Enthalpy(Air, H=1, T=2, P=3, S=4)",
     kErrPropertyIndicator},
    {"humidity letter for air", "y = Enthalpy(Air, W=1)",
     kErrPropertyIndicator},
    {"no inputs", "y = Enthalpy(Air)", kErrPropertySyntax},
    {"unknown substance", "y = Enthalpy(Vibranium, T=1)", kErrUnknownSubstance},
    // The probe in checking mode: an ideal gas's T needs h or u alone.
    {"probe refuses", "y = Temperature(Air, P=1)", kErrIdealGasTOneInput},
    {"substance not yet", "y = Enthalpy(R423A, T=1, P=1)",
     kErrSubstanceNotYet},
};

TEST_F(PropertyCallsTest, MalformedCallsAreErrors) {
  for (const ErrorCase& c : kErrors) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    BuildSubstanceTable();
    // Here the whole statement is translated, so the error has to come through from the call's
    // reader to the caller of the translator.
    Translate(c.statement);
    EXPECT_EQ(ErrorNumber(), c.error);
  }
}

// A name that is no substance but a table-stored solid or liquid is
// substance 1000 with its list position; K2CO3 without a "C=" input is
// such a table, with one the brine.
TEST_F(PropertyCallsTest, TableSubstancesByName) {
  TempDir dir;
  // With an empty path, the folders below would be taken relative to the working directory.
  ASSERT_FALSE(dir.path().empty());
  RegisterLookupFileReader();
  G().ProgramFolder = dir.path();
  G().ConfigFolder = dir.path() / "config";
  const auto library = dir.path() / "USERLIB" / "KYV_SYSTEM" / "INCOMPRESSIBLE";
  for (const char* name : {"Copper", "K2CO3"})
    WriteLktFile(library / (std::string(name) + ".LKT"),
                 {{"T", {250, 350}}, {"c", {0.4L, 0.4L}}});
  // The folders and the two table files must be in place before the list is built. It is built
  // once, and the rows below rely on it across their fresh documents.
  ListIncompressibleSubstances();
  struct Case {
    const char* call;
    // A table substance has 0 where the quoted name stands otherwise.
    const char* want;
    std::int32_t number;
    // Counted from 1 and compared for substance 1000 alone; the 0 of the brine row is not checked.
    std::int32_t position;
  };
  const Case cases[] = {
      {"Cp(copper,T=300)", "(8,300,0)", 1000, 1},
      {"Cp(K2CO3,T=300)", "(8,300,0)", 1000, 2},
      {"Cp(K2CO3,T=300,C=20)", "(8,300,20,'K2CO3')", 118, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    FreshDocument();
    BuildSubstanceTable();
    Translate("y = 0");
    std::string text = std::string("(y)=(") + c.call + ")";
    IdentifierRec id;
    id.Start = 5;
    id.End = std::string(c.call).find('(') + 5;
    id.Typed = text.substr(id.Start, id.End - id.Start);
    id.Upper = UpperAscii(id.Typed);
    id.Next = '(';
    std::size_t next = 0;
    ASSERT_TRUE(ReadPropertyCall(text, next, id));
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_EQ(text.substr(6, text.size() - 7), c.want);
    const auto* o =
        static_cast<const PropertyObject*>(G().CurrentEqn->PropFuncs[0].get());
    EXPECT_EQ(o->SubstanceNo, c.number);
    if (c.number == 1000) {
      EXPECT_EQ(o->ExternalStrNo, c.position);
    }
  }
  // The list is shared by the whole program, so it is emptied lest later tests find Copper from
  // this temporary folder.
  IncompressibleSubstances() = {};
}

}  // namespace
}  // namespace kyv
