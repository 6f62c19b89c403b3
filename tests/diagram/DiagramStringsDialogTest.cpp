// DiagramStringsDialogTest.cpp - the drop-down entries dialog as a model:
// the file ticked, browsed for and unreadable, and the memo's lines.
#include "diagram/DiagramStringsDialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives DiagramStringsDlgModel the way the dialog would: a request with typed lines goes in, a
// file is ticked or browsed for, and the memo and Result() are read back. Files are made in a
// temporary folder of each test's own, while message boxes and the chosen file go through the
// scripted services.
class DiagramStringsDialogTest : public ProgramTest {
 protected:
  static void Write(const std::filesystem::path& p, const char* text) {
    // Binary mode keeps the \r\n and \n endings as the test wrote them.
    std::ofstream(p, std::ios::binary) << text;
  }
  static DiagramStringsRequest Typed(std::vector<std::string> lines) {
    DiagramStringsRequest r;
    r.Caption = "Enter allowable strings for F$";
    r.Lines = std::move(lines);
    return r;
  }
  TempDir dir_;
};

TEST_F(DiagramStringsDialogTest, TickingTheFileShowsItsLinesOrKeepsTheMemo) {
  const auto file = dir_.path() / "fluids.txt";
  Write(file, "'Water'\r\n\r\nAir\n");
  const auto pipe = dir_.path() / "pipe.txt";
  // A pipe exists under its name but is no regular file, and an ordinary blocking open for reading
  // would wait for a writer. It gives the case of a file that is there but cannot be read.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::filesystem::path name;
    std::string memo;
    std::size_t boxes;
  };
  // A file that is found replaces the memo: \r\n becomes \n, the blank line stays and the final
  // newline adds no line. A missing file empties the memo silently, while an unreadable one shows
  // a box and keeps the typed lines.
  const Case cases[] = {
      {"found", file, "'Water'\n\nAir", 0},
      {"not found", dir_.path() / "gone.txt", "", 0},
      {"unreadable", pipe, "steam\nice", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services().boxes.clear();
    DiagramStringsDlgModel model(Typed({"steam", "ice"}));
    EXPECT_FALSE(model.MemoReadOnly());
    // The name has to be set before the tick, since ticking is what reads the file.
    model.FileName() = c.name.string();
    model.SetFromFile(true);
    EXPECT_TRUE(model.FromFile());
    EXPECT_TRUE(model.MemoReadOnly());
    EXPECT_EQ(model.Memo(), c.memo);
    EXPECT_EQ(services().boxes.size(), c.boxes);
    model.SetFromFile(false);
    EXPECT_FALSE(model.MemoReadOnly());
    // Unticking only makes the memo editable again; the lines typed before the tick do not come
    // back.
    EXPECT_EQ(model.Memo(), c.memo);
  }
}

TEST_F(DiagramStringsDialogTest, BrowseStoresAFileOfTheProgramFolderBare) {
  G().ProgramFolder = dir_.path();
  std::filesystem::create_directory(dir_.path() / "sub");
  Write(dir_.path() / "list.txt", "one\ntwo\n");
  Write(dir_.path() / "sub" / "list.txt", "three\n");
  struct Case {
    std::filesystem::path chosen;
    std::string stored;
    std::string memo;
  };
  // Only a file directly in the program folder is stored by its bare name; one in a subfolder
  // keeps its full path.
  const Case cases[] = {
      {dir_.path() / "list.txt", "list.txt", "one\ntwo"},
      {dir_.path() / "sub" / "list.txt",
       (dir_.path() / "sub" / "list.txt").string(), "three"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.string());
    DiagramStringsDlgModel model(Typed({"typed"}));
    services().chosen_files = {c.chosen};
    ASSERT_TRUE(model.Browse());
    EXPECT_TRUE(model.FromFile());
    EXPECT_EQ(model.FileName(), c.stored);
    EXPECT_EQ(model.Memo(), c.memo);
    // Picks the last line of the expected memo: in "one\ntwo" the break is at 3, so the text from
    // 4 on is "two". In "three" rfind gives npos, and npos + 1 wraps to 0, which takes the whole
    // text.
    EXPECT_EQ(model.Result().Lines.back(), c.memo.substr(c.memo.rfind('\n') + 1));
  }
  // Nothing chosen: nothing changes.
  DiagramStringsDlgModel model(Typed({"typed"}));
  services().chosen_files.clear();
  EXPECT_FALSE(model.Browse());
  EXPECT_FALSE(model.FromFile());
  EXPECT_EQ(model.Result().Lines, std::vector<std::string>{"typed"});
}

TEST_F(DiagramStringsDialogTest, MemoLinesBecomeTheRequest) {
  DiagramStringsDlgModel model(Typed({}));
  EXPECT_EQ(model.Memo(), "");
  // An empty memo gives no lines at all, not one empty line.
  EXPECT_TRUE(model.Result().Lines.empty());
  // \r\n counts as one break and the \n after it makes the empty second line. The // and the
  // quotes pass through untouched.
  model.Memo() = "Water // x = 1\r\n\n'Air'";
  EXPECT_EQ(model.Result().Lines,
            (std::vector<std::string>{"Water // x = 1", "", "'Air'"}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
