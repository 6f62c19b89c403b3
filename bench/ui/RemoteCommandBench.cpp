// RemoteCommandBench.cpp - a SOLVE command over the local command server's
// socket, written by a client and its answer read back in the same thread,
// against the same command handed to the session directly. The host's
// solve does nothing, so the difference is what the server adds. Goal:
// under 1 ms a command.
#include "app/RemoteCommands.h"
#include "app/ui/LocalCommandServer.h"
#include "core/model/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace kyv {
namespace KYV_BENCH_UID {

class IdleHost final : public RemoteCommandHost {
 public:
  void ExecuteMacroLine(const std::string&) override {}
  void PlayMacro(const std::filesystem::path&) override {}
  bool OpenDocument(const std::filesystem::path&) override { return true; }
  void Solve() override { ++solves; }
  void Quit() override {}
  int solves = 0;
};

void BM_RemoteSolve_Direct(benchmark::State& state) {
  ResetGlobals();
  IdleHost host;
  RemoteCommandSession session(host);
  for (auto _ : state)
    benchmark::DoNotOptimize(session.HandleLine("REQUEST SOLVE").answer);
  state.counters["solves"] = host.solves;
}

void BM_RemoteSolve_Socket(benchmark::State& state) {
  ResetGlobals();
  QTemporaryDir dir;
  const QString folder = dir.path() + QStringLiteral("/kyv");
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                    QFile::ExeOwner);
  IdleHost host;
  LocalCommandServer server(host);
  if (!server.Listen(folder)) {
    state.SkipWithError("no server");
    return;
  }
  QLocalSocket client;
  client.connectToServer(server.SocketPath());
  client.waitForConnected(1000);
  for (auto _ : state) {
    client.write("REQUEST SOLVE\n");
    client.flush();
    while (!client.canReadLine()) {
      QCoreApplication::processEvents();
      client.waitForReadyRead(0);
    }
    benchmark::DoNotOptimize(client.readLine());
  }
  state.counters["solves"] = host.solves;
}

BENCHMARK(BM_RemoteSolve_Direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteSolve_Socket)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace kyv
