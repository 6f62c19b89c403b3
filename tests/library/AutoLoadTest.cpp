// AutoLoadTest.cpp - the library manager's list applied to the running
// program: files marked "N" taken out with their routines, files marked
// "Y" loaded, lines that name nothing we load left alone, and documents
// that call what left.
#include "library/AutoLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "core/model/Globals.h"
#include "entry/EngineEntry.h"
#include "external/ExternalLoaders.h"
#include "library/LibraryLists.h"
#include "library/LibraryManagerList.h"
#include "library/RoutineTrees.h"
#include "platform/Cp1252.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Loads as the main window would, and remembers what it was asked.
class RecordingHost : public AutoLoadHost {
 public:
  bool LoadOneLibraryFile(const fs::path& file) override {
    loads.push_back(file);
    if (IsExternalRoutineFile(file.string())) {
      LoadExternalRoutineFile(file);
      return true;
    }
    LibraryLoadRequest request;
    request.file = file;
    request.sections = &ProgramSectionTable();
    return LoadUserLibraryFile(request).result == LibraryLoadResult::Loaded;
  }
  fs::path TextBookFileName() const override { return textbook; }
  void AddTextBookMenu(const fs::path& file, const std::string&) override {
    textbook = file;
    ++added;
  }
  void RemoveTextBookMenu() override {
    textbook.clear();
    ++removed;
  }
  std::vector<fs::path> loads;
  fs::path textbook;
  int added = 0;
  int removed = 0;
};

class AutoLoadTest : public test::LibraryTest {
 protected:
  // A library of Twice, and copies of the test routines: friction.dlf
  // (FRICTION), counter.dlp (COUNTER) and multi.dll (Alpha, Beta, Gamma,
  // ArrayCheck), all loaded.
  void LoadAll() {
    lib_ = Write(Dir() / "lib" / "Twice.LIB", Function("Twice", "2*x"));
    ASSERT_EQ(Load(lib_).result, LibraryLoadResult::Loaded);
    fs::create_directories(Dir() / "ext");
    for (const char* f : {"friction.dlf", "counter.dlp", "multi.dll"}) {
      fs::copy_file(fs::path(KYV_TEST_ROUTINES_DIR) / f, Dir() / "ext" / f,
                    fs::copy_options::skip_existing);
      LoadExternalRoutineFile(Dir() / "ext" / f);
    }
    SortFunctionList(1, G().NFuncProcs);
  }

  // Every routine the program can call by name: library routines, then
  // external functions and procedures.
  static std::vector<std::string> Callable() {
    std::vector<std::string> names = RoutineNames();
    for (const auto& f : G().External.Functions) names.push_back(f.Name);
    for (const auto& p : G().External.Procedures) names.push_back(p.Name);
    return names;
  }

  static bool Has(const std::vector<std::string>& names,
                  const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  static std::vector<LibraryManagerEntry> List(const fs::path& file, bool load) {
    return {{file.string(), load, false}};
  }

  fs::path lib_;
  RecordingHost host_;
};

// One file marked "N": its routines leave, every other stays callable.
TEST_F(AutoLoadTest, FileMarkedNoLeavesWithItsRoutinesOnly) {
  struct Case {
    const char* name;
    const char* file;  // under Dir(), written in another case
    std::vector<std::string> gone;
  };
  const Case cases[] = {
      {"a library document", "lib/TWICE.lib", {"Twice"}},
      {"a single function", "ext/FRICTION.DLF", {"FRICTION"}},
      {"a single procedure", "ext/counter.dlp", {"COUNTER"}},
      {"a library of several routines", "ext/multi.dll",
       {"Alpha", "Beta", "Gamma", "ArrayCheck"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LoadAll();
    const std::vector<std::string> before = Callable();
    host_.loads.clear();
    EXPECT_EQ(ApplyLibraryChoices(host_, List(Dir() / c.file, false)), 1);
    const std::vector<std::string> after = Callable();
    for (const std::string& name : before)
      EXPECT_EQ(Has(after, name),
                std::find(c.gone.begin(), c.gone.end(), name) == c.gone.end())
          << name;
    EXPECT_TRUE(host_.loads.empty());
    // Every routine left still runs: its library was not unloaded.
    for (const auto& f : G().External.Functions) {
      if (f.DLLFile != f.Name) {
        EXPECT_NE(f.Module, nullptr) << f.Name;
      }
    }
  }
}

// A .LIB taken out: marked in the file list, out of the tree, loadable
// again later in the run.
TEST_F(AutoLoadTest, LibraryTakenOutLeavesTheTreeAndMayReturn) {
  LoadAll();
  const std::string name = Utf8ToCp1252(lib_.string());
  ASSERT_EQ(BuildLibraryTree().size(), 1u);
  ApplyLibraryChoices(host_, List(lib_, false));
  EXPECT_EQ(UserLibraries().LibraryFileList,
            std::vector<std::string>{name + "~"});
  EXPECT_TRUE(BuildLibraryTree().empty());
  EXPECT_EQ(Routine("Twice"), nullptr);
  // Marked "N" again: already out, the entry gains no second mark.
  ApplyLibraryChoices(host_, List(lib_, false));
  EXPECT_EQ(UserLibraries().LibraryFileList,
            std::vector<std::string>{name + "~"});

  ApplyLibraryChoices(host_, List(lib_, true));
  EXPECT_EQ(host_.loads, std::vector<fs::path>{lib_});
  ASSERT_NE(Routine("Twice"), nullptr);
  EXPECT_TRUE(Routine("Twice")->FromLibrary);
  ASSERT_EQ(BuildLibraryTree().size(), 1u);
  EXPECT_EQ(BuildLibraryTree()[0].Children.size(), 1u);
}

// A .DLF marked "N" and then "Y": removed, then loaded through the
// single-file loader.
TEST_F(AutoLoadTest, FunctionFileOutAndBackIn) {
  LoadAll();
  const fs::path dlf = Dir() / "ext" / "friction.dlf";
  ApplyLibraryChoices(host_, List(dlf, false));
  EXPECT_FALSE(Has(Callable(), "FRICTION"));
  ApplyLibraryChoices(host_, List(dlf, true));
  EXPECT_EQ(host_.loads, std::vector<fs::path>{dlf});
  EXPECT_TRUE(Has(Callable(), "FRICTION"));
}

// A textbook file marked "Y" replaces the menu shown; the one shown,
// marked "N", goes.
TEST_F(AutoLoadTest, TextbookMenus) {
  const fs::path old_book = Write(Dir() / "a" / "Old.TXB", "Old\n1\n");
  const fs::path new_book = Write(Dir() / "b" / "New.TXB", "New\n1\n");
  host_.textbook = old_book;
  ApplyLibraryChoices(host_, List(new_book, true));
  EXPECT_EQ(host_.textbook, new_book);
  EXPECT_EQ(host_.added, 1);
  ApplyLibraryChoices(host_, List(new_book, true));
  EXPECT_EQ(host_.added, 1) << "shown already";
  ApplyLibraryChoices(host_, List(new_book, false));
  EXPECT_TRUE(host_.textbook.empty());
  EXPECT_EQ(host_.removed, 1);
  EXPECT_TRUE(host_.loads.empty());
}

// Lines that change nothing: a file already loaded marked "Y", other
// extensions, short lines, no list file.
TEST_F(AutoLoadTest, LinesThatChangeNothing) {
  struct Case {
    const char* name;
    const char* text;  // the list file; nullptr: none
    bool read;
  };
  const Case cases[] = {
      {"a loaded library marked Y", "@LIB Y\r\n", true},
      {"a loaded .DLL marked Y", "@DLL Y\r\n", true},
      {"another extension", "@TXT N\r\n", true},
      {"short lines", "N\r\n Y\r\n\r\n", true},
      {"no list file", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LoadAll();
    std::string text = c.text ? c.text : "";
    const std::size_t at = text.find('@');
    if (at != std::string::npos) {
      const std::string ext = text.substr(at + 1, 3);
      const fs::path file = ext == "LIB"   ? lib_
                            : ext == "DLL" ? Dir() / "ext" / "multi.dll"
                                           : Dir() / "notes.txt";
      text.replace(at, 4, file.string());
    }
    const fs::path list = ConfigLib() / "LibraryManager.txt";
    fs::remove(list);
    if (c.text) Write(list, text);
    const std::vector<std::string> before = Callable();
    const auto files = UserLibraries().LibraryFileList;
    EXPECT_EQ(ApplyLibraryManagerFile(host_, list), c.read);
    EXPECT_EQ(Callable(), before);
    EXPECT_EQ(UserLibraries().LibraryFileList, files);
    EXPECT_TRUE(host_.loads.empty());
  }
}

// A document that calls a routine taken out compiles again at the next
// Solve and gets the error of a program that never had the routine.
TEST_F(AutoLoadTest, DocumentCallingWhatLeftGetsTheCompilersError) {
  struct Case {
    const char* name;
    const char* file;
    const char* equations;  // calls what leaves
    const char* rest;       // calls what stays
    double z;               // by hand: Alpha 2x, Beta x + 10, Twice 2x
  };
  const Case cases[] = {
      {"library function", "lib/Twice.LIB", "y = Twice(2)\n",
       "z = Alpha(3) + Beta(1)\n", 6 + 11},
      {"external function", "ext/friction.dlf", "y = FRICTION(0.01)\n",
       "z = Beta(1) + Twice(1)\n", 11 + 2},
      {"function of a .DLL", "ext/multi.dll", "y = Alpha(2)\n",
       "z = Twice(4)\n", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    G().External = ExternalRoutineLists{};
    SetEquations(c.equations);
    const CalcOutcome never = Solve({});
    ASSERT_FALSE(never.compiled);
    ASSERT_GT(never.report.Number, 0);

    SetUp();
    LoadAll();
    SetEquations(c.equations);
    ASSERT_TRUE(Solve({}).solved);
    ApplyLibraryChoices(host_, List(Dir() / c.file, false));
    const CalcOutcome after = Solve({});
    EXPECT_FALSE(after.compiled);
    EXPECT_FALSE(after.solved);
    EXPECT_EQ(after.report.Number, never.report.Number);
    EXPECT_EQ(after.report.Text, never.report.Text);
    SetEquations(c.rest);
    const CalcOutcome rest = Solve({});
    ASSERT_TRUE(rest.solved) << rest.report.Text;
    EXPECT_DOUBLE_EQ(Value("z"), c.z);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
