// MinMaxStatement.h - the MINIMIZE, MAXIMIZE, MINIMIZETABLE and
// MAXIMIZETABLE statements: "MINIMIZE /METHOD=GOLDEN f x" read into the
// Min/Max settings, and the single forms run: the equations compiled, the
// names found, the degrees of freedom checked and the optimum sought.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/TableForm.h"

namespace kyv {

class Reporter;
enum class RunPolicy;
struct TableFormRec;

struct MinMaxStatement {
  bool maximise = false;
  bool table = false;           // MINIMIZETABLE / MAXIMIZETABLE
  std::int32_t method = 0;      // 0: as the settings stand
  bool update_guesses = false;  // /U
  bool stop_if_error = false;   // /S
  bool reverse = false;         // /R
  std::string table_name;       // /TABLE=
  std::int32_t first_run = 0;   // /ROWS= or /RUNS= first..last, 0 none
  std::int32_t last_run = 0;
  std::string objective;
  std::vector<std::string> independents;
  std::int32_t max_calls = 0;   // the call limit; 0: as the settings stand
};

// Reads `text`; false with `problem` saying what is wrong with it (no
// objective or independent variable, an unknown option or method).
[[nodiscard]] bool ReadMinMaxStatement(std::string_view text,
                                       MinMaxStatement& statement,
                                       std::string& problem);

// Puts the statement into the document's Min/Max settings by the compiled
// main program's variable numbers: 652 "Variable %%1 does not exist." for
// a name that is no variable; 386 for more than 80 independent variables.
[[nodiscard]] bool ApplyMinMaxStatement(const MinMaxStatement& statement);

// A table form before the Solve Table of `form`'s current table over
// TableRunFirst..TableRunLast: compiles the equations, applies the
// statement, checks the degrees of freedom with the entered columns of
// the range's first run fixed and sets MinMaxMode. False after an error
// was reported.
bool PrepareMinMaxTable(const MinMaxStatement& statement,
                        const TableFormRec& form, RunPolicy policy,
                        Reporter* reporter);

// A single form, run by `policy`: compiles the equations, applies the
// statement, checks the degrees of freedom and optimises, messages going
// to `reporter` (null: the one the policy chooses). True when an optimum
// was reached without an error; errors on the way are reported.
bool RunMinMaxStatement(const MinMaxStatement& statement, RunPolicy policy,
                        Reporter* reporter);

}  // namespace kyv
