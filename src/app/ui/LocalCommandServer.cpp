// LocalCommandServer.cpp - the command server over a local socket.
#include "app/ui/LocalCommandServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "app/ui/MainWindow.h"
#include "macros/ui/DesktopMacroHost.h"

namespace kyv {

namespace {

// A line longer than this is no command: the connection is dropped.
constexpr qint64 kMaxLineBytes = 4096;
// How often a deferred line is handed in again [ms].
constexpr int kRetryMs = 50;

// The kernel, not the peer, supplies these credentials, as they stood when the connection was
// made. An empty result makes Accept drop the connection.
std::optional<uid_t> PeerCredentialUid(qintptr descriptor) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED,
                   &cred, &size) != 0)
    return std::nullopt;
  return cred.uid;
}

// The folder is a real folder (not a link) of this user, closed to others.
bool PrivateFolder(const QString& folder) {
  struct stat st{};
  const QByteArray name = QFile::encodeName(folder);
  // lstat does not follow a link, so a link to a proper folder fails S_ISDIR. The mode must match
  // exactly: 0750 and 0711 are both refused.
  return ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::getuid() && (st.st_mode & 0777) == 0700;
}

void Refuse(const QString& why) {
  std::fprintf(stderr, "kyv: no command server: %s\n", why.toLocal8Bit().constData());
}

}  // namespace

LocalCommandServer::LocalCommandServer(RemoteCommandHost& host,
                                       QObject* parent)
    : QObject(parent),
      session_(host),
      server_(std::make_unique<QLocalServer>()),
      peer_uid_(PeerCredentialUid) {
  // Single shot: Drain starts it again each time a line is deferred, so it stops by itself once no
  // line is waiting.
  retry_.setSingleShot(true);
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, [this] { Drain(); });
  connect(server_.get(), &QLocalServer::newConnection, this,
          [this] { Accept(); });
}

LocalCommandServer::~LocalCommandServer() {
  if (server_->isListening()) server_->close();
}

bool LocalCommandServer::Listen(const QString& folder) {
  if (!PrivateFolder(folder)) {
    Refuse(folder + QStringLiteral(" is not a folder of this user's alone"));
    return false;
  }
  const QString path = folder + QStringLiteral("/dde");
  // Only the first copy serves: a socket file left there is a crashed
  // copy's.
  QLocalServer::removeServer(path);
  // The option applies to a later listen(), so it has to be set first.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path)) {
    Refuse(server_->errorString());
    return false;
  }
  ::chmod(QFile::encodeName(path).constData(), 0600);
  return true;
}

QString LocalCommandServer::SocketPath() const {
  return server_->fullServerName();
}

void LocalCommandServer::Accept() {
  // Several connections may stand behind one signal, so they are taken until none is left.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    const std::optional<uid_t> uid = peer_uid_(socket->socketDescriptor());
    if (!uid || *uid != ::getuid()) {
      // Another user's program: closed unanswered.
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this,
            [this, socket] { Read(socket); });
    // When the socket is deleted, the QPointer in its queued lines turns null and Drain passes
    // over them.
    connect(socket, &QLocalSocket::disconnected, socket,
            &QObject::deleteLater);
  }
}

void LocalCommandServer::Read(QLocalSocket* socket) {
  while (socket->canReadLine()) {
    // The limit leaves room for the newline: 4096 characters and a newline still fit, while a
    // longer line comes back without its newline and ends the connection.
    QByteArray line = socket->readLine(kMaxLineBytes + 1);
    if (!line.endsWith('\n')) {
      socket->abort();
      return;
    }
    line.chop(1);
    queue_.push_back({socket, line.toStdString()});
  }
  // An unfinished line stays in the socket's buffer until more arrives; this keeps a peer that
  // sends no newline from filling it without end.
  if (socket->bytesAvailable() > kMaxLineBytes) {
    socket->abort();
    return;
  }
  Drain();
}

void LocalCommandServer::Drain() {
  while (!queue_.empty()) {
    // Off the queue before it runs: a command may open a nested event loop in which Read calls
    // Drain again, and the same line must not run twice.
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    if (next.socket == nullptr) continue;
    // Only the main loop runs commands; a modal box or a calculation's
    // loop holds them (a calculation refuses them, as its menus do).
    const bool may_run = QThread::currentThread()->loopLevel() <= 1;
    const RemoteReply reply = session_.HandleLine(next.line, may_run);
    if (reply.deferred) {
      // Back to the front, so the commands keep their order; the lines behind it, from other
      // connections too, wait with it.
      queue_.push_front(std::move(next));
      retry_.start();
      return;
    }
    // The peer may have gone while the command ran, so the pointer is tested again.
    if (reply.answer && next.socket != nullptr) {
      next.socket->write(QByteArray::fromStdString(*reply.answer + "\n"));
      next.socket->flush();
    }
  }
}

namespace {

class DesktopCommandHost final : public RemoteCommandHost {
 public:
  explicit DesktopCommandHost(MainWindow& window) : window_(window) {}

  void ExecuteMacroLine(const std::string& line) override {
    MacroRequest request;
    request.origin = MacroOrigin::MacroWindow;
    request.lines = {line};
    (void)RunMacroInDesktop(window_, request);
  }
  void PlayMacro(const std::filesystem::path& file) override {
    MacroRequest request;
    request.origin = MacroOrigin::Socket;
    request.file = file.string();
    (void)RunMacroInDesktop(window_, request);
  }
  bool OpenDocument(const std::filesystem::path& file) override {
    return window_.OpenFileName(file.string());
  }
  void Solve() override { window_.OnSolve(); }
  void Quit() override { QCoreApplication::quit(); }

 private:
  MainWindow& window_;
};

}  // namespace

// The host keeps a reference, so the window must outlive it.
std::unique_ptr<RemoteCommandHost> MakeDesktopCommandHost(MainWindow& window) {
  return std::make_unique<DesktopCommandHost>(window);
}

}  // namespace kyv
