// RoutineTreesTest.cpp - the trees of the routine catalogues: library
// files with their public routines and modules, a routine whose file the
// library manager unloaded at the top; DLLs in load order with help beside
// them, routines in name order, the built-in entry at the top.
#include "library/RoutineTrees.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "core/model/Globals.h"
#include "external/ExternalLoaders.h"
#include "library/FuncInfoModel.h"
#include "library/LibraryLists.h"
#include "platform/Cp1252.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// "text data" per node, children indented by two blanks.
std::vector<std::string> Outline(const std::vector<RoutineTreeNode>& top) {
  // Walks two levels, the top nodes and their children. A routine at the top has no indent, which
  // is how the tests tell it from one under its file.
  std::vector<std::string> lines;
  for (const RoutineTreeNode& n : top) {
    lines.push_back(n.Text + " " + std::to_string(n.Data));
    for (const RoutineTreeNode& c : n.Children)
      lines.push_back("  " + c.Text + " " + std::to_string(c.Data));
  }
  return lines;
}

class RoutineTreesTest : public test::LibraryTest {};

TEST_F(RoutineTreesTest, LibraryFilesWithTheirRoutinesAndModules) {
  // Holds one routine for each case: a public function, a $PRIVATE one that must stay out of the
  // tree, and a module.
  const fs::path b = Write(
      Dir() / "b.LIB",
      Function("Fb", "x + 1") +
          "FUNCTION Hidden(x)\n$PRIVATE\n  Hidden := x\nEND\n"
          "MODULE Area(w, h : a)\n  a = w*h\nEND\n");
  const fs::path a = Write(Dir() / "a.LIB", Function("Fa", "x*2"));
  // b is loaded before a, yet a's node is expected first, so the order of the tree does not come
  // from the order of loading.
  ASSERT_EQ(Load(b).result, LibraryLoadResult::Loaded);
  ASSERT_EQ(Load(a).result, LibraryLoadResult::Loaded);
  // Looks the slot up by name. The table counts from 1, so 0 would mean that Fa was not found.
  const std::int32_t fa = [] {
    for (std::int32_t i = 1; i <= G().NFuncProcs; ++i)
      if (G().FuncProcTable[static_cast<std::size_t>(i)]->Name == "Fa")
        return i;
    return 0;
  }();
  const std::int32_t fb = fa == 1 ? 2 : 1;
  // Area is the last block added, so its index is the end of BlockList. In the tree the index is
  // raised by kMaxLibraryRoutines, which keeps modules apart from routine slots in the one Data
  // number.
  const auto module = static_cast<std::int32_t>(G().BlockList.size() - 1);
  const std::vector<RoutineTreeNode> tree = BuildLibraryTree();
  // The case of the file name in the tree is left open: the name is compared in upper case here
  // and then reused as the tree gives it.
  const std::string a_file = tree.at(0).Text;
  EXPECT_EQ(UpperAscii(a_file), "A.LIB");
  // File nodes carry 0, which can't be a routine since slots start at 1.
  EXPECT_EQ(Outline(tree),
            (std::vector<std::string>{
                a_file + " 0", "  Fa " + std::to_string(fa),
                tree.at(1).Text + " 0", "  Fb " + std::to_string(fb),
                "  Area " + std::to_string(module + kMaxLibraryRoutines)}));

  // The library manager unloaded a.LIB: its routine stands at the top.
  for (std::string& entry : UserLibraries().LibraryFileList)
    if (UpperAscii(fs::path(entry).filename().string()) == "A.LIB")
      entry += "~";
  // With "~" at its end, a.LIB's entry no longer gives a file node, but Fa is still in the table.
  // Four lines are left: b's file, Fb, Area and Fa.
  const std::vector<std::string> unloaded = Outline(BuildLibraryTree());
  ASSERT_EQ(unloaded.size(), 4u);
  // No indent, so Fa is a top node, and it keeps its slot number.
  EXPECT_EQ(unloaded[3], "Fa " + std::to_string(fa));
}

TEST_F(RoutineTreesTest, ExternalLibrariesInLoadOrderRoutinesByName) {
  const fs::path folder = Dir() / "dlls";
  fs::create_directories(folder);
  // The DLL is copied so that a help file can lie beside it. Multi.chm differs from multi.dll in
  // case, so the search must ignore case.
  fs::copy_file(KYV_TEST_ROUTINES_DIR "/multi.dll", folder / "multi.dll");
  Write(folder / "Multi.chm", "help");
  G().External = ExternalRoutineLists{};  // without the start-up's entries
  LoadExternalRoutineFile(KYV_TEST_ROUTINES_DIR "/friction.dlf");
  LoadExternalRoutineFile(folder / "multi.dll");
  AddCurveFit1DEntry();
  // Functions are numbered in load order: FRICTION is 1, and Alpha, Beta and Gamma are 2 to 4.
  // Procedures follow: ArrayCheck is 5 and CURVEFIT1D 6. Sorting by name then puts ArrayCheck 5
  // between Alpha 2 and Beta 3.
  const std::vector<RoutineTreeNode> tree = BuildExternalTree();
  // Functions 1..4, procedures from 0 + 4 + 1.
  EXPECT_EQ(Outline(tree), (std::vector<std::string>{
                               "MULTI.DLL -1", "  Alpha 2", "  ArrayCheck 5",
                               "  Beta 3", "  Gamma 4", "CURVEFIT1D 6",
                               "FRICTION 1"}));
  EXPECT_EQ(fs::path(tree.at(0).HelpPath), folder / "Multi.chm");

  // The dialog's model shows the tree and its first item.
  FuncInfoModel model;
  // No topic is expected here, so the callback does nothing.
  model.ShowTopic = [](std::int32_t) {};
  model.FormActivate();
  model.ExternalfunctionsClick();
  EXPECT_EQ(model.RoutineTreeTop.size(), 3u);
  EXPECT_EQ(model.RoutineTreeIndex, 0);
  // The first item is the DLL's own node; its negative number can't be taken for a routine's.
  EXPECT_EQ(model.RoutineTreeData, -1);
  // TreeItems counts children too: three top nodes and the four routines of MULTI.DLL.
  EXPECT_EQ(TreeItems(model.RoutineTreeTop).size(), 7u);
}


// What the help button and View Code ask the viewer for, by the node
// chosen.
TEST_F(RoutineTreesTest, HelpAndViewCodeOfTheChosenNode) {
  const fs::path lib = Write(
      Dir() / "pumps.LIB",
      "PROCEDURE Pump(a, b : c)\n  c := a*b\nEND\n"
      "MODULE Area(w, h : a)\n  a = w*h\nEND\n");
  ASSERT_EQ(Load(lib).result, LibraryLoadResult::Loaded);
  FuncProcRec* pump = nullptr;
  for (std::int32_t i = 1; i <= G().NFuncProcs; ++i)
    if (G().FuncProcTable[static_cast<std::size_t>(i)]->Name == "Pump")
      pump = G().FuncProcTable[static_cast<std::size_t>(i)].get();
  ASSERT_NE(pump, nullptr);
  // Sets the marker that the help stands in the library text, so the viewer is asked for the .LIB
  // itself.
  pump->HelpFileName = std::string(kHelpInLibrary);
  FuncInfoModel model;
  model.ShowTopic = [](std::int32_t) {};
  model.FormActivate();
  model.UserlibraryClick();
  // The list is flat and in display order, as the click handler's index expects. Its pointers lead
  // into the model's tree, so the tree must not be rebuilt while they are in use.
  const std::vector<const RoutineTreeNode*> items =
      TreeItems(model.RoutineTreeTop);
  ASSERT_EQ(items.size(), 3u);  // the file, Pump, Area
  struct Case {
    const char* name;
    std::size_t item;
    bool viewer;
    const char* func;
    bool lib_file;
  };
  const Case cases[] = {
      {"a file without help", 0, false, "", false},
      {"help in the library text", 1, true, "PUMP", true},
      {"a module without a help file", 2, true, "AREA", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.RoutineTreeClick(static_cast<std::int32_t>(c.item),
                           items[c.item]->Data);
    const FuncInfoHelp help = model.HelpBtnClick();
    EXPECT_EQ(help.ShowViewer, c.viewer);
    // Without a viewer the request has no meaning, so its fields are not checked.
    if (!c.viewer) continue;
    // The viewer gets the name in upper case, whatever the case in the library.
    EXPECT_EQ(help.Request.FuncName, c.func);
    EXPECT_EQ(help.Request.LibFile, c.lib_file);
    // The request carries the path in code page 1252, so the UTF-8 path is converted before
    // comparing.
    EXPECT_EQ(help.Request.FileName, Utf8ToCp1252(lib.string()));
  }
  model.RoutineTreeClick(1, items[1]->Data);
  EXPECT_EQ(model.Example, "CALL Pump(a, b : c)");
  const FuncInfoHelp view = model.ViewClick();
  EXPECT_TRUE(view.ShowViewer);
  EXPECT_TRUE(view.Request.doViewLibFile);
  // The search text is the example without its "CALL ", since the library has PROCEDURE in front
  // of the name.
  EXPECT_EQ(view.Request.CSearchFor, "Pump(a, b : c)");
  EXPECT_EQ(view.Request.FileName, Utf8ToCp1252(lib.string()));
}

// CURVEFIT1D's help is its topic; a library's help file is opened itself.
TEST_F(RoutineTreesTest, ExternalHelp) {
  const fs::path folder = Dir() / "dlls";
  fs::create_directories(folder);
  fs::copy_file(KYV_TEST_ROUTINES_DIR "/multi.dll", folder / "multi.dll");
  Write(folder / "multi.CHM", "help");
  G().External = ExternalRoutineLists{};
  LoadExternalRoutineFile(folder / "multi.dll");
  AddCurveFit1DEntry();
  FuncInfoModel model;
  std::vector<std::int32_t> topics;
  // Records each topic asked for, so the last check can tell a topic from a help file.
  model.ShowTopic = [&topics](std::int32_t t) { topics.push_back(t); };
  model.FormActivate();
  model.ExternalfunctionsClick();
  const std::vector<const RoutineTreeNode*> items =
      TreeItems(model.RoutineTreeTop);
  // MULTI.DLL, its four routines and CURVEFIT1D, which puts the built-in entry at index 5.
  ASSERT_EQ(items.size(), 6u);
  model.RoutineTreeClick(0, items[0]->Data);  // MULTI.DLL
  FuncInfoHelp help = model.HelpBtnClick();
  EXPECT_TRUE(help.ShowViewer);
  EXPECT_EQ(fs::path(help.Request.FileName), folder / "multi.CHM");
  model.RoutineTreeClick(5, items[5]->Data);  // CURVEFIT1D
  ASSERT_EQ(items[5]->Text, "CURVEFIT1D");
  help = model.HelpBtnClick();
  EXPECT_FALSE(help.ShowViewer);
  // One topic in the whole test: the DLL's help went to the viewer and asked for none.
  EXPECT_EQ(topics, std::vector<std::int32_t>{483});
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
