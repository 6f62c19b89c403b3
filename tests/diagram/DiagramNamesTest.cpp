// DiagramNamesTest.cpp - items bound to variables by their names: the
// index suffix behind the property word and back, the 30-character cut,
// names the compiler refuses, and an empty name that unbinds.
#include "diagram/DiagramNames.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ProgramFixture.h"
#include "core/document/VariableNameCheck.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

using DiagramNamesTest = ProgramTest;

TEST_F(DiagramNamesTest, IndexSuffixMovesBehindTheWordAndBack) {
  struct Case {
    const char* item;
    const char* word;
    const char* variable;
  };
  const Case cases[] = {
      {"Tank[3]", ".left", "Tank.left[3]"},
      {"Tank", ".hide", "Tank.hide"},
      {"Valve[2,k]", ".top", "Valve.top[2,k]"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", ".height",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ.hei"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string v = BoundVariableName(c.item, c.word);
    EXPECT_EQ(v, c.variable);
    EXPECT_LE(v.size(), 30u);
  }
  EXPECT_EQ(ItemNameOfVariable("Tank.LEFT[3]", ".left"), "Tank[3]");
  EXPECT_EQ(ItemNameOfVariable("Tank.top", ".left"), "");
}

TEST_F(DiagramNamesTest, BindsFindsOrAddsMainVariables) {
  std::array<std::int32_t, 2> n{-7, -7};
  const NameBinding bindings[] = {{".left", &n[0], false},
                                  {".hide", &n[1], true}};
  ASSERT_TRUE(BindItemName("Pump[2]", bindings));
  const BlockRec& main = *G().MainBlock;
  ASSERT_GE(n[0], 1);
  EXPECT_EQ(VariableAt(main, n[0])->Name, "Pump.left[2]");
  EXPECT_EQ(VariableAt(main, n[1])->Name, "Pump.hide[2]");
  EXPECT_EQ(VariableAt(main, n[1])->Guess, 0.0L);
  // Bound again, the same variables are found.
  const std::array<std::int32_t, 2> first = n;
  ASSERT_TRUE(BindItemName("pump[2]", bindings));
  EXPECT_EQ(n, first);
  // An empty name unbinds every property.
  ASSERT_TRUE(BindItemName("", bindings));
  EXPECT_EQ(n, (std::array<std::int32_t, 2>{0, 0}));
}

TEST_F(DiagramNamesTest, RefusedNamesSetTheCompilersErrorAndBindNothing) {
  for (const char* name : {"3pump", "pu{mp", "pump[2"}) {
    SCOPED_TRACE(name);
    ClearError();
    std::int32_t n = 55;
    const NameBinding bindings[] = {{".left", &n, false}};
    const std::int32_t vars = G().MainBlock->NVars;
    EXPECT_FALSE(BindItemName(name, bindings));
    EXPECT_EQ(n, 55);
    EXPECT_EQ(G().MainBlock->NVars, vars);
    // The compiler's own verdict on the name.
    const std::int32_t got = ErrorNumber();
    ClearError();
    CheckNameThroughCompiler(name);
    EXPECT_EQ(got, ErrorNumber());
    EXPECT_NE(got, 0);
  }
  // A dot would make the property words ambiguous and a "]" closing no
  // "[" is no index: illegal names.
  for (const char* name : {"pump.x", "pump3]"}) {
    SCOPED_TRACE(name);
    ClearError();
    std::int32_t n = 55;
    const NameBinding bindings[] = {{".left", &n, false}};
    EXPECT_FALSE(BindItemName(name, bindings));
    EXPECT_EQ(ErrorNumber(), kErrIllegalName);
    EXPECT_EQ(n, 55);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
