// HandleStore.h - owner of records that the rest of the program reaches
// through plain pointers ("handles") linked into chains: equations and
// routine parameters. A record lives until it is disposed of explicitly or
// the store is cleared; disposing of a record the store does not hold is
// refused, so a chain freed twice cannot free memory twice.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <unordered_map>

namespace kyv {

template <class T>
class HandleStore {
 public:
  // A new record, or nullptr when memory runs out (the caller reports it).
  T* New() {
    try {
      auto item = std::make_unique<T>();
      T* handle = item.get();
      items_.emplace(handle, std::move(item));
      return handle;
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  // Frees the record and sets `handle` to nullptr; false (and nothing
  // freed) when the store does not hold it.
  bool Dispose(T*& handle) {
    if (!handle) return false;
    const bool held = items_.erase(handle) == 1;
    handle = nullptr;
    return held;
  }

  bool Owns(const T* handle) const { return items_.count(handle) == 1; }
  std::size_t size() const { return items_.size(); }
  void Clear() { items_.clear(); }

 private:
  std::unordered_map<const T*, std::unique_ptr<T>> items_;
};

}  // namespace kyv
