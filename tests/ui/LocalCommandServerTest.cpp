// LocalCommandServerTest.cpp - the command server through a real local
// socket: the answers a client reads, the peers it refuses, the rights of
// its folder and socket, and commands held while a nested event loop runs.
#include "app/ui/LocalCommandServer.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Talks to the command server over a real local socket and checks both the answer a client reads
// and the calls that reach the host, which this class records as short texts. Client and server
// share one thread, so a test has to keep the event loop running while it waits, or the server
// could not read or reply. Listen must succeed before a client connects, and it does so only for a
// folder private to its owner.
class RecordingHost final : public RemoteCommandHost {
 public:
  void ExecuteMacroLine(const std::string& line) override {
    calls.push_back("line " + line);
  }
  void PlayMacro(const fs::path& file) override {
    // Only the file name is recorded, so expected values do not depend on the temporary folder's
    // path.
    calls.push_back("play " + file.filename().string());
  }
  bool OpenDocument(const fs::path& file) override {
    calls.push_back("open " + file.filename().string());
    return true;
  }
  void Solve() override { calls.push_back("solve"); }
  void Quit() override { calls.push_back("quit"); }
  std::vector<std::string> calls;
};

class LocalCommandServerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    folder_ = dir_.path() / "kyv";
    fs::create_directory(folder_);
    // Owner rights only; Listen refuses a folder that its group can read.
    fs::permissions(folder_, fs::perms::owner_all);
    std::ofstream(dir_.path() / "m.mac") << "x=1\n";
    // The commands name m.mac without a folder, so the file lies in the working folder.
    G().WorkingFolder = dir_.path();
  }
  QString Folder() const { return QString::fromStdString(folder_.string()); }

  // Connects, sends `line` and then a connection request; the first line
  // read is the answer to `line`, or the connection's answer when `line`
  // had none.
  std::string AnswerTo(const std::string& line) {
    QLocalSocket client;
    client.connectToServer(server_.SocketPath());
    EXPECT_TRUE(client.waitForConnected(2000));
    // The second line is a probe that is always answered, so a command that gets no reply shows up
    // at once instead of through a timeout.
    client.write(QByteArray::fromStdString(line + "\nINITIATE KYV DDE\n"));
    client.flush();
    // qWaitFor runs the event loop, which the server needs in order to answer from this same
    // thread.
    if (!QTest::qWaitFor([&] { return client.canReadLine(); }, 5000))
      return "(nothing)";
    return client.readLine().trimmed().toStdString();
  }

  TempDir dir_;
  fs::path folder_;
  RecordingHost host_;
  // Declared after `host_`, so the host exists before the server receives it and is destroyed
  // after the server.
  LocalCommandServer server_{host_};
};

TEST_F(LocalCommandServerTest, ClientsReadTheAnswersOfTheirLines) {
  ASSERT_TRUE(server_.Listen(Folder()));
  const std::string silence = "ACK KYV DDE";  // only the probe answered
  // A bracketed command loses its first and last character and is put in capitals: "[SOLVE]" gives
  // SOLVE, and "[solve" without its closing bracket gives SOLV. PLAY is answered with CalcsDone
  // for REQUEST but with the command itself for EXECUTE. QUIT reaches the host without an answer,
  // and an unknown command does neither.
  const struct {
    const char* line;
    std::string answer;
    std::vector<std::string> calls;
  } cases[] = {
      {"INITIATE kyv XYZ", "ACK KYV DDE", {}},
      {"INITIATE KYVA DDE", silence, {}},
      {"INITIATE KYVSERVER DDE", silence, {}},
      {"REQUEST [SOLVE]", "ACK CalcsDone", {"line SOLVE"}},
      {"REQUEST [solve", "ACK CalcsDone", {"line SOLV"}},
      {"REQUEST   play\tm.mac", "ACK CalcsDone", {"play m.mac"}},
      {"EXECUTE PLAY m.mac", "ACK PLAY m.mac", {"play m.mac"}},
      {"EXECUTE solve\r", "ACK CalcsDone", {"solve"}},
      {"REQUEST QUIT", silence, {"quit"}},
      {"REQUEST FORMAT C:", silence, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    host_.calls.clear();
    EXPECT_EQ(AnswerTo(c.line), c.answer);
    EXPECT_EQ(host_.calls, c.calls);
  }
}

TEST_F(LocalCommandServerTest, PeersOfAnotherUserAreClosedUnanswered) {
  const struct {
    const char* name;
    std::optional<uid_t> uid;
  } cases[] = {
      {"another uid", ::getuid() + 1},
      {"no credential", std::nullopt},
  };
  ASSERT_TRUE(server_.Listen(Folder()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the lookup of the peer's user id, so another user can be imitated without a second
    // account.
    server_.SetPeerUid([&c](qintptr) { return c.uid; });
    QLocalSocket client;
    client.connectToServer(server_.SocketPath());
    // A valid command, so an empty call list means that the peer was refused and not that the line
    // was unknown.
    client.write("REQUEST SOLVE\n");
    client.flush();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return client.state() == QLocalSocket::UnconnectedState; },
        5000));
    EXPECT_FALSE(client.canReadLine());
    EXPECT_TRUE(host_.calls.empty());
  }
}

TEST_F(LocalCommandServerTest, ServesOnlyFromAPrivateFolderWithAPrivateSocket) {
  ASSERT_TRUE(server_.Listen(Folder()));
  struct stat st{};
  // lstat does not follow links, so a link in the socket's place would fail the type check.
  ASSERT_EQ(::lstat((folder_ / "dde").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const fs::path open_folder = dir_.path() / "open";
  fs::create_directory(open_folder);
  fs::permissions(open_folder, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec);
  // A link to a private folder is refused too: the link's owner decides
  // nothing about where it points.
  const fs::path target = dir_.path() / "target";
  fs::create_directory(target);
  fs::permissions(target, fs::perms::owner_all);
  const fs::path link = dir_.path() / "link";
  fs::create_directory_symlink(target, link);
  for (const fs::path& bad : {open_folder, link, dir_.path() / "none"}) {
    SCOPED_TRACE(bad.string());
    RecordingHost host;
    // A second server, because the fixture's own is already listening.
    LocalCommandServer other(host);
    EXPECT_FALSE(other.Listen(QString::fromStdString(bad.string())));
    // For the link this path leads into its target, so it also shows that no socket was created
    // there.
    EXPECT_FALSE(fs::exists(bad / "dde"));
  }
}

TEST_F(LocalCommandServerTest, LongLinesDropTheConnection) {
  ASSERT_TRUE(server_.Listen(Folder()));
  QLocalSocket client;
  client.connectToServer(server_.SocketPath());
  // There is no line end in these bytes, so the server has to give up on length alone and not wait
  // for the line to finish.
  client.write(QByteArray(10000, 'A'));
  client.flush();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000));
  EXPECT_TRUE(host_.calls.empty());
}

// A command that comes while a modal loop runs waits until it has ended.
TEST_F(LocalCommandServerTest, CommandsWaitForNestedLoopsToEnd) {
  ASSERT_TRUE(server_.Listen(Folder()));
  QLocalSocket client;
  client.connectToServer(server_.SocketPath());
  ASSERT_TRUE(client.waitForConnected(2000));
  std::vector<std::string> during_modal;
  // Plays the program's main loop; `modal` then runs one level deeper, from inside one of its
  // timer callbacks.
  QEventLoop main_loop;
  QTimer::singleShot(0, [&] {
    QEventLoop modal;
    client.write("REQUEST SOLVE\n");
    client.flush();
    // Leaves the server 300 ms to receive the command while the inner loop runs, then copies what
    // the host has seen so far.
    QTimer::singleShot(300, &modal, [&] {
      during_modal = host_.calls;
      modal.quit();
    });
    modal.exec();
    // Gives the held command another 300 ms in the outer loop before that ends too.
    QTimer::singleShot(300, &main_loop, &QEventLoop::quit);
  });
  main_loop.exec();
  EXPECT_TRUE(during_modal.empty());
  EXPECT_EQ(host_.calls, std::vector<std::string>{"solve"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.canReadLine(); }, 5000));
  EXPECT_EQ(client.readLine().trimmed().toStdString(), "ACK CalcsDone");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
