// MixtureBytes.h - builds mixture files of the binary layout for tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Extended80.h"
#include "platform/Real.h"
#include "properties/proplibrary/MixtureFile.h"

namespace kyv {

// The binary layout of a mixture: header, then one record per component.
// `count` is written as given, so it may disagree with `components`.
inline std::string BinaryMixture(const std::string& name, int count,
                                 const std::vector<std::string>& components,
                                 const std::vector<Real>& fractions) {
  std::string bytes(kMixtureHeaderBytes, '\0');
  bytes[1] = static_cast<char>(name.size());
  bytes.replace(2, name.size(), name);
  bytes[kMixtureCountAt] = static_cast<char>(count & 0xFF);
  bytes[kMixtureCountAt + 1] = static_cast<char>((count >> 8) & 0xFF);
  for (std::size_t i = 0; i < fractions.size(); ++i) {
    const auto packed = PackExtended(fractions[i]);
    bytes.replace(kMixtureFractionsAt + 10 * i, 10,
                  reinterpret_cast<const char*>(packed.data()), 10);
  }
  for (const auto& component : components) {
    std::string record(kMixtureComponentBytes, '\0');
    record[0] = static_cast<char>(component.size());
    record.replace(1, std::min(component.size(), record.size() - 1),
                   component.substr(0, record.size() - 1));
    bytes += record;
  }
  return bytes;
}

}  // namespace kyv
