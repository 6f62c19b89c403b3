// ExternalRemovalTest.cpp - taking external routines out of the lists:
// by file, the records of a .DLL that stay callable while their library is
// shared, and the built-in entries that stay.
#include "external/ExternalRemoval.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "RoutineFiles.h"
#include "core/model/Globals.h"
#include "external/ExternalLoaders.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class ExternalRemoval : public CoreTest {
 protected:
  ExternalRoutineLists& Lists() { return G().External; }

  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& f : Lists().Functions) names.push_back(f.Name);
    for (const auto& p : Lists().Procedures) names.push_back(p.Name);
    return names;
  }

  static double Call(const ExternalFunctionRec& f, double x) {
    KyvValueNode in{};
    in.value = x;
    int mode = 0;
    char text[256] = {};
    return f.Entry(text, 255, &mode, &in);
  }

};

TEST_F(ExternalRemoval, ByFileTakesEveryRecordOfThatFileOnly) {
  struct Case {
    const char* name;
    const char* file;  // the file removed, in the case written
    std::size_t removed;
    std::vector<std::string> left;
    std::vector<std::string> dlls;
  };
  const Case cases[] = {
      {"a single-function file", "FRICTION.DLF", 1,
       {"Alpha", "Beta", "Gamma", "ArrayCheck", "COUNTER", "CURVEFIT1D"},
       {"MULTI.DLL"}},
      {"every routine of a .DLL", "multi.dll", 4,
       {"FRICTION", "COUNTER", "CURVEFIT1D"}, {}},
      {"a file not loaded", "other.dlf", 0,
       {"FRICTION", "Alpha", "Beta", "Gamma", "ArrayCheck", "COUNTER",
        "CURVEFIT1D"},
       {"MULTI.DLL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lists() = ExternalRoutineLists{};
    LoadExternalRoutineFile(RoutineFile("friction.dlf"));
    LoadExternalRoutineFile(RoutineFile("multi.dll"));
    LoadExternalRoutineFile(RoutineFile("counter.dlp"));
    AddCurveFit1DEntry();
    EXPECT_EQ(RemoveExternalRoutineFile(RoutineFile(c.file)), c.removed);
    EXPECT_EQ(Names(), c.left);
    EXPECT_EQ(Lists().DLLList, c.dlls);
  }
}

// The record that opened the library goes first: the others keep it and
// stay callable; the library goes with the last of them.
TEST_F(ExternalRemoval, ALibraryGoesWithItsLastRecord) {
  LoadExternalRoutineFile(RoutineFile("multi.dll"));
  ASSERT_EQ(Lists().Functions.size(), 3u);
  ASSERT_TRUE(Lists().Functions[0].OwnsModule());
  EXPECT_EQ(RemoveExternalRecords([](const ExternalRoutineBase& r) {
              return r.Name == "Alpha" || r.Name == "ArrayCheck";
            }),
            2u);
  ASSERT_EQ(Names(), (std::vector<std::string>{"Beta", "Gamma"}));
  EXPECT_TRUE(Lists().Functions[0].OwnsModule());
  EXPECT_EQ(Lists().Functions[1].Module, Lists().Functions[0].Module);
  EXPECT_EQ(Lists().DLLList, std::vector<std::string>{"MULTI.DLL"});
  // x + 10 and x^2, through the library that is still loaded.
  EXPECT_EQ(Call(Lists().Functions[0], 2.0), 12.0);
  EXPECT_EQ(Call(Lists().Functions[1], 3.0), 9.0);
  EXPECT_EQ(RemoveExternalRecords([](const ExternalRoutineBase& r) {
              return r.Name == "Beta";
            }),
            1u);
  EXPECT_EQ(Call(Lists().Functions[0], 4.0), 16.0);
  EXPECT_EQ(RemoveExternalRoutineFile(RoutineFile("MULTI.DLL")), 1u);
  EXPECT_TRUE(Lists().Functions.empty());
  EXPECT_TRUE(Lists().DLLList.empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
