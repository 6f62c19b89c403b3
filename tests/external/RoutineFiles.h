// RoutineFiles.h - where the test routines of this suite are built, and a
// way to read the call counter each one exports.
#pragma once

#include <filesystem>
#include <string>

#include "core/model/ExternalRecs.h"

namespace kyv {

inline std::filesystem::path RoutineFile(const std::string& name) {
  return std::filesystem::path(KYV_TEST_ROUTINES_DIR) / name;
}

// The calls the routine's library has counted ("kyv_test_calls"); -1 when
// it exports no counter.
inline int CallsCounted(const ExternalRoutineBase& rec) {
  if (rec.Module == nullptr) return -1;
  const auto* calls = static_cast<const int*>(rec.Module->Symbol("kyv_test_calls"));
  return calls != nullptr ? *calls : -1;
}

}  // namespace kyv
