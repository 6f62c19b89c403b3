// LatexReportTest.cpp - the LaTeX report's pass (sections in their order
// through stand-in writers) and its Create command: the file written
// whole or not at all, the PDF step with stand-in pdflatex programs (the
// argument list, the private folder, failures kept visible, the time
// limit and the stop), and real TeX kept inside its folder.
#include "reports/latex/LatexReport.h"

#include "CoreFixture.h"
#include "ProcessWatch.h"
#include "TempDir.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/SettingsArea.h"
#include "reports/latex/PdfLatexRun.h"
#include "typeset/latex/LatexPreamble.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Writers that leave a mark line for each section they are asked for.
static LatexSectionWriters MarkingWriters() {
  // Each mark starts with %, a TeX comment, so it shows which sections ran and in what order
  // without adding anything to the typeset page.
  LatexSectionWriters w;
  w.Diagram = [](LatexReportContext& ctx, const LatexReportRequest&,
                 LatexReportRun&) {
    ctx.Sink->WriteLine("%diagram");
  };
  w.Equations = [](LatexReportContext& ctx) {
    ctx.Sink->WriteLine("%equations");
  };
  w.Solution = [](LatexReportContext& ctx, const LatexReportRequest&,
                  LatexReportRun&) {
    ctx.Sink->WriteLine("%solution");
  };
  w.TablesOfKind = [](LatexReportContext& ctx, const LatexReportRequest&,
                      LatexReportRun&, int kind) {
    // The kind goes into the mark because this one writer serves several kinds, and the pass test
    // checks their order.
    ctx.Sink->WriteLine("%tables " + std::to_string(kind));
  };
  w.Plots = [](LatexReportContext& ctx, const LatexReportRequest&,
               LatexReportRun&) {
    ctx.Sink->WriteLine("%plots");
  };
  w.Report = [](LatexReportContext& ctx, const LatexReportRequest&,
                LatexReportRun&) { ctx.Sink->WriteLine("%report"); };
  return w;
}

// A new request has the equations chosen, so they are switched off here together with the solution
// windows. Tests then turn on just the section they need.
static LatexReportRequest NothingChosen() {
  LatexReportRequest r;
  r.Values.doEquations = false;
  r.Values.NSolnWindows = 0;
  return r;
}

// Builds the expected preamble with WritePreamble itself, so the pass tests compare what follows
// it and do not repeat its text.
static std::string PreambleOf(const LatexReportRequest& r) {
  LatexReportContext ctx = MakeLatexReportContext();
  ctx.Options = OptionsOf(r.Values);
  MemoryLineSink sink;
  ctx.Sink = &sink;
  WritePreamble(ctx);
  return sink.Text();
}

// Runs the pass into memory without touching a file. ctx.Options is left as made, so the choices
// in the request have to reach the preamble through WriteLatexReport; otherwise the text would
// differ from PreambleOf.
static std::string PassText(const LatexReportRequest& r,
                            const LatexSectionWriters& writers) {
  LatexReportContext ctx = MakeLatexReportContext();
  MemoryLineSink sink;
  ctx.Sink = &sink;
  LatexReportRun run;
  WriteLatexReport(ctx, r, writers, run);
  return sink.Text();
}

class LatexReportPassTest : public CoreTest {};

TEST_F(LatexReportPassTest, NoSectionStillMakesAWholeDocument) {
  struct EndCase {
    const char* name;
    bool landscape;
    const char* ending;
  };
  const EndCase cases[] = {
      {"portrait", false, "\\end{document}\r\n"},
      {"landscape", true, "\\endlandscape\r\n\\end{document}\r\n"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    LatexReportRequest r = NothingChosen();
    r.Values.Landscape = c.landscape;
    // Plots are always asked for: their writer writes the chosen ones.
    LatexSectionWriters w = MarkingWriters();
    // An empty std::function stands for a section without a writer. The pass has to skip it, since
    // calling it would throw std::bad_function_call.
    w.Plots = nullptr;
    EXPECT_EQ(PassText(r, w), PreambleOf(r) + c.ending);
  }
}

TEST_F(LatexReportPassTest, SectionsComeInTheirOrderTablesArraysFirst) {
  LatexReportRequest r;
  r.doDiagram = true;
  r.doReport = true;
  r.Values.NSolnWindows = 2;
  // Slot 0 is no table kind. The pass takes the kinds in the order 3, 1, 4, 2, so the arrays come
  // first although the flags are stored by number.
  r.TableKinds = {false, true, true, true, true};
  bool diagram_print = false;
  r.DiagramDoPrint = &diagram_print;
  const std::string text = PassText(r, MarkingWriters());
  // Cuts the preamble off by its length, which relies on PreambleOf and the pass producing the
  // same one.
  const std::string body = text.substr(PreambleOf(r).size());
  EXPECT_EQ(body,
            "%diagram\r\n%equations\r\n%solution\r\n%tables 3\r\n"
            "%tables 1\r\n%tables 4\r\n%tables 2\r\n%plots\r\n%report\r\n"
            "\\end{document}\r\n");
  EXPECT_TRUE(diagram_print);  // the choice also holds for printing
}

class LatexCreateTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // With an empty path the folders below would be made in the working directory. A fatal failure
    // in SetUp also keeps the test body from running.
    ASSERT_FALSE(dir_.path().empty());
    fs::create_directories(dir() / "config");
    fs::create_directories(dir() / "bin");
    fs::create_directories(dir() / "out");
    SettingsState().ProgramFolder = dir() / "program";
    SettingsState().ConfigFolder = dir() / "config";
    request_ = NothingChosen();
    request_.Values.FileName = tex().string();
    request_.Values.ShowPdf = true;
    request_.Values.DeleteTexAndPictures = false;
  }

  const fs::path& dir() const { return dir_.path(); }
  fs::path tex() const { return dir() / "out" / "boiler.tex"; }
  fs::path settings() const { return dir() / "config" / "KYV_TEX.ini"; }

  // A stand-in pdflatex; `body` sees the .tex's base name in $base.
  fs::path FakePdfLatex(const std::string& name, const std::string& body) {
    // The loop leaves the last argument in $last, and stripping the suffix turns boiler.tex into
    // boiler. The body then works in whatever folder the program was started in.
    const fs::path file = dir() / "bin" / name;
    std::ofstream(file) << "#!/bin/sh\nfor a; do last=$a; done\n"
                        << "base=${last%.tex}\n"
                        << body << "\n";
    // The temporary stream is closed at the end of its statement, so the script is complete on
    // disk by now. Without execute permission it could not be started.
    fs::permissions(file, fs::perms::owner_all);
    request_.Values.pdfLatexEXE = file.string();
    return file;
  }

  // A set makes the comparison independent of the order in which the folder is read, and one
  // equality check covers missing and surplus files alike.
  std::set<std::string> FilesIn(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  LatexReportRequest request_;

 private:
  TempDir dir_;
};

TEST_F(LatexCreateTest, SuccessMovesThePdfBesideTheTexFromAPrivateFolder) {
  const fs::path record = dir() / "record";
  // The script records its arguments, the two TeX variables, its folder, the folder's mode and its
  // content before it makes any output, so the listing shows just what it was given. The .aux and
  // .log it makes afterwards must not turn up in the out folder.
  FakePdfLatex("pdflatex",
               "{ echo \"$@\"; echo \"$openin_any $openout_any\"; pwd; "
               "stat -c %a .; ls; } > '" + record.string() + "'\n"
               "cp \"$last\" \"$base.pdf\"; : > \"$base.aux\"; "
               ": > \"$base.log\"");
  const LatexCreateOutcome out = CreateLatexReport(request_, MarkingWriters());
  EXPECT_FALSE(out.KeepOpen);
  EXPECT_EQ(out.Error, 0);
  const fs::path pdf = dir() / "out" / "boiler.pdf";
  EXPECT_EQ(out.OpenPdf, pdf);
  EXPECT_EQ(FilesIn(dir() / "out"),
            (std::set<std::string>{"boiler.tex", "boiler.pdf"}));
  EXPECT_EQ(Read(pdf), Read(tex()));  // the fake copies the .tex
  std::ifstream in(record);
  std::string args, env, folder, mode, listing;
  std::getline(in, args);
  std::getline(in, env);
  std::getline(in, folder);
  std::getline(in, mode);
  std::getline(in, listing);
  // The .tex is passed by its bare name and found through the working folder, so no folder of the
  // user appears among the arguments.
  EXPECT_EQ(args,
            "-no-shell-escape -interaction=nonstopmode -halt-on-error "
            "boiler.tex");
  // The value p is kpathsea's paranoid setting, which restricts TeX's file access by absolute path
  // and through parent folders.
  EXPECT_EQ(env, "p p");
  EXPECT_NE(fs::path(folder).parent_path(), dir() / "out");
  EXPECT_EQ(mode, "700");
  EXPECT_EQ(listing, "boiler.tex");
  EXPECT_FALSE(fs::exists(folder));  // the private folder went
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_TRUE(fs::exists(settings()));
}

TEST_F(LatexCreateTest, DeletingSourcesAfterSuccessLeavesOnlyThePdf) {
  FakePdfLatex("pdflatex", "cp \"$last\" \"$base.pdf\"");
  request_.Values.DeleteTexAndPictures = true;
  std::ofstream(dir() / "out" / "boiler.aux").close();  // an older run's
  const LatexCreateOutcome out = CreateLatexReport(request_, MarkingWriters());
  EXPECT_EQ(out.Error, 0);
  // The old .aux is gone too although this run made none, so the clean-up goes by file name and
  // not by what the run produced.
  EXPECT_EQ(FilesIn(dir() / "out"), std::set<std::string>{"boiler.pdf"});
}

TEST_F(LatexCreateTest, FailingPdfLatexKeepsTexAndLogAndNamesTheLog) {
  FakePdfLatex("pdflatex",
               "echo '! Undefined control sequence.' > \"$base.log\"; exit 1");
  // Deletion is asked for and must still not happen: the .tex and its log are what the user needs
  // to find the error, so the clean-up depends on success.
  request_.Values.DeleteTexAndPictures = true;
  const LatexCreateOutcome out = CreateLatexReport(request_, MarkingWriters());
  EXPECT_TRUE(out.KeepOpen);
  EXPECT_EQ(out.Error, kMsgPdfLatexFailed);
  const fs::path log = dir() / "out" / "boiler.log";
  EXPECT_EQ(FilesIn(dir() / "out"),
            (std::set<std::string>{"boiler.tex", "boiler.log"}));
  EXPECT_EQ(Read(log), "! Undefined control sequence.\n");
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "pdflatex could not make the PDF document " +
                (dir() / "out" / "boiler.pdf").string() +
                ".  Its log is kept in " + log.string() + ".");
  // pdflatex ran: the choices that started it are kept.
  EXPECT_TRUE(fs::exists(settings()));
  // The failure is reported through out.Error and the message box; the global error number has to
  // be clear again when the command returns.
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(LatexCreateTest, MissingPdfLatexWarns659AndStoresNoSettings) {
  // The folder exists but the program in it does not, so this tests a failed lookup and not a
  // failed run.
  request_.Values.pdfLatexEXE = (dir() / "bin" / "no-pdflatex").string();
  const LatexCreateOutcome out = CreateLatexReport(request_, MarkingWriters());
  EXPECT_TRUE(out.KeepOpen);
  EXPECT_EQ(out.Error, kMsgNoPdfLatex);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].type, DialogType::Warning);
  EXPECT_EQ(services().boxes[0].text,
            "Click the Setup button to set the location of the pdflatex "
            "program. Click the Help button for information relating to "
            "installation of a LaTeX compiler.");
  // Unlike a run that fails, a program that cannot be found leaves the settings unwritten, so the
  // wrong location is not stored.
  EXPECT_FALSE(fs::exists(settings()));
  EXPECT_TRUE(fs::exists(tex()));  // the report itself was made
}

TEST_F(LatexCreateTest, UncreatableTexShowsTheIoErrorAndLeavesNoFile) {
  struct PlaceCase {
    const char* name;
    fs::path tex;
  };
  // One missing folder level is made; two are not.
  const PlaceCase cases[] = {
      {"two folder levels missing", dir() / "a" / "b" / "r.tex"},
      {"a folder in the way", dir() / "out" / "taken.tex"},
  };
  fs::create_directories(dir() / "out" / "taken.tex");
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    request_.Values.FileName = c.tex.string();
    const LatexCreateOutcome out =
        CreateLatexReport(request_, MarkingWriters());
    EXPECT_TRUE(out.KeepOpen);
    // The outcome carries kErrUserStop and not the number of the file error, which the box has
    // already shown to the user.
    EXPECT_EQ(out.Error, kErrUserStop);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].type, DialogType::Error);
    // For the folder in the way a check with exists() would be true, hence the question for a
    // regular file.
    EXPECT_FALSE(fs::is_regular_file(c.tex));
    EXPECT_EQ(G().ErrorNo, 0);
  }
  // Neither attempt may leave a partial or temporary file beside its target.
  EXPECT_EQ(FilesIn(dir() / "out"), std::set<std::string>{"taken.tex"});
  EXPECT_FALSE(fs::exists(settings()));
}

TEST_F(LatexCreateTest, SectionErrorIsShownAndWritesNothing) {
  LatexSectionWriters w = MarkingWriters();
  w.Solution = [](LatexReportContext&, const LatexReportRequest&,
                  LatexReportRun&) {
    SetError(kErrConstantNoValue, "x");
  };
  // NothingChosen set this count to 0, with which the failing Solution writer would not be called.
  request_.Values.NSolnWindows = 1;
  // The expected text is obtained by raising the same error, reading its message and clearing it
  // again. Left set, the error would still be pending when CreateLatexReport starts.
  SetError(kErrConstantNoValue, "x");
  const std::string expected = GetMessageText(kErrConstantNoValue);
  ClearError();
  const LatexCreateOutcome out = CreateLatexReport(request_, w);
  EXPECT_TRUE(out.KeepOpen);
  EXPECT_EQ(out.Error, kErrConstantNoValue);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, expected);
  // Not even the preamble, which comes before the failing section, may reach the folder.
  EXPECT_TRUE(FilesIn(dir() / "out").empty());
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(LatexCreateTest, TimeLimitOrStopEndsTheRunWith58AndNoProcessLeft) {
  struct EndCase {
    const char* name;
    bool stop;
  };
  for (const EndCase c : {EndCase{"time limit", false},
                          EndCase{"escape", true}}) {
    SCOPED_TRACE(c.name);
    services().boxes.clear();
    // The name "time limit.pid" contains a blank, which is why the script puts the path in quotes.
    const fs::path pid_file = dir() / (std::string(c.name) + ".pid");
    std::ofstream(pid_file).close();
    // The shell starts a child and waits for it. Ending the shell alone would leave sleep running,
    // so the child's process number is written down and checked afterwards. The copy to the .pdf
    // comes after the wait and must not be reached.
    FakePdfLatex("pdflatex", "sleep 60 & echo $! > '" + pid_file.string() +
                                 "'; wait; cp \"$last\" \"$base.pdf\"");
    // Each case rules out the other cause: the time limit gets 300 ms with no stop requested,
    // while the stop has 60 s before the limit could end the run.
    request_.PdfTimeLimit = std::chrono::milliseconds(c.stop ? 60000 : 300);
    services().stop_requested = c.stop;
    clock().AdvanceMs(1000);  // the stop poll looks again
    const LatexCreateOutcome out =
        CreateLatexReport(request_, MarkingWriters());
    EXPECT_TRUE(out.KeepOpen);
    EXPECT_EQ(out.Error, kErrUserStop);
    EXPECT_EQ(G().ErrorNo, 0);
    // Running out of time needs a message, while a user who asked for the stop gets none.
    EXPECT_EQ(services().boxes.size(), c.stop ? 0u : 1u);
    EXPECT_FALSE(fs::exists(dir() / "out" / "boiler.pdf"));
    // A stop may come before the stand-in started its child.
    const pid_t child = PidWrittenTo(pid_file, c.stop ? 0 : 3000);
    if (!c.stop) {
      ASSERT_GT(child, 0);
    }
    if (child > 0) {
      EXPECT_TRUE(ProcessGoneSoon(child));
    }
  }
}

// Real TeX: a report that tries to write outside its folder or to run a
// command writes nothing there.
TEST_F(LatexCreateTest, RealTexStaysInsideItsFolder) {
  const auto exe = FindPdfLatex("pdflatex");
  if (!exe) GTEST_SKIP() << "pdflatex not installed (texlive-latex-base)";
  request_.Values.pdfLatexEXE = "pdflatex";
  LatexSectionWriters w;
  w.Equations = [this](LatexReportContext& ctx) {
    const std::string outside = (dir() / "out" / "x").string();
    ctx.Sink->WriteLine("\\immediate\\write18{touch " + outside + "-shell}");
    ctx.Sink->WriteLine("\\newwrite\\leak");
    ctx.Sink->WriteLine("\\immediate\\openout\\leak=../x-parent.txt");
    ctx.Sink->WriteLine("\\immediate\\write\\leak{leaked}");
    ctx.Sink->WriteLine("\\immediate\\closeout\\leak");
    ctx.Sink->WriteLine("\\immediate\\openout\\leak=" + outside +
                        "-absolute.txt");
    ctx.Sink->WriteLine("\\immediate\\write\\leak{leaked}");
    ctx.Sink->WriteLine("\\immediate\\closeout\\leak");
    ctx.Sink->WriteLine("Kept inside.");
  };
  const fs::path before = fs::temp_directory_path();
  // The system's temporary folder is shared with other programs, so the names present beforehand
  // are remembered and left out of the comparison.
  std::set<std::string> temp_before = FilesIn(before);
  const LatexCreateOutcome out = CreateLatexReport(request_, w);
  EXPECT_TRUE(out.Error == 0 || out.Error == kMsgPdfLatexFailed) << out.Error;
  // pdflatex refuses the writes (or halts): nothing outside its folder.
  EXPECT_EQ(FilesIn(dir() / "out").count("x-shell"), 0u);
  EXPECT_EQ(FilesIn(dir() / "out").count("x-absolute.txt"), 0u);
  for (const std::string& name : FilesIn(before))
    if (temp_before.count(name) == 0) {
      EXPECT_NE(name, "x-parent.txt");
    }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
