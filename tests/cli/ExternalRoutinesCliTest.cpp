// ExternalRoutinesCliTest.cpp - a document that $INCLUDEs a shared library
// of an external function and one of an external procedure, solved by
// kyv-cli with and without --allow-native.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class ExternalRoutinesCli : public CliDocumentFixture {
 protected:
  static std::string Equations() {
    const std::filesystem::path dir(KYV_TEST_ROUTINES_DIR);
    return "$INCLUDE " + (dir / "friction.dlf").string() + "\n" +
           "$INCLUDE " + (dir / "counter.dlp").string() + "\n" +
           "f = Friction(2e4, 0.001)\n"
           "CALL Counter(1000*f, 2 : s, p, d)\n";
  }
};

// Swamee-Jain at Re = 2e4, e = 0.001: f = 0.25/log10(e/3.7 +
// 5.74/Re^0.9)^2 = 0.0281189 (by hand; the Moody chart reads 0.028).
// Counter gives the sum, product and difference of 28.1189 and 2.
TEST_F(ExternalRoutinesCli, DocumentSolvesWithItsRoutinesWhenAllowed) {
  const CliResult r = Solve(Equations(), {"--allow-native"});
  ASSERT_EQ(r.status, kSolved) << r.err;
  const auto values = SolutionValues(r.out);
  constexpr double kRelative = 5e-4;  // four significant digits printed
  struct Case {
    const char* name;
    double want;
  };
  const Case cases[] = {{"f", 0.0281188999}, {"s", 30.1188999},
                        {"p", 56.2377998}, {"d", 26.1188999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(values.count(c.name), 1u) << r.out;
    EXPECT_NEAR(values.at(c.name), c.want, kRelative * c.want);
  }
}

TEST_F(ExternalRoutinesCli, NativeLibrariesAreRefusedWithoutTheOption) {
  const CliResult r = Solve(Equations());
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error 1260: The native library "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("friction.dlf that this document names was not "
                       "loaded"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
