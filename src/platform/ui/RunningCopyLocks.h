// RunningCopyLocks.h - the marks by which running copies count each other:
// one lock file per taken name in the user's runtime folder
// ($XDG_RUNTIME_DIR/kyv, else kyv-<user id> in the temporary folder), held
// for the life of the copy. A crashed copy's lock is stale and does
// not count.
#pragma once

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

class QLockFile;

namespace kyv {

class RunningCopyLocks {
 public:
  RunningCopyLocks();
  ~RunningCopyLocks();
  RunningCopyLocks(const RunningCopyLocks&) = delete;
  RunningCopyLocks& operator=(const RunningCopyLocks&) = delete;

  // Takes the name for this copy; false when another running copy holds it.
  bool Take(std::string_view name);
  // Gives every taken name back.
  void Release();

  static QString Folder();

 private:
  std::vector<std::unique_ptr<QLockFile>> locks_;
};

}  // namespace kyv
