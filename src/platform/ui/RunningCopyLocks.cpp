// RunningCopyLocks.cpp - lock files of the running copies.
#include "platform/ui/RunningCopyLocks.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace kyv {

RunningCopyLocks::RunningCopyLocks() = default;
RunningCopyLocks::~RunningCopyLocks() = default;

QString RunningCopyLocks::Folder() {
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty())
    runtime = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  return runtime + QStringLiteral("/kyv");
}

bool RunningCopyLocks::Take(std::string_view name) {
  const QString folder = Folder();
  QDir().mkpath(folder);
  auto lock = std::make_unique<QLockFile>(
      folder + QLatin1Char('/') +
      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
      QStringLiteral(".lock"));
  // A lock never grows stale by age, only when its copy is gone.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  locks_.push_back(std::move(lock));
  return true;
}

void RunningCopyLocks::Release() { locks_.clear(); }

}  // namespace kyv
