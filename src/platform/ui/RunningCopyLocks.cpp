// RunningCopyLocks.cpp - lock files of the running copies.
#include "platform/ui/RunningCopyLocks.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace kyv {

RunningCopyLocks::RunningCopyLocks() = default;
RunningCopyLocks::~RunningCopyLocks() = default;

QString RunningCopyLocks::Folder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) return runtime + QStringLiteral("/kyv");
  // The temporary folder is shared by every user of the machine: each
  // user counts only the copies in a folder of their own.
  return QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
         QStringLiteral("/kyv-") + QString::number(::getuid());
}

bool RunningCopyLocks::Take(std::string_view name) {
  const QString folder = Folder();
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                    QFile::ExeOwner);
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
