// UnitRoutineRules.cpp - the unit rules of calls of SubPrograms and modules
// (token 253) and of external functions and procedures (254, 255): each
// parameter's declared units are held against the units the caller
// provides, by one rule with two sets of messages.
#include "units/check/UnitCallRulesImpl.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "external/ExternalInvoke.h"
#include "platform/FixedText.h"
#include "units/UnitExpression.h"
#include "units/UnitStringAlgebra.h"

namespace kyv {

// Parameter factors within this of each other agree.
constexpr Real kParameterFactorTolerance = 1e-4L;
// A declared SubProgram factor this small matches whatever is provided.
constexpr Real kNegligibleFactor = 1e-20L;

// Upper case only: a text such as "kJ" begins with a small k and does not count as a scale.
constexpr std::string_view kTemperatureLetters = "CKFR";

static bool IsTemperatureLetter(char c) {
  return kTemperatureLetters.find(c) != std::string_view::npos;
}

// Both texts begin with a temperature-scale letter, and the letters differ.
static bool ScalesDiffer(const std::string& a, const std::string& b) {
  // Looks at first characters alone, so C against K is true and K against K is false. Both callers
  // reach it after the exponents have agreed.
  return !a.empty() && !b.empty() && IsTemperatureLetter(a.front()) &&
         IsTemperatureLetter(b.front()) && a.front() != b.front();
}

// An error raised under its own number whose free text is its message.
static void SetNumberedUnitMessage(std::int32_t number, std::string_view arg1,
                                   std::string_view arg2, std::string_view arg3,
                                   std::string_view arg4) {
  SetError(number, arg1, arg2, arg3, arg4);
  ErrorState().ErrorText = GetMessageText(number);
}

// Divides by the declared factor. The SubProgram rule tests for a negligible declared factor first
// and so never gets here with zero. Example: 1.00005 passes and 1.0002 does not.
static bool FactorsAgree(const ParameterUnits& declared,
                         const ParameterUnits& provided) {
  return std::fabs(provided.Factor / declared.Factor - 1.0L) <=
         kParameterFactorTolerance;
}

// Parses `text` into a parameter's units; false with the error set when it
// holds an unknown unit.
static bool ParseParameterUnits(std::string_view text, ParameterUnits& units) {
  // Returns by the global error state, so it must be called with no error pending; an older error
  // would make good units look unknown.
  units.Text = std::string(text);
  units.Dims.fill(0.0L);
  units.Factor = ParseUnitExpression(units.Text, units.Dims);
  return !HasError();
}

// Gives nullptr without an equation and for a block number of 0 or past the end of the list, so
// callers must test the result.
static const BlockRec* CalledBlock(const UnitCheckState& s) {
  const Globals& g = G();
  if (!s.Equation) return nullptr;
  const std::int32_t b = s.Equation->CallBlockNo;
  if (b < 1 || b >= static_cast<std::int32_t>(g.BlockList.size()))
    return nullptr;
  return g.BlockList[static_cast<std::size_t>(b)].get();
}

// One parameter of the called block against the term in `slot`.
static void CompareBlockParameter(const UnitCheckState& s,
                                  const BlockRec& block, std::int32_t var_no,
                                  const UnitCheckTerm& term) {
  // Three kinds of parameter are passed over without a comparison: a missing variable, a string
  // variable, and one whose units read ANY in whatever case.
  const VariableRec* v = VariableAt(block, var_no);
  if (!v || v->isStringVar) return;
  if (EqualsNoCase(v->Units, "ANY")) return;
  ParameterUnits declared;
  // An unknown unit in the declaration leaves its error set, which also stops the caller's loop
  // over the inputs.
  if (!ParseParameterUnits(v->Units, declared)) return;
  // The caller's side is taken as the walk left it, with factor and exponents already worked out,
  // and is not parsed again from its text.
  ParameterUnits provided{term.Units, term.Factor, term.Dims};
  CheckSubProgramParameter(s, block, var_no, declared, provided);
}

// CALL of a SubProgram or module: with output 1 the inputs and the first
// output are compared, with another output only that one.
static UnitRuleOutcome ApplySubProgramCall(UnitCheckState& s) {
  // The cast is there for the inUse mark below. The stack holds the output in slot 1, the inputs
  // above it and the output number on top.
  BlockRec* block = const_cast<BlockRec*>(CalledBlock(s));
  if (!block || s.SP < 1) return UnitRuleOutcome::EndCheck;
  const std::int32_t k = RoundedTermValue(s.Top());
  if (k == 1) {
    // Set before the comparisons, so a mismatch found below does not keep the block from being
    // marked.
    block->inUse = true;
    for (std::int32_t i = block->NIns; i >= 1 && !HasError(); --i) {
      // The last input lies just under the output number. Example: 2 inputs and SP = 4 give slot 3
      // for i = 2 and slot 2 for i = 1.
      const std::int32_t slot = s.SP - (block->NIns - i) - 1;
      if (slot < 1) break;
      CompareBlockParameter(s, *block,
                            block->VarNoIns[static_cast<std::size_t>(i - 1)],
                            s.At(slot));
    }
  }
  // An output number outside 1 to NOuts skips the comparison, which would otherwise index past
  // VarNoOuts.
  const bool has_output = k >= 1 && k <= block->NOuts;
  if (!HasError() && has_output)
    CompareBlockParameter(
        s, *block, block->VarNoOuts[static_cast<std::size_t>(k - 1)], s.At(1));
  return UnitRuleOutcome::EndCheck;
}

// Semicolons separate items as commas do.
static std::string CommaList(std::string list) {
  for (char& c : list)
    if (c == ';') c = ',';
  return list;
}

// Compares input i (from 1) of an external routine with the term in slot.
static void CompareExternalInput(const UnitCheckState& s, std::string_view name,
                                 const std::string& inputs, std::int32_t i,
                                 const UnitCheckTerm& term) {
  // Both sides are parsed from text here. A failure on either side leaves its error set and skips
  // the comparison, so the unknown unit is what gets reported.
  ParameterUnits declared;
  if (!ParseParameterUnits(NthListItem(inputs, i), declared)) return;
  ParameterUnits provided;
  if (!ParseParameterUnits(term.Units, provided)) return;
  CheckRoutineArgument(s, "input " + std::to_string(i), name, declared,
                       provided);
}

// Compares in three steps: exponents, then factors, then temperature scales. It stops at the first
// finding, so at most one error is set for a parameter.
void CheckSubProgramParameter(const UnitCheckState& s, const BlockRec& block,
                              std::int32_t var_no,
                              const ParameterUnits& declared,
                              const ParameterUnits& provided) {
  const VariableRec* v = VariableAt(block, var_no);
  const std::string var_name = v ? v->Name : std::string();
  if (!UnitDimsAgree(declared.Dims, provided.Dims)) {
    // A parameter declared without units gets its own message, since there is no unit text to show
    // as the expected one.
    SetUnitMessage(
        declared.Text.empty() ? kMsgParameterWithoutUnits : kMsgParameterUnits,
        s.HelpContext, var_name, "SubProgram " + block.Name, declared.Text,
        provided.Text);
    return;
  }
  // The order matters: the negligible test short-circuits the division inside FactorsAgree. It
  // also keeps the ratio in the last message from dividing by such a factor.
  const bool agree = std::fabs(declared.Factor) <= kNegligibleFactor ||
                     FactorsAgree(declared, provided);
  if (agree) {
    // Equal factors do not prove equal scales, because C and K have degrees of the same size; the
    // first letters settle it.
    if (ScalesDiffer(declared.Text, provided.Text))
      SetNumberedUnitMessage(kMsgPropertyArgumentUnits, block.Name,
                             "a temperature", declared.Text, provided.Text);
    return;
  }
  SetUnitMessage(kMsgUnitsDifferByFactor, s.HelpContext,
                 "parameter " + var_name + " in SubProgram " + block.Name +
                     " [" + DimIfEmpty(declared.Text) + "]",
                 "the units provided to this SubProgram [" +
                     DimIfEmpty(provided.Text) + "]",
                 FormatCheckValue(provided.Factor / declared.Factor));
}

// Serves both inputs and outputs; the label, such as "input 2", tells them apart in the message.
void CheckRoutineArgument(const UnitCheckState& s, std::string_view label,
                          std::string_view routine,
                          const ParameterUnits& declared,
                          const ParameterUnits& provided) {
  const std::string where = "external routine " + std::string(routine);
  if (!UnitDimsAgree(declared.Dims, provided.Dims)) {
    // The message depends on which side lacks units; a missing declaration wins over a missing
    // argument.
    std::int32_t message = kMsgParameterUnits;
    if (declared.Text.empty()) {
      message = kMsgParameterWithoutUnits;
    } else if (provided.Text.empty()) {
      message = kMsgArgumentWithoutUnits;
    }
    SetUnitMessage(message, s.HelpContext, label, where, declared.Text,
                   provided.Text);
    return;
  }
  // A dimensionless declaration accepts any factor, so such a parameter is never reported for a
  // factor mismatch.
  if (FactorsAgree(declared, provided) || IsDimensionless(declared.Dims)) {
    // The scale test is limited to a provided text of a single character, so a bare K against a
    // declared C is reported and a compound unit starting with K is not.
    if (provided.Text.size() == 1 && ScalesDiffer(declared.Text, provided.Text))
      SetNumberedUnitMessage(kMsgParameterUnits, label, where, declared.Text,
                             provided.Text);
    return;
  }
  // The ratio is provided over declared: bar given for a declared kPa shows 100.
  SetUnitMessage(
      kMsgUnitsDifferByFactor, s.HelpContext,
      std::string(label) + " in " + where + " [" + DimIfEmpty(declared.Text) +
          "]",
      "the units provided to this routine [" + DimIfEmpty(provided.Text) + "]",
      FormatCheckValue(provided.Factor / declared.Factor));
}

// Returns false only when the routine declared nothing at all, which the caller takes as the end
// of the check. True means the lists were used, even if an error was set on the way.
bool CheckExternalFunctionUnits(UnitCheckState& s, std::string_view name,
                                std::int32_t n, std::int32_t first_input,
                                ExternalUnitLists lists) {
  if (lists.Inputs.empty() && lists.Outputs.empty()) return false;
  // The added comma means that the last input, too, is followed by a separator. The output list
  // gets none because it becomes the result's unit text.
  const std::string inputs = CommaList(lists.Inputs) + ",";
  const std::string outputs = CommaList(lists.Outputs);
  // These slots lie above SP once the caller has dropped it to the result's slot; their terms are
  // still there to be read.
  for (std::int32_t i = 1; i <= n && !HasError(); ++i)
    CompareExternalInput(s, name, inputs, i, s.At(first_input + i - 1));
  if (s.SP < 1) return true;
  UnitCheckTerm& result = s.Top();
  // The whole list is kept as the text, while exponents and factor come from its first item:
  // "kJ,kPa" is shown in full but compared as kJ.
  result.Units = CutText(outputs, kShortTextCapacity);
  result.Text = std::string(name);
  // A separate term is parsed because parsing the result itself would run over the whole list
  // instead of one unit.
  UnitCheckTerm first;
  first.Units = NthListItem(outputs, 1);
  ParseTermUnits(first);
  result.Dims = first.Dims;
  result.Factor = first.Factor;
  // Stops CheckEquationScales from reporting mixed temperature scales in an equation that calls
  // the function.
  s.ConvertTempSeen = true;
  return true;
}

// Expects the output in slot 1 and the inputs from slot 3 up, with SP on the last input. Returns
// false when both lists are empty, and true otherwise, also after an error.
bool CheckExternalProcedureUnits(UnitCheckState& s, std::string_view name,
                                 std::int32_t n_inputs,
                                 std::int32_t output_index,
                                 ExternalUnitLists lists) {
  if (lists.Inputs.empty() && lists.Outputs.empty()) return false;
  const std::string inputs = CommaList(lists.Inputs) + ",";
  const std::string outputs = CommaList(lists.Outputs);
  // Inputs are compared for the first output only, so a call with several outputs does not repeat
  // their findings for each one.
  if (output_index == 1) {
    s.ConvertTempSeen = true;
    for (std::int32_t i = 1; i <= n_inputs && !HasError(); ++i) {
      // SP bounds the loop, so a count larger than the terms present never reads above the stack.
      if (i + 2 > s.SP) break;
      CompareExternalInput(s, name, inputs, i, s.At(i + 2));
    }
  }
  if (HasError() || s.SP < 1) return true;
  ParameterUnits declared;
  // True here still means that units were declared; the parse error is what the caller finds in
  // the error state.
  if (!ParseParameterUnits(NthListItem(outputs, output_index), declared))
    return true;
  ParameterUnits provided;
  if (!ParseParameterUnits(s.At(1).Units, provided)) return true;
  CheckRoutineArgument(s, "output " + std::to_string(output_index), name,
                       declared, provided);
  return true;
}

// The values of slots first..first + n - 1, as the routine takes them.
static std::vector<double> SlotValues(UnitCheckState& s, std::int32_t first,
                                      std::int32_t n) {
  std::vector<double> values;
  for (std::int32_t i = 0; i < n; ++i)
    values.push_back(static_cast<double>(s.At(first + i).Value));
  return values;
}

// Token 255: the function is asked for its units; the check goes on only
// when it declared some. The result takes the slot of its number.
static UnitRuleOutcome ApplyExternalFunction(UnitCheckState& s) {
  // From below, the stack holds the function number, one slot that is not read, the inputs, and on
  // top the input count plus one. Example: 2 inputs with SP = 5 have a top value of 3, inputs in
  // slots 3 and 4, and the number in slot 1.
  if (s.SP < 1) return UnitRuleOutcome::EndCheck;
  const std::int32_t n = RoundedTermValue(s.Top()) - 1;
  // At least n + 3 terms are needed; this keeps the number's slot, SP - n - 2, at 1 or above.
  if (n < 0 || s.SP < n + 3) return UnitRuleOutcome::EndCheck;
  const std::int32_t first_input = s.SP - n;
  const std::vector<double> inputs = SlotValues(s, first_input, n);
  const std::int32_t number = RoundedTermValue(s.At(first_input - 2));
  // Lowered before the check so that Top() there is the number's slot, which the result
  // overwrites. The inputs are addressed by first_input and do not depend on SP.
  s.SP = first_input - 2;
  const ExternalFunctionRec* f = FindExternalFunction(number);
  if (f == nullptr) return UnitRuleOutcome::EndCheck;
  const ExternalUnitAnswer answer = AskFunctionUnits(*f, inputs);
  const bool declared = CheckExternalFunctionUnits(
      s, f->Name, n, first_input, {answer.Inputs, answer.Outputs});
  return declared ? UnitRuleOutcome::Continue : UnitRuleOutcome::EndCheck;
}

// Token 254: the procedure is asked for its units and its inputs and the
// statement's output are compared; the check of the statement ends.
static UnitRuleOutcome ApplyExternalProcedure(UnitCheckState& s) {
  // The four top slots are read downwards as output index, procedure number, m and input count,
  // with the inputs just below them.
  if (s.SP < 4) return UnitRuleOutcome::EndCheck;
  const std::int32_t k = RoundedTermValue(s.At(s.SP));
  const std::int32_t number = RoundedTermValue(s.At(s.SP - 1));
  const std::int32_t m = RoundedTermValue(s.At(s.SP - 2));
  const std::int32_t n = RoundedTermValue(s.At(s.SP - 3));
  ExternalProcedureRec* p = FindExternalProcedure(number);
  // The bound keeps the first input's slot, SP - 3 - n, at 1 or above. With SP = 8 and n = 2 the
  // inputs are slots 3 and 4.
  if (p == nullptr || n < 0 || s.SP - 4 - n < 0)
    return UnitRuleOutcome::EndCheck;
  const std::vector<double> inputs = SlotValues(s, s.SP - 3 - n, n);
  // Removes the four control values, leaving SP on the last input, as CheckExternalProcedureUnits
  // needs for its bound.
  s.SP -= 4;
  const ExternalUnitAnswer answer = AskProcedureUnits(*p, inputs, m);
  (void)CheckExternalProcedureUnits(s, p->Name, n, k,
                                    {answer.Inputs, answer.Outputs});
  return UnitRuleOutcome::EndCheck;
}

// Any token other than the first two is handled as an external procedure, so callers must pass
// only the tokens meant for these rules.
UnitRuleOutcome ApplyRoutineUnitRule(UnitCheckState& s, std::int32_t token) {
  if (token == kTokSubprogramOutput) return ApplySubProgramCall(s);
  if (token == kTokExternalFunction) return ApplyExternalFunction(s);
  return ApplyExternalProcedure(s);
}

}  // namespace kyv
