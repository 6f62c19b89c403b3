// LibraryLoadTest.cpp - one library file loaded: its routines and blocks
// marked as library code, its help file found, the lists kept, the
// document left as it was, and the errors of bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "RecordingReporter.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "entry/EngineEntry.h"
#include "files/DocumentWriter.h"
#include "library/LibraryLists.h"
#include "library/LibraryLoad.h"
#include "platform/Cp1252.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class LibraryLoadTest : public test::LibraryTest {};

std::string Name(const fs::path& file) { return Utf8ToCp1252(file.string()); }

// Routines name their library and its help file ("$" when it has none);
// the help file is looked for as .CHM, .HTM, .PDF, .HLP in that order.
TEST_F(LibraryLoadTest, RoutinesNameTheirLibraryAndHelpFile) {
  struct Case {
    const char* name;
    std::vector<const char*> beside;  // files next to the library
    const char* help;                 // "" for none
  };
  const Case cases[] = {
      {"no help file", {}, ""},
      {"chm", {"LIB1.CHM"}, "LIB1.CHM"},
      {"chm before pdf", {"LIB1.PDF", "LIB1.CHM"}, "LIB1.CHM"},
      {"pdf before hlp", {"LIB1.HLP", "lib1.pdf"}, "lib1.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const fs::path folder = Dir() / c.name / "A.B";
    const fs::path lib = Write(folder / "LIB1.LIB", Function("Twice", "2*x"));
    for (const char* f : c.beside) Write(folder / f, "help");
    const LibraryLoadOutcome out = Load(lib);
    EXPECT_EQ(out.result, LibraryLoadResult::Loaded);
    const FuncProcRec* r = Routine("Twice");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->FromLibrary);
    EXPECT_EQ(r->LibFileName, Name(lib));
    const std::string help =
        *c.help ? Name(folder / c.help) : std::string(kHelpInLibrary);
    EXPECT_EQ(r->HelpFileName, help);
    const std::string entry =
        *c.help ? Name(lib) + kLibraryHelpSeparator + help : Name(lib);
    EXPECT_EQ(UserLibraries().LibraryFileList, std::vector<std::string>{entry});
  }
}

// A .LIB is loaded once per program run; other library files every time.
TEST_F(LibraryLoadTest, SameLibraryTwiceChangesNothing) {
  const fs::path lib = Write(Dir() / "twice.LIB", Function("Half", "x/2"));
  ASSERT_EQ(Load(lib).result, LibraryLoadResult::Loaded);
  const std::int32_t routines = G().NFuncProcs;
  const FuncProcRec* first = Routine("Half");
  const auto files = UserLibraries().LibraryFileList;
  EXPECT_EQ(Load(Dir() / "TWICE.lib").result, LibraryLoadResult::AlreadyLoaded);
  EXPECT_EQ(G().NFuncProcs, routines);
  EXPECT_EQ(Routine("Half"), first) << "the record was not made anew";
  EXPECT_EQ(UserLibraries().LibraryFileList, files);
  EXPECT_EQ(UserLibraries().LoadedLibraryList,
            std::vector<std::string>{Name(lib)});
  EXPECT_TRUE(IsLibraryLoaded(Dir() / "Twice.Lib"));
}

// Library routines outlive the document: a reset and the purge of the
// next compile keep them, in slots their parameters name.
TEST_F(LibraryLoadTest, LibraryRoutinesSurviveTheDocument) {
  SetEquations(Function("Own", "x") + "y = Own(1)\n");
  ASSERT_TRUE(Solve({}).solved);
  const fs::path lib = Write(Dir() / "keep.LIB", Function("Kept", "x*5"));
  ASSERT_EQ(Load(lib).result, LibraryLoadResult::Loaded);
  ResetDocument();
  SetEquations("z = Kept(2)\n");
  ASSERT_TRUE(Solve({}).solved);
  EXPECT_DOUBLE_EQ(Value("z"), 10.0);
  EXPECT_EQ(Routine("Own"), nullptr);
  ASSERT_EQ(G().NFuncProcs, 1);
  for (std::int32_t n = 1; n <= G().NFuncProcs; ++n)
    for (const ParRec* p = G().FuncProcTable[n]->FirstParHndl; p; p = p->next)
      EXPECT_EQ(p->inFuncNo, n);
  EXPECT_TRUE(IsLibraryLoaded(lib));
}

// Two libraries, one with a help file: two entries, only that one holding
// the separator between the two names.
TEST_F(LibraryLoadTest, TwoLibrariesGiveTwoEntries) {
  const fs::path one = Write(Dir() / "one.LIB", Function("F1", "x+1"));
  const fs::path two = Write(Dir() / "two.LIB", Function("F2", "x+2"));
  Write(Dir() / "two.htm", "<p>help</p>");
  ASSERT_EQ(Load(one).result, LibraryLoadResult::Loaded);
  ASSERT_EQ(Load(two).result, LibraryLoadResult::Loaded);
  EXPECT_EQ(UserLibraries().LibraryFileList,
            (std::vector<std::string>{
                Name(one),
                Name(two) + kLibraryHelpSeparator + Name(Dir() / "two.htm")}));
}

// A library that only defines a MODULE marks its block; the document's
// own routine compiled before is not taken for library code.
TEST_F(LibraryLoadTest, OnlyWhatTheLibraryDefinedIsMarked) {
  SetEquations(Function("Own", "x*3") + "y = Own(2)\n");
  ASSERT_TRUE(Solve({}).solved);
  const std::size_t blocks = G().BlockList.size();
  const fs::path lib = Write(
      Dir() / "mod.LIB", "MODULE Area(w, h : a)\n  a = w*h\nEND\n");
  ASSERT_EQ(Load(lib).result, LibraryLoadResult::Loaded);
  ASSERT_EQ(G().BlockList.size(), blocks + 1);
  const BlockRec& module = *G().BlockList.back();
  EXPECT_TRUE(module.isExternal);
  EXPECT_EQ(module.inFileName, Name(lib));
  EXPECT_EQ(module.HelpFile, "") << "no help file, no routine marked";
  EXPECT_EQ(module.StartPos, -1);
  const FuncProcRec* own = Routine("Own");
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->FromLibrary);
  EXPECT_EQ(own->LibFileName, "");
  EXPECT_NE(G().BlockList[0]->inFileName, Name(lib)) << "the main block";
}

// The library is read and compiled beside the document: its text, its
// highlights and whether it changed stay; its next compile is due.
TEST_F(LibraryLoadTest, DocumentIsLeftAsItWas) {
  const std::string text = "a = 1\nb = a + 1\n";
  SetEquations(text);
  G().EquationsText.Highlights = {{0, 5, 255}};
  ASSERT_TRUE(Solve({}).solved);
  MarkSaved(StatusReason::DocumentWritten);
  const fs::path lib =
      Write(Dir() / "kept.LIB", Function("Kept", "x") + "z = 7\n");
  ASSERT_EQ(Load(lib).result, LibraryLoadResult::Loaded);
  EXPECT_EQ(G().EquationsText.Text, text);
  EXPECT_EQ(G().EquationsText.Highlights,
            (std::vector<HighlightRun>{{0, 5, 255}}));
  EXPECT_FALSE(DocumentChanged());
  EXPECT_FALSE(G().LoadingLibrary);
  EXPECT_FALSE(CompiledCurrent());
  SetEquations("y = Kept(4)\n");
  ASSERT_TRUE(Solve({}).solved);
}

// A bad file reports its read error and compiles nothing, whatever the
// Equations window holds; an error inside a library names the library.
TEST_F(LibraryLoadTest, BadFilesReportAndCompileNothing) {
  struct Case {
    const char* name;
    const char* file;
    const char* bytes;  // null: no file; "/": a folder of that name
    LibraryLoadResult result;
    int error;
  };
  const Case cases[] = {
      {"missing", "none.LIB", nullptr, LibraryLoadResult::ReadFailed,
       kErrNamedNotFound},
      {"unreadable", "dir.LIB", "/", LibraryLoadResult::ReadFailed,
       kErrNamedNotFound},
      {"damaged", "cut.LIB", "\x05$S", LibraryLoadResult::ReadFailed,
       kErrUnexpectedFileRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.bytes && std::string(c.bytes) == "/")
      fs::create_directories(Dir() / c.file);
    else if (c.bytes)
      Write(Dir() / c.file, c.bytes);
    SetEquations(Function("Stray", "x") + "w = 1\n");
    const std::int32_t routines = G().NFuncProcs;
    const LibraryLoadOutcome out = Load(Dir() / c.file);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.error, c.error);
    EXPECT_EQ(G().NFuncProcs, routines);
    EXPECT_EQ(Routine("Stray"), nullptr);
    EXPECT_TRUE(UserLibraries().LibraryFileList.empty());
    EXPECT_FALSE(services().boxes.empty());
    EXPECT_FALSE(G().LoadingLibrary);
  }
  SetUp();
  const fs::path lib = Write(Dir() / "wrong.LIB",
                             "FUNCTION Bad(x)\n  Bad := (x\nEND\n");
  test::RecordingReporter reporter;
  LibraryLoadRequest request;
  request.file = lib;
  request.sections = &ProgramSectionTable();
  request.reporter = &reporter;
  const LibraryLoadOutcome out = LoadUserLibraryFile(request);
  EXPECT_EQ(out.result, LibraryLoadResult::CompileFailed);
  EXPECT_GT(out.error, 0);
  ASSERT_EQ(reporter.texts.size(), 1u);
  EXPECT_TRUE(reporter.texts[0].starts_with("Library file " + Name(lib) + ": "))
      << reporter.texts[0];
  EXPECT_FALSE(G().LoadingLibrary);
}

// Names sort ignoring case; equal names keep their order, and each
// routine's parameters follow it to its new slot.
TEST_F(LibraryLoadTest, SortFunctionListIgnoresCaseStably) {
  const fs::path lib = Write(Dir() / "sort.LIB",
                             Function("beta", "x") + Function("Alpha", "x") +
                                 Function("GAMMA", "x") + Function("alpha2", "x"));
  ASSERT_EQ(Load(lib).result, LibraryLoadResult::Loaded);
  SortFunctionList(1, G().NFuncProcs);
  EXPECT_EQ(RoutineNames(), (std::vector<std::string>{"Alpha", "alpha2",
                                                       "beta", "GAMMA"}));
  for (std::int32_t n = 1; n <= G().NFuncProcs; ++n) {
    const FuncProcRec& r = *G().FuncProcTable[static_cast<std::size_t>(n)];
    for (const ParRec* p = r.FirstParHndl; p; p = p->next)
      EXPECT_EQ(p->inFuncNo, n) << r.Name;
  }
  SetEquations("y = GAMMA(2) + Alpha(3)\n");
  ASSERT_TRUE(Solve({}).solved);
}

// $INCLUDE of a library: loaded once, between two passes of the compile,
// its routines then called; a library may include another. One that
// cannot be read says so once and the compile ends.
TEST_F(LibraryLoadTest, IncludedLibrariesLoadOnce) {
  Write(Dir() / "inner.LIB", Function("Inner", "x + 1"));
  const fs::path outer = Write(Dir() / "outer.LIB",
                               "$INCLUDE inner.LIB\n" +
                                   Function("Outer", "Inner(x)*2"));
  SetEquations("$INCLUDE outer.LIB\ny = Outer(3)\n");
  const CalcOutcome first = Solve({});
  ASSERT_TRUE(first.solved) << first.report.Text;
  EXPECT_DOUBLE_EQ(Value("y"), 8.0);
  EXPECT_EQ(UserLibraries().LoadedLibraryList.size(), 2u);
  EXPECT_EQ(Routine("Outer")->LibFileName, Name(outer));
  EXPECT_TRUE(services().boxes.empty());
  ASSERT_TRUE(Solve({}).solved) << "again: nothing more to load";
  EXPECT_EQ(UserLibraries().LoadedLibraryList.size(), 2u);
  SetEquations("$INCLUDE lost.LIB\ny = 1\n");
  Write(Dir() / "lost.LIB", "");
  const CalcOutcome lost = Solve({});
  EXPECT_FALSE(lost.solved);
  EXPECT_EQ(services().boxes.size(), 1u) << "the read error, once";
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
