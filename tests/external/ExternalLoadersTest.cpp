// ExternalLoadersTest.cpp - loading external-routine files: names and
// numbers of the records, the multi-routine library and its name lists,
// files that cannot be loaded, and the built-in entries.
#include "external/ExternalLoaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "RoutineFiles.h"
#include "TempDir.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Loads routine files from a folder of its own for each test. Copies can be given other names
// there, which matters because a single-routine file takes its routine's name from the file name.
class ExternalLoaders : public CoreTest {
 protected:
  ExternalRoutineLists& Lists() { return G().External; }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : services().boxes) texts.push_back(box.text);
    return texts;
  }

  // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of its
  // statement, so the file is complete when the path is returned.
  fs::path WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path file = dir_.path() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // copy_file throws when the target exists, so a test can use each target name once.
  fs::path CopyRoutine(const std::string& from, const std::string& to) {
    const fs::path file = dir_.path() / to;
    fs::copy_file(RoutineFile(from), file);
    return file;
  }

  TempDir dir_;
};

TEST_F(ExternalLoaders, SingleFunctionFileIsNamedByItsUpperCaseBase) {
  LoadExternalRoutineFile(CopyRoutine("friction.dlf", "friction.dlf"));
  // Prints the message boxes on failure, since the loader gives its reason there.
  ASSERT_EQ(Lists().Functions.size(), 1u) << testing::PrintToString(BoxTexts());
  const ExternalFunctionRec& f = Lists().Functions.front();
  EXPECT_EQ(f.Name, "FRICTION");
  EXPECT_EQ(f.RoutineNumber, 1);
  EXPECT_EQ(fs::path(f.DLLFolder), dir_.path());
  EXPECT_EQ(fs::path(f.DLLFile), dir_.path() / "friction.dlf");
  EXPECT_TRUE(f.OwnsModule());
  EXPECT_NE(f.Entry, nullptr);
  EXPECT_TRUE(services().boxes.empty());
}

// The extension selects the kind of routine, here a list-form procedure, and the mixed-case base
// "Counter" becomes COUNTER.
TEST_F(ExternalLoaders, ExtensionIsMatchedInAnyCase) {
  LoadExternalRoutineFile(CopyRoutine("counter.dlp", "Counter.DlP"));
  ASSERT_EQ(Lists().Procedures.size(), 1u);
  EXPECT_EQ(Lists().Procedures.front().Name, "COUNTER");
  EXPECT_FALSE(Lists().Procedures.front().IsFortran);
  EXPECT_NE(Lists().Procedures.front().Entry, nullptr);
}

TEST_F(ExternalLoaders, MultiRoutineLibraryMakesOneRecordPerListedName) {
  LoadExternalRoutineFile(RoutineFile("multi.dll"));
  // "Alpha, Beta,Gamma": the blank after the comma is not part of a name.
  const auto& functions = Lists().Functions;
  ASSERT_EQ(functions.size(), 3u);
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  for (std::size_t i = 0; i < 3; ++i) {
    // The names keep the case of the library's list, unlike the upper-case name taken from a
    // single-routine file. The three records share one module, and the first alone owns it.
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(functions[i].Name, names[i]);
    EXPECT_EQ(functions[i].RoutineNumber, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(functions[i].OwnsModule(), i == 0);
    EXPECT_EQ(functions[i].Module, functions[0].Module);
  }
  ASSERT_EQ(Lists().Procedures.size(), 1u);
  EXPECT_EQ(Lists().Procedures.front().Name, "ArrayCheck");
  EXPECT_TRUE(Lists().Procedures.front().IsFortran);
  // The procedure comes from the same library, whose owner is already the first function record.
  EXPECT_FALSE(Lists().Procedures.front().OwnsModule());
  EXPECT_EQ(Lists().DLLList, std::vector<std::string>{"MULTI.DLL"});
}

// The second load finds the names in the lists and adds neither records nor numbers, and it shows
// no message.
TEST_F(ExternalLoaders, NameLoadedBeforeIsSkipped) {
  LoadExternalRoutineFile(RoutineFile("multi.dll"));
  LoadExternalRoutineFile(RoutineFile("multi.dll"));
  EXPECT_EQ(Lists().Functions.size(), 3u);
  EXPECT_EQ(Lists().NExternalFunctions, 3);
  EXPECT_TRUE(services().boxes.empty());
}

// The failed file uses up a number: friction.dlf gets 1, broken.dlf takes 2 without leaving a
// record, and the three functions of multi.dll get 3, 4 and 5.
TEST_F(ExternalLoaders, NumbersAreNeverReusedAfterAFailedLoad) {
  LoadExternalRoutineFile(CopyRoutine("friction.dlf", "friction.dlf"));
  LoadExternalRoutineFile(WriteFile("broken.dlf", "not a shared object"));
  LoadExternalRoutineFile(RoutineFile("multi.dll"));
  std::vector<std::int32_t> numbers;
  for (const auto& f : Lists().Functions) numbers.push_back(f.RoutineNumber);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 3, 4, 5}));
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("Unexpected error "),
            std::string::npos);
  // The text is checked on both sides of the reason, not the reason itself; the file name is shown
  // in upper case.
  EXPECT_NE(services().boxes[0].text.find(" occurred while reading BROKEN.DLF."),
            std::string::npos)
      << services().boxes[0].text;
}

TEST_F(ExternalLoaders, WindowsImageIsRefused) {
  struct Case {
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"win.dlf",
       "Unexpected error (a Windows image) occurred while reading WIN.DLF."},
      {"win.dll",
       "Unexpected error (a Windows image) occurred while reading WIN.DLL."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Clears the box of the previous case, so that the count of one belongs to this file.
    services().boxes.clear();
    // "MZ" is the signature that opens a Windows executable. The length 4 is passed because a
    // string built from the pointer alone would end before the zero byte.
    LoadExternalRoutineFile(WriteFile(c.file, std::string("MZ\x90\0", 4)));
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.text);
  }
  EXPECT_TRUE(Lists().Functions.empty());
}

// The copies are loadable libraries, but their exports keep the old names. The loader looks for
// OTHER and TALLY after the new file names, finds neither, and must leave no record behind.
TEST_F(ExternalLoaders, MissingExportIsReported) {
  LoadExternalRoutineFile(CopyRoutine("friction.dlf", "other.dlf"));
  LoadExternalRoutineFile(CopyRoutine("counter.dlp", "tally.dlp"));
  EXPECT_TRUE(Lists().Functions.empty());
  EXPECT_TRUE(Lists().Procedures.empty());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "Did not find function OTHER",
                            "Did not find procedure TALLY"}));
}

// Adding the entry twice leaves one record and uses one number, so the next built-in entry gets 2.
TEST_F(ExternalLoaders, CurveFit1DEntryIsAddedOnce) {
  AddCurveFit1DEntry();
  AddCurveFit1DEntry();
  AddExternalPropertyLibraryEntry();
  ASSERT_EQ(Lists().Procedures.size(), 2u);
  const ExternalProcedureRec& fit = Lists().Procedures[0];
  EXPECT_EQ(fit.Name, "CURVEFIT1D");
  EXPECT_TRUE(fit.IsFortran);
  // A built-in entry has no library behind it, so code that walks the procedures must accept a
  // null module.
  EXPECT_EQ(fit.Module, nullptr);
  EXPECT_EQ(fit.RoutineNumber, 1);
  EXPECT_EQ(Lists().Procedures[1].Name, "KYVREFP6");
  EXPECT_EQ(Lists().Procedures[1].RoutineNumber, 2);
}

}  // namespace
}  // namespace kyv
