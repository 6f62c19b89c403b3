// NistStrd.h - reads a NIST StRD regression set (.dat): certified
// estimates with their standard deviations, residual standard deviation,
// R-squared, starting values of the nonlinear sets, and the data (y first).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kyv::test {

// Turns the text of a regression set into numbers a fit can be checked against. ReadNistSet walks
// the file once, using NistNumbers to tell rows of numbers from prose, and fills a NistSet; Agrees
// then compares a computed value with a certified one. A caller checks Loaded first, since a file
// that can't be opened gives an empty set and no error.
struct NistParameter {
  std::vector<long double> Starts;  // nonlinear sets: start 1, start 2
  long double Estimate = 0.0L;
  long double StdDev = 0.0L;
};

struct NistSet {
  std::vector<NistParameter> Params;
  long double ResidualSD = 0.0L;
  // Stays -1 when no R-Squared line was read.
  long double RSquared = -1.0L;  // linear sets only
  std::vector<long double> X, Y;  // first predictor and the response
  std::vector<std::vector<long double>> Rows;  // each observation, y first
  bool Loaded = false;
};

inline std::filesystem::path NistDir() { return KYV_NIST_STRD_DIR; }

// `got` within 10^-digits of a certified value, relatively.
inline ::testing::AssertionResult Agrees(long double got, long double want,
                                         double digits) {
  // With want 2 and 6 digits the allowance is 0.000002. A certified 0 needs an exact match, and a
  // NaN fails because the comparison is false.
  if (std::fabs(got - want) <= std::fabs(want) * std::pow(10.0L, -digits))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(got) << " vs certified "
         << static_cast<double>(want);
}

// True only when the line has at least one word and every word is wholly a number: "1.5x" and a
// blank line both fail. After a failure v may hold the words read so far.
inline bool NistNumbers(const std::string& line, std::vector<long double>& v) {
  std::istringstream in(line);
  std::string tok;
  v.clear();
  while (in >> tok) {
    try {
      std::size_t used = 0;
      v.push_back(std::stold(tok, &used));
      if (used != tok.size()) return false;
    } catch (...) {
      return false;
    }
  }
  return !v.empty();
}

inline NistSet ReadNistSet(const std::string& name) {
  NistSet set;
  std::ifstream in(NistDir() / (name + ".dat"));
  if (!in) return set;
  std::string line;
  bool in_data = false;
  std::vector<std::vector<long double>> rows, block;
  std::vector<long double> v;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The heading can occur more than once; a later one with no numbers under it leaves the rows
    // already kept.
    if (line.find("Data:") != std::string::npos) {
      in_data = true;
      block.clear();
      continue;
    }
    if (in_data) {
      if (NistNumbers(line, v)) {
        block.push_back(v);
        continue;
      }
      if (!block.empty()) rows = block;
      in_data = false;
    }
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (line.find("Residual Standard Deviation") != std::string::npos) {
      set.ResidualSD = std::stold(line.substr(line.rfind(' ') + 1));
    } else if (line.find("R-Squared") != std::string::npos) {
      set.RSquared = std::stold(line.substr(line.rfind(' ') + 1));
    } else if (first.size() >= 2 && (first[0] == 'B' || first[0] == 'b') &&
               std::isdigit(static_cast<unsigned char>(first[1]))) {
      std::size_t pos = line.find(first) + first.size();
      // The search for "=" starts behind the name, so "b1 = 2 3 2.5 0.1" leaves "2 3 2.5 0.1".
      if (second == "=") pos = line.find('=', pos) + 1;
      const std::string rest = line.substr(pos);
      if (NistNumbers(rest, v) && v.size() >= 2) {
        NistParameter p;
        // The last two numbers are estimate and deviation, any before them starts: here 2 and 3,
        // then 2.5 and 0.1.
        p.Starts.assign(v.begin(), v.end() - 2);
        p.Estimate = v[v.size() - 2];
        p.StdDev = v.back();
        set.Params.push_back(p);
      }
    }
  }
  // Data running to the end of the file meets no closing line, so its block is taken here.
  if (!block.empty()) rows = block;
  set.Rows = rows;
  for (const auto& r : rows) {
    set.Y.push_back(r[0]);
    set.X.push_back(r.size() > 1 ? r[1] : 0.0L);
  }
  set.Loaded = !rows.empty() && !set.Params.empty();
  return set;
}

}  // namespace kyv::test
