// RemoteCommandsTest.cpp - the command server's lines without a socket:
// the connection answer, how request items and execute texts become
// commands, and a session running them through a fake host with the
// acknowledgement each leaves.
#include "app/RemoteCommands.h"

#include "ProgramFixture.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "entry/EngineEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Only the first word decides, and it has to be the whole word: KYVA and KYVSERVER are refused,
// while the topic after it is free, so "kyv XYZ" gets the same fixed answer as "KYV DDE".
TEST(RemoteInitiate, OnlyKyvInAnyCaseIsAnswered) {
  const struct {
    const char* args;
    bool answered;
  } cases[] = {
      {"kyv XYZ", true},   {"KYV DDE", true},   {"Kyv", true},
      {"KYVA DDE", false}, {"KYVSERVER DDE", false}, {"", false},
      {"KY DDE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const std::optional<std::string> answer = InitiateAnswer(c.args);
    EXPECT_EQ(answer.has_value(), c.answered);
    if (answer) {
      EXPECT_EQ(*answer, "ACK KYV DDE");
    }
  }
}

// One row for both readers. When execute is true, second is not passed on. The last field is the
// expected command text: the macro line, the file name, or empty for commands that carry neither.
struct ReadCase {
  const char* name;
  bool execute;
  const char* text;    // item or execute text
  const char* second;  // the request's second field
  RemoteAction action;
  const char* file_or_line;
};

// The two readers differ on purpose. A request item loses its leading blanks and is upper-cased,
// and a bracketed one then loses its last character whatever it is: "[solve" becomes "[SOLVE",
// then "[SOLV", which leaves SOLV. An execute text keeps a leading blank, so " [SOLVE]" is no
// command.
TEST(RemoteRead, ItemsAndExecuteTextsBecomeCommands) {
  const ReadCase cases[] = {
      {"bracketed line", false, "[SOLVE]", "", RemoteAction::MacroLine,
       "SOLVE"},
      {"request items are upper-cased, last character dropped", false,
       "[solve", "", RemoteAction::MacroLine, "SOLV"},
      {"leading blanks of an item go", false, "  [x=1]", "",
       RemoteAction::MacroLine, "X=1"},
      {"play takes the second field when it names none", false, "  play",
       " m.mac ", RemoteAction::Play, "m.mac"},
      {"play's own argument comes first", false, "PLAY a.mac ", "b.mac",
       RemoteAction::Play, "a.mac"},
      {"run takes the second field only", false, "RUN other.kyv",
       "Pump.kyv", RemoteAction::Run, "Pump.kyv"},
      {"a clipboard format in the second field is a name", false, "RUN",
       "#1", RemoteAction::Run, "#1"},
      {"solve in any case", false, "solve", "", RemoteAction::Solve, ""},
      {"quit", false, "QUIT", "", RemoteAction::Quit, ""},
      {"unknown word", false, "OPEN x", "", RemoteAction::None, ""},
      {"execute: lower case solves", true, "solve", "", RemoteAction::Solve,
       ""},
      {"execute: a blank before [ is no macro line", true, " [SOLVE]", "",
       RemoteAction::None, ""},
      {"execute: bracketed line", true, "[Solve]", "",
       RemoteAction::MacroLine, "SOLVE"},
      {"execute: play keeps trailing blanks and the name's case", true,
       "PLAY  Dir/M.mac ", "", RemoteAction::Play, "Dir/M.mac "},
      {"execute: run takes its argument", true, "run /w/Pump.kyv", "",
       RemoteAction::Run, "/w/Pump.kyv"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RemoteCommand command =
        c.execute ? ReadExecute(c.text) : ReadRequest(c.text, c.second);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.text, c.file_or_line);
    EXPECT_EQ(command.executed, c.execute);
  }
}

TEST(RemoteRead, CommandsAreCutTo255Characters) {
  const std::string long_line = "[" + std::string(300, 'A') + "]";
  // The text is 302 characters long. The cut keeps "[" and 254 letters, so the closing bracket is
  // already gone when the last character is dropped, which leaves 253 letters.
  EXPECT_EQ(ReadRequest(long_line, "").text, std::string(253, 'A'));
  // Cut by characters: a two-byte letter counts once and stays whole.
  std::string wide = "PLAY ";
  for (int i = 0; i < 260; ++i) wide += "\xC3\xA9";
  // "PLAY " uses 5 of the 255 characters, so 250 letters of two bytes each remain, 500 bytes in
  // all. A cut by bytes would give about half of that.
  EXPECT_EQ(ReadExecute(wide).text.size(), 250u * 2);
}

// A name without the .kyv ending keeps its own extension and gets .TXT added, while a doubled
// ending goes entirely, so /w/a.KYV.kyv gives /w/a.TXT.
TEST(RemoteRead, RunWritesBesideTheDocumentWithTxt) {
  const struct {
    const char* document;
    const char* solution;
  } cases[] = {
      {"/w/Pump.kyv", "/w/Pump.TXT"},
      {"PUMP.DAT", "PUMP.DAT.TXT"},
      {"/w/a.KYV.kyv", "/w/a.TXT"},
      {"x.Kyv", "x.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(RunSolutionFile(c.document), c.solution);
  }
}

// Records what the session asks; each call may run an action of its own
// (a nested line, an error).
class FakeHost final : public RemoteCommandHost {
 public:
  void ExecuteMacroLine(const std::string& line) override {
    Note("line " + line);
  }
  void PlayMacro(const fs::path& file) override {
    Note("play " + file.filename().string());
  }
  // Setting open_succeeds to false plays a document that exists on disk but cannot be read, which
  // is a different path from a missing file.
  bool OpenDocument(const fs::path& file) override {
    Note("open " + file.filename().string());
    return open_succeeds;
  }
  void Solve() override { Note("solve"); }
  void Quit() override { Note("quit"); }

  std::vector<std::string> calls;
  std::vector<bool> remote_mode;  // the mode in force at each call
  // Works once: Note empties it before running it, so a test must set it again for another call.
  std::function<void()> during;   // run inside the next call
  bool open_succeeds = true;

 private:
  // The call and its mode are recorded before the hook runs, so both vectors stay the same length
  // and a nested command shows up after the one that contains it. The exchange clears the hook
  // first; otherwise a nested call that reached the host would start it again without end.
  void Note(const std::string& call) {
    calls.push_back(call);
    remote_mode.push_back(PolicyInForce() == RunPolicy::RemoteCommand &&
                          CommandDriven());
    if (during) std::exchange(during, nullptr)();
  }
};

class RemoteSessionTest : public ProgramTest {
 protected:
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = dir_.path() / name;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is returned.
    std::ofstream(file) << text;
    return file;
  }
  // For commands sent from outside any other, which must never be deferred. Nested lines call
  // HandleLine directly because there deferral is a valid result.
  std::optional<std::string> Send(const std::string& line) {
    const RemoteReply reply = session_.HandleLine(line);
    EXPECT_FALSE(reply.deferred);
    return reply.answer;
  }
  TempDir dir_;
  FakeHost host_;
  // Declared after host_ because it is built from it: members are constructed in order of
  // declaration and destroyed in reverse.
  RemoteCommandSession session_{host_};
};

TEST_F(RemoteSessionTest, CommandsRunInTheirModeAndClearItAfterTheAnswer) {
  // The PLAY rows need this file to exist, since a missing macro gives a message box and no
  // answer.
  const fs::path macro = Write("m.mac", "x=1\n");
  const struct {
    const char* line;
    const char* call;
    std::optional<std::string> answer;
  } cases[] = {
      {"REQUEST [solve", "line SOLV", "ACK CalcsDone"},
      {"REQUEST SOLVE\r", "solve", "ACK CalcsDone"},
      {"EXECUTE solve", "solve", "ACK CalcsDone"},
      {"REQUEST PLAY\tm.mac", "play m.mac", "ACK CalcsDone"},
      // The executed PLAY's answer stands for its command handle.
      {"EXECUTE PLAY m.mac", "play m.mac", "ACK PLAY m.mac"},
      {"REQUEST QUIT", "quit", std::nullopt},
  };
  G().WorkingFolder = dir_.path();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    host_.calls.clear();
    host_.remote_mode.clear();
    // An error left by something earlier is not the command's.
    SetErrorNumber(kErrSyntax);
    EXPECT_EQ(Send(c.line), c.answer);
    // Asserted rather than expected, because remote_mode[0] below is valid only if a call was
    // recorded.
    ASSERT_EQ(host_.calls, std::vector<std::string>{c.call});
    // QUIT needs no mode: it ends the program at once.
    if (std::string(c.call) != "quit") {
      EXPECT_TRUE(host_.remote_mode[0]);
    }
    // Checked after the answer in every row, QUIT included: a mode left behind would make later
    // menu commands run under the remote policy.
    EXPECT_FALSE(CommandDriven());
    EXPECT_EQ(PolicyInForce(), RunPolicy::MenuCommand);
  }
}

TEST_F(RemoteSessionTest, ErrorsAnswerErrorAndMissingFilesAnswerNothing) {
  host_.during = [] { SetErrorNumber(kErrSyntax); };
  EXPECT_EQ(Send("REQUEST SOLVE"), "ACK Error");

  G().WorkingFolder = dir_.path();
  // Drops the SOLVE recorded above, so that the empty list further down proves that neither
  // missing file reached the host.
  host_.calls.clear();
  EXPECT_EQ(Send("REQUEST PLAY\tnope.mac"), std::nullopt);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text, "nope.mac was not found");

  EXPECT_EQ(Send("EXECUTE RUN nope.kyv"), std::nullopt);
  ASSERT_EQ(services().boxes.size(), 2u);
  EXPECT_EQ(services().boxes[1].text, "File nope.kyv was not found.");
  EXPECT_TRUE(host_.calls.empty());
  // The syntax error raised in the first command has not outlived it, and a missing file is
  // reported by its box alone.
  EXPECT_FALSE(HasError());

  // Lines of no command, or of no known verb, are ignored.
  for (const char* line : {"REQUEST OPEN x.kyv", "EXECUTE  [SOLVE]", "HELLO",
                           "", "request SOLVE"}) {
    SCOPED_TRACE(line);
    // The verb must be in capitals, unlike the command word after it. In "EXECUTE  [SOLVE]" the
    // second blank stays in front of the bracket, so the text is no macro line.
    EXPECT_EQ(Send(line), std::nullopt);
  }
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(RemoteSessionTest, PlayDuringPlayBeepsAndIsNotAnswered) {
  Write("m.mac", "x=1\n");
  G().WorkingFolder = dir_.path();
  // Empty until the hook runs, which tells a nested command that got no answer from one that was
  // never sent.
  std::optional<RemoteReply> nested;
  host_.during = [&] { nested = session_.HandleLine("EXECUTE PLAY m.mac"); };
  EXPECT_EQ(Send("REQUEST PLAY m.mac"), "ACK CalcsDone");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->answer, std::nullopt);
  EXPECT_FALSE(nested->deferred);
  EXPECT_EQ(services().beeps, 1);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"play m.mac"});
}

// The nested command is not run. It sets the user-stop error, and since the outer SOLVE is still
// in progress, that same error turns its answer into Error too.
TEST_F(RemoteSessionTest, CommandDuringACalculationStopsItWithError) {
  std::optional<RemoteReply> nested;
  host_.during = [&] {
    // Marks a calculation as running only while the hook lasts. Without it the nested line would
    // be deferred, as the next test shows.
    const CalcBusyGuard busy;
    nested = session_.HandleLine("REQUEST SOLVE");
  };
  EXPECT_EQ(Send("REQUEST SOLVE"), "ACK Error");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->answer, "ACK Error");
  EXPECT_EQ(ErrorNumber(), kErrUserStop);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"solve"});
}

// Here no calculation is marked busy, so the nested line is put off rather than treated as a stop,
// and the outer command still ends with its normal answer.
TEST_F(RemoteSessionTest, CommandDuringOurOwnCommandWaitsForIt) {
  std::optional<RemoteReply> nested;
  host_.during = [&] { nested = session_.HandleLine("REQUEST SOLVE"); };
  EXPECT_EQ(Send("EXECUTE [X=1]"), "ACK CalcsDone");
  ASSERT_TRUE(nested);
  EXPECT_TRUE(nested->deferred);
  EXPECT_EQ(nested->answer, std::nullopt);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"line X=1"});
  EXPECT_FALSE(session_.Running());
}

// RUN opens, solves and writes the solution beside the document:
// y = x^2 with x = 4 is 16 (by hand).
TEST_F(RemoteSessionTest, RunWritesTheSolutionBesideTheDocument) {
  const fs::path doc = Write("Pump.kyv", "unused: the fake opens\n");
  // The hook fires in the first host call, which is OpenDocument, so the equations are in place
  // before Solve runs.
  host_.during = [] {
    SetEquations("x = 4\ny = x^2\n");
  };
  // Passes calls on to the fake, so they are still recorded, but Solve also runs the real engine;
  // RUN then has actual values to write.
  class Solving final : public RemoteCommandHost {
   public:
    explicit Solving(FakeHost& fake) : fake_(fake) {}
    void ExecuteMacroLine(const std::string& l) override {
      fake_.ExecuteMacroLine(l);
    }
    void PlayMacro(const fs::path& f) override { fake_.PlayMacro(f); }
    bool OpenDocument(const fs::path& f) override {
      return fake_.OpenDocument(f);
    }
    void Solve() override {
      fake_.Solve();
      CompileAndSolve(false, true);
    }
    void Quit() override {}

   private:
    FakeHost& fake_;
  } solving(host_);
  // A session of its own, since the fixture's session_ talks to the plain fake, which solves
  // nothing.
  RemoteCommandSession session(solving);
  const RemoteReply reply =
      session.HandleLine("REQUEST RUN\t" + doc.string());
  EXPECT_EQ(reply.answer, "ACK CalcsDone");
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"open Pump.kyv", "solve"}));
  std::ifstream in(dir_.path() / "Pump.TXT");
  const std::string text{std::istreambuf_iterator<char>(in),
                         std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("x=4"), std::string::npos) << text;
  EXPECT_NE(text.find("y=16"), std::string::npos) << text;

  // A document that does not read answers Error and writes nothing new.
  fs::remove(dir_.path() / "Pump.TXT");
  host_.open_succeeds = false;
  EXPECT_EQ(session.HandleLine("EXECUTE RUN " + doc.string()).answer,
            "ACK Error");
  EXPECT_FALSE(fs::exists(dir_.path() / "Pump.TXT"));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
