// MinMaxLog.h - the optimisation's log file: a header by the file's
// extension (".CSV": the list separator; ".TXT": the lookup-table text
// layout with a format line per column; else a line of names), then one
// line per trial point or per new best point, written as it comes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/model/MinMaxSettingsFields.h"
#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// Width of a number of the log [characters].
inline constexpr int kMinMaxLogField = 23;
// Written instead of the objective of a trial that did not converge.
inline constexpr const char* kDidNotConverge = "***DID_NOT_CONVERGE***";

// One column of the log: a variable's name, units and display format.
struct MinMaxLogColumn {
  std::string name;
  std::string units;
  DecForm form;
};

class MinMaxLog {
 public:
  // Opens `file` and writes the header of `columns` (the objective, the
  // independent variables, the extra variables `extra_vars`: main-block
  // numbers, whose values each line adds); `generations`: the genetic
  // method's log, whose lines end with the generation. False
  // with the input-output error set when the file cannot be written.
  [[nodiscard]] bool Open(const std::filesystem::path& file,
                          MinMaxLogging mode,
                          const std::vector<MinMaxLogColumn>& columns,
                          std::vector<std::int32_t> extra_vars,
                          bool generations = false);
  // Opens `file` to add lines after those of an earlier table run.
  [[nodiscard]] bool Append(const std::filesystem::path& file,
                            MinMaxLogging mode,
                            std::vector<std::int32_t> extra_vars,
                            bool generations = false);
  bool IsOpen() const { return fd_ >= 0; }
  MinMaxLogging mode() const { return mode_; }
  char separator() const { return separator_; }
  // "Run 3"
  void WriteRun(std::int32_t run);
  // One data line: the objective (or the no-convergence mark), the
  // independent values, the extra variables' values, the call count and,
  // in the genetic method's log, the generation.
  void WriteLine(Real objective, bool failed, std::span<const Real> values,
                 std::int32_t calls, std::int32_t generation = 0);
  void Close();

  MinMaxLog() = default;
  MinMaxLog(const MinMaxLog&) = delete;
  MinMaxLog& operator=(const MinMaxLog&) = delete;
  ~MinMaxLog() { Close(); }

 private:
  bool OpenFile(const std::filesystem::path& file, MinMaxLogging mode,
                std::vector<std::int32_t> extra_vars, bool generations,
                bool append, const std::vector<MinMaxLogColumn>& columns);
  std::string HeaderText(const std::vector<MinMaxLogColumn>& columns,
                         bool lookup_text) const;
  // Writes `text` at once: the log is read while it grows.
  void Put(std::string_view text);

  // The log's own file, made when it is opened and renamed over the name
  // given, so a link there is replaced and never written through; -1 when
  // none is open.
  int fd_ = -1;
  MinMaxLogging mode_ = MinMaxLogging::Off;
  char separator_ = '\t';
  bool generations_ = false;
  std::vector<std::int32_t> extra_vars_;
};

// A number in the log's 23-character scientific field: a sign place, one
// digit, the point, 14 digits, "E", the exponent's sign and 4 digits.
std::string LogNumber(Real x);

// The display-format code of a ".TXT" log's column line ("F4", "E3" ...).
std::string LogFormatCode(const DecForm& form);

}  // namespace kyv
