// LocalCommandServer.h - the local command server: a socket file "dde" in
// the user's own 0700 runtime folder (never a network port, never the
// abstract namespace), 0600, serving peers of the user's own uid only.
// Each connection's lines go through one RemoteCommandSession; commands
// run from the main event loop, never inside a nested one.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <sys/types.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/RemoteCommands.h"

class QLocalServer;
class QLocalSocket;

namespace kyv {

class MainWindow;

class LocalCommandServer final : public QObject {
 public:
  // The uid of the peer on a connected socket descriptor; none when it
  // cannot be told.
  using PeerUid = std::function<std::optional<uid_t>(qintptr descriptor)>;

  explicit LocalCommandServer(RemoteCommandHost& host,
                              QObject* parent = nullptr);
  ~LocalCommandServer() override;

  // Serves at `folder`/dde. False, with one line on standard error, when
  // the folder is not the user's own with mode 0700 or the socket cannot
  // be made.
  bool Listen(const QString& folder);
  QString SocketPath() const;
  // For the tests: how a peer's uid is found (SO_PEERCRED by default).
  void SetPeerUid(PeerUid peer_uid) { peer_uid_ = std::move(peer_uid); }

 private:
  struct Pending {
    QPointer<QLocalSocket> socket;
    std::string line;
  };
  void Accept();
  void Read(QLocalSocket* socket);
  void Drain();

  RemoteCommandSession session_;
  std::unique_ptr<QLocalServer> server_;
  PeerUid peer_uid_;
  std::deque<Pending> queue_;
  QTimer retry_;  // a deferred line is handed in again
};

// The main window as the commands' host: macro lines and files through the
// desktop's macro runner, RUN's open and SOLVE through its commands, QUIT
// ends the event loop.
std::unique_ptr<RemoteCommandHost> MakeDesktopCommandHost(MainWindow& window);

}  // namespace kyv
