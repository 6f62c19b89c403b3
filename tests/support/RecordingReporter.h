// RecordingReporter.h - a reporter that notes every report and shows none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/errors/Reporter.h"

namespace kyv::test {

class RecordingReporter final : public Reporter {
 public:
  bool Report(std::string_view text, bool, bool) override {
    texts.emplace_back(text);
    return true;
  }
  std::vector<std::string> texts;
};

}  // namespace kyv::test
