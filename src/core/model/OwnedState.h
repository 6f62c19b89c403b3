// OwnedState.h - state whose owner lives above this library (a property
// engine's caches and working copies, a dialog's remembered choices, the
// fits of a run) held by the shared area without knowing its fields. Each
// owner defines its record and reaches it through OwnedState<T>(): made
// on first use, dropped with the shared area, and reset at other times by
// the hooks its owner registers.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace kyv {

class OwnedStateStore {
 public:
  // The record of type T, made (value-initialised) on first use.
  template <class T>
  T& Get() {
    const std::size_t key = KeyOf<T>();
    if (key >= records_.size()) records_.resize(key + 1);
    std::shared_ptr<void>& record = records_[key];
    if (!record) record = std::make_shared<T>();
    return *static_cast<T*>(record.get());
  }

  // Whether the record of type T has been made.
  template <class T>
  bool Has() const {
    const std::size_t key = KeyOf<T>();
    return key < records_.size() && records_[key] != nullptr;
  }

 private:
  static std::size_t NewKey();
  // One key per record type for the whole program: a name, not state.
  template <class T>
  static std::size_t KeyOf() {
    static const std::size_t key = NewKey();
    return key;
  }

  std::vector<std::shared_ptr<void>> records_;
};

// The store of the shared area G().
OwnedStateStore& OwnedStates();

template <class T>
T& OwnedState() {
  return OwnedStates().Get<T>();
}

}  // namespace kyv
