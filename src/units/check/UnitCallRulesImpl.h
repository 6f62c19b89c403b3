// UnitCallRulesImpl.h - declarations shared by the files of the call rules
// of the unit check (private to units/check): the messages they raise, the
// helpers that fill them, and each family's entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/messages/ErrorNumbers.h"
#include "core/model/UnitDefRec.h"
#include "platform/Real.h"
#include "units/check/UnitCheck.h"

namespace kyv {

struct BlockRec;
class PropertyObjectRec;

// Messages of the call rules beside those of ErrorNumbers.h; most travel
// as the free text of error 100.
inline constexpr std::int32_t kMsgArgumentUnits = 464;
inline constexpr std::int32_t kMsgArgumentFactor = 474;
inline constexpr std::int32_t kMsgArgumentWithoutUnits = 490;
inline constexpr std::int32_t kMsgConvertTemperature = 499;
inline constexpr std::int32_t kMsgConvertTempTarget = 500;
// TABLEVALUE where no table window exists.
inline constexpr std::int32_t kErrTableValueWithoutTable = 81;

// Help contexts of unit problems in calls.
inline constexpr std::int32_t kHelpUnitArgument = 182;
inline constexpr std::int32_t kHelpUnitCheckDebug = 259;

// Error 100 whose free text is message `message` with the arguments given.
void SetUnitMessage(std::int32_t message, std::int32_t help_context,
                    std::string_view arg1 = {}, std::string_view arg2 = {},
                    std::string_view arg3 = {}, std::string_view arg4 = {});

// Message 464 for `function`, the expected and actual unit texts and the
// ordinal word; the error state is left alone.
std::string ArgumentUnitsError(std::string_view function,
                               std::string_view expected,
                               std::string_view actual,
                               std::string_view ordinal);

// A value as the check writes factors: automatic style, 4 digits.
std::string FormatCheckValue(Real x);

// The rounded value of a term, nullopt-free: 0 when it does not fit.
std::int32_t RoundedTermValue(const UnitCheckTerm& term);

// Tokens 209..223.
UnitRuleOutcome ApplyPropertyUnitRule(UnitCheckState& s, std::int32_t token);

// Checks the NIndVar arguments of a property call against the unit texts
// of their input kinds in the check's unit settings; the stack pointer
// ends on the first argument's slot.
void CheckPropertyArguments(UnitCheckState& s, std::string_view function,
                            const PropertyObjectRec& object);

// Message 465 for an argument of a property call.
void PropertyArgumentError(const UnitCheckState& s, std::string_view function,
                           std::string_view input, std::string_view expected,
                           std::string_view actual);

// Tokens 241, 243..246 and 252.
UnitRuleOutcome ApplyTableUnitRule(UnitCheckState& s, std::int32_t token);

// Error 78 for a bad column argument of table function `code` (101 none).
void TableFunctionColumnError(std::int32_t code);

// Tokens 253..255.
UnitRuleOutcome ApplyRoutineUnitRule(UnitCheckState& s, std::int32_t token);

// The unit texts and their parsed factors and exponents that one parameter
// rule compares.
struct ParameterUnits {
  std::string Text;
  Real Factor = 1.0L;
  UnitDims Dims{};
};

// Holds a SubProgram parameter (variable `var_no` of `block`) against what
// the caller provides.
void CheckSubProgramParameter(const UnitCheckState& s, const BlockRec& block,
                              std::int32_t var_no,
                              const ParameterUnits& declared,
                              const ParameterUnits& provided);

// Holds an input or output of an external routine against what the caller
// provides; `label` is "input n" or "output n".
void CheckRoutineArgument(const UnitCheckState& s, std::string_view label,
                          std::string_view routine,
                          const ParameterUnits& declared,
                          const ParameterUnits& provided);

// What an external routine declares when asked for its units: two lists,
// both empty when it declares none.
struct ExternalUnitLists {
  std::string Inputs;
  std::string Outputs;
};

// The rule of an external function call once its lists are known: the n
// inputs from slot `first_input` on are compared, and the top slot takes
// the result. False when the function declared no units.
bool CheckExternalFunctionUnits(UnitCheckState& s, std::string_view name,
                                std::int32_t n, std::int32_t first_input,
                                ExternalUnitLists lists);

// The same for an external procedure's statement: inputs from slot 3 on
// when the output index is 1, then the output against slot 1.
bool CheckExternalProcedureUnits(UnitCheckState& s, std::string_view name,
                                 std::int32_t n_inputs,
                                 std::int32_t output_index,
                                 ExternalUnitLists lists);

}  // namespace kyv
