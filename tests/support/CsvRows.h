// CsvRows.h - the data rows of a reference CSV kept with the tests: lines
// starting with "#" (provenance) and the first other line (the column
// names) are skipped; each row is split at ",".
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kyv {

inline std::vector<std::vector<std::string>> CsvRows(const std::string& file) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(file);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::vector<std::string> row;
    for (std::string cell; std::getline(fields, cell, ',');)
      row.push_back(cell);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kyv
