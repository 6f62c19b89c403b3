// ExternalInvoke.h - calling loaded external routines through their entry
// points: the text buffer, the mode, the value chains or arrays, the
// working-folder switch, and C++ exceptions a routine raises. Both the
// evaluator and the unit check call routines only through here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/model/ExternalRecs.h"

namespace kyv {

// Array-form arrays hold at least this many values.
inline constexpr std::size_t kMinArrayValues = 20;

// Makes `folder` the working folder while it lives (the old one is added
// to the search folders first) and puts the old one back on every path.
// An empty folder changes nothing.
class WorkingFolderSwitch {
 public:
  explicit WorkingFolderSwitch(std::string_view folder);
  ~WorkingFolderSwitch();
  WorkingFolderSwitch(const WorkingFolderSwitch&) = delete;
  WorkingFolderSwitch& operator=(const WorkingFolderSwitch&) = delete;

 private:
  std::filesystem::path kept_;
  bool switched_ = false;
};

// The record of external function or procedure `number`; nullptr when
// none has it.
const ExternalFunctionRec* FindExternalFunction(std::int32_t number);
ExternalProcedureRec* FindExternalProcedure(std::int32_t number);

// How one call of a routine ended.
struct ExternalCallResult {
  bool raised = false;  // the routine threw; nothing else is valid
  int mode = 0;         // the mode it left
  std::string text;     // the text it left (at most KYV_TEXT_MAX)
};

// Calls function `f` with mode `mode`, the text `text` and `inputs`, in its
// library's folder; `value` receives its result.
ExternalCallResult CallExternalFunction(const ExternalFunctionRec& f,
                                        std::string_view text, int mode,
                                        std::span<const double> inputs,
                                        double& value);

// Calls a list-form procedure in its library's folder; `outputs` holds
// the values the output chain starts with and receives what it ends with.
ExternalCallResult CallListProcedure(const ExternalProcedureRec& p,
                                     std::string_view text, int mode,
                                     std::span<const double> inputs,
                                     std::span<double> outputs);

// Calls an array-form procedure in the current folder, the counts as given
// by `inputs` and `outputs` (their arrays padded to kMinArrayValues).
// `entry`, when given, is called instead of the record's own (a built-in
// entry has none).
ExternalCallResult CallArrayProcedure(const ExternalProcedureRec& p,
                                      std::string_view text, int mode,
                                      std::span<const double> inputs,
                                      std::span<double> outputs,
                                      KyvArrayProcedure entry = nullptr);

// What a routine declares when asked for its units (modes -2 and -3):
// both empty when it declares none or raises.
struct ExternalUnitAnswer {
  std::string Inputs;
  std::string Outputs;
};
ExternalUnitAnswer AskFunctionUnits(const ExternalFunctionRec& f,
                                    std::span<const double> inputs);
// The built-in entries are not asked.
ExternalUnitAnswer AskProcedureUnits(const ExternalProcedureRec& p,
                                     std::span<const double> inputs,
                                     std::int32_t n_outputs);

// Whether `p` is one of the entries the program runs itself.
bool IsBuiltinProcedure(const ExternalProcedureRec& p);

}  // namespace kyv
