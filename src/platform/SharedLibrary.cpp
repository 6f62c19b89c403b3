// SharedLibrary.cpp - dlopen/dlsym/dlclose behind a movable owner.
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <fstream>
#include <utility>

namespace kyv {

// Keeps at most one dlopen handle per object and gives it back once: a move leaves null in the
// source, and Open, move assignment and the destructor all release through Close. Symbol finds
// nothing until Open has succeeded, and its pointers must not be used after Close.
SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      error_(std::move(other.error_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  // Without this test a self-move would close the very handle it should keep.
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

SharedLibrary::~SharedLibrary() { Close(); }

bool SharedLibrary::Open(const std::filesystem::path& path) {
  Close();
  error_.clear();
  // A bare name would make dlopen search the system's library path.
  const std::filesystem::path full =
      path.has_parent_path() ? path : std::filesystem::path(".") / path;
  // RTLD_NOW makes an unresolved function fail here, not at its first call.
  handle_ = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_) return true;
  // dlerror clears its message when read, so it is called once and kept.
  const char* why = dlerror();
  error_ = why ? why : "cannot load the library";
  return false;
}

void SharedLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* SharedLibrary::Symbol(const std::string& name) const {
  if (!handle_) return nullptr;
  return dlsym(handle_, name.c_str());
}

bool SharedLibrary::IsWindowsImage(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[2] = {0, 0};
  // A file that is missing or shorter than two bytes fails the read and gives false.
  return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

}  // namespace kyv
