// WaterReferenceTable.h - reads the reference tables of water and steam in
// tests/properties/data: comment lines start with '#', the first other
// line names the columns, every further line is one row of numbers.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Real.h"

namespace kyv {

using SteamReferenceRow = std::map<std::string, Real>;

inline std::vector<SteamReferenceRow> ReadSteamReference(
    const std::string& file_name) {
  std::ifstream in(std::string(KYV_TEST_DATA_DIR) + "/" + file_name);
  EXPECT_TRUE(in.good()) << file_name;
  std::vector<std::string> columns;
  std::vector<SteamReferenceRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    std::string field;
    if (columns.empty()) {
      while (std::getline(fields, field, ',')) columns.push_back(field);
      continue;
    }
    SteamReferenceRow row;
    for (const std::string& name : columns) {
      std::getline(fields, field, ',');
      Real v = 0.0L;
      const auto r =
          std::from_chars(field.data(), field.data() + field.size(), v);
      EXPECT_TRUE(r.ec == std::errc()) << file_name << ": " << line;
      row[name] = v;
    }
    rows.push_back(row);
  }
  EXPECT_FALSE(rows.empty()) << file_name;
  return rows;
}

// |actual / expected - 1| <= tol, with the inputs in the message.
inline ::testing::AssertionResult RelativelyNear(Real actual, Real expected,
                                                 Real tol) {
  const Real rel = actual / expected - 1.0L;
  if (rel <= tol && rel >= -tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "actual " << static_cast<double>(actual) << ", expected "
         << static_cast<double>(expected) << ", relative difference "
         << static_cast<double>(rel) << " beyond " << static_cast<double>(tol);
}

}  // namespace kyv
