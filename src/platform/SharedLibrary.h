// SharedLibrary.h - a loaded shared object (dlopen) that unloads itself,
// with lookup of its exports by name.
#pragma once

#include <filesystem>
#include <string>

namespace kyv {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;
  ~SharedLibrary();

  // Loads `path` (symbols bound now, kept local to the library). On
  // failure returns false and Error() says why.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }

  // The export `name` (case-sensitive), or nullptr.
  void* Symbol(const std::string& name) const;
  template <typename Fn>
  Fn Entry(const std::string& name) const {
    return reinterpret_cast<Fn>(Symbol(name));
  }

  const std::string& Error() const { return error_; }

  // True when the file starts as a Windows executable ("MZ"), which no
  // loader here can run.
  static bool IsWindowsImage(const std::filesystem::path& path);

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace kyv
