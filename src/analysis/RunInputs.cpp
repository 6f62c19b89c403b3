// RunInputs.cpp - the inputs and results of one Parametric table run.
#include "analysis/RunInputs.h"

#include <string>

#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/data/TableCells.h"

namespace kyv {

// InUse codes a run reads and sets.
inline constexpr std::int32_t kRunInputsFixedByEquation = -1;
// Shares the InUse field with the references: a positive value means the variable is still
// referenced, 0 that it is not in use, and these negative codes that its value is already settled
// for the run.
inline constexpr std::int32_t kSetByTable = -2;
inline constexpr std::int32_t kIntegrationVariable = -3;

// Runs count from 1 and the vectors from 0, so run 3 reads index 2. A run beyond the end of either
// vector is no input, nor is a marked cell that holds kNoValue.
bool IsRunInput(const TDataLink& column, std::int32_t run) {
  if (run < 1) return false;
  const auto i = static_cast<std::size_t>(run - 1);
  return i < column.TableConst.size() && column.TableConst[i] &&
         i < column.Data.size() && column.Data[i] != kNoValue;
}

// Takes variable `n` of the main block (current) out of the referenced
// variables and gives it `in_use`.
static void FixVariable(VariableRec& v, std::int32_t n, std::int32_t in_use) {
  // The references must go before the code overwrites InUse. A variable that is already 0 or
  // negative has none to remove, so fixing it twice is harmless here.
  if (v.InUse > 0) RemoveVarRefNo(n);
  v.InUse = in_use;
}

// Has to run before the cells are read, because ReadRunCell recognises a column that tries to set
// an integration variable by this mark alone.
static void MarkIntegrationVariables(BlockRec& main) {
  for (std::int32_t s = 1; s <= main.NEqnIntegralVars; ++s) {
    const std::int32_t n = main.IntegralInfo[static_cast<std::size_t>(s)].VarNo;
    if (VariableRec* v = VariableAt(main, n))
      FixVariable(*v, n, kIntegrationVariable);
  }
}

// A table entry for the real part N_r of a complex variable makes its
// imaginary part N_i zero for the run.
static void ZeroImaginaryPart(const VariableRec& real_part) {
  const std::string& name = real_part.Name;
  // At least one character must precede the suffix, which matches in either case: "Z_r" and "Z_R"
  // both lead to "Z_i", while "_r" alone is left.
  if (name.size() < 3 || UpperAscii(name.substr(name.size() - 2)) != "_R")
    return;
  const std::string imaginary = name.substr(0, name.size() - 2) + "_i";
  const std::int32_t n = GetVarNo(imaginary);
  VariableRec* v = VariableAt(*G().MainBlock, n);
  if (!v) return;
  // With this code a later column for the imaginary part is refused by ReadRunCell as already
  // fixed.
  FixVariable(*v, n, kRunInputsFixedByEquation);
  v->Value = 0.0L;
}

static void CopyGivenUncertainties(BlockRec& main) {
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    VariableRec* v = VariableAt(main, n);
    if (!v || v->UncertaintyUVarNo < 1) continue;
    if (const VariableRec* u = VariableAt(main, v->UncertaintyUVarNo))
      v->Uncertainty = u->Value;
  }
}

// Sets the column's variable from its cell of `run`; true when it counts
// as an input.
static bool ReadRunCell(TableFormRec& form, const TDataLink& column,
                        std::int32_t run) {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  std::string text;
  bool is_input = false;
  Real value =
      GetMyCell(form, form.MultipleTableID(), run, column.Column, text, is_input,
                column.isStrVar ? CellMode::String : CellMode::Number);
  // The check works on a copy, so the value stored below is exactly what the cell gave.
  Real probe = value;
  if (HasError(g) || !ValidateExtended(probe)) {
    SetError(kErrIllegalTableEntry, std::to_string(run),
             std::to_string(column.Column));
    main.LastEqnHndl = nullptr;
    return false;
  }
  VariableRec* v = VariableAt(main, column.VarNo);
  if (!v) return false;
  if (main.doComplex) ZeroImaginaryPart(*v);
  if (v->InUse == kIntegrationVariable) {
    SetError(kErrIntegrationVarFixed, v->Name);
    main.LastEqnHndl = nullptr;
    return false;
  }
  if (v->InUse == kRunInputsFixedByEquation) {
    SetError(kErrTableSetsFixedVariable, v->Name, std::to_string(run));
    main.LastEqnHndl = nullptr;
    return false;
  }
  v->Value = value;
  // An unused variable still receives the value, but it takes no unknown out of the equations and
  // so is not counted.
  if (v->InUse == 0) return false;
  FixVariable(*v, column.VarNo, kSetByTable);
  return true;
}

std::int32_t ReadRunInputs(TableFormRec& form, std::int32_t run,
                           bool copy_uncertainties) {
  Globals& g = G();
  g.CurrentBlock = g.MainBlock;
  BlockRec& main = *g.MainBlock;
  MarkIntegrationVariables(main);
  // An error left from before would end the column loop at its first test.
  ClearError(g);
  g.NextHelpContext = 0;
  std::int32_t inputs = 0;
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return 0;
  for (const auto& column : table->Links) {
    if (HasError(g)) break;
    if (!column || !IsRunInput(*column, run)) continue;
    if (ReadRunCell(form, *column, run)) ++inputs;
  }
  // Follows the loop so that an uncertainty variable set by this run's cells passes on its new
  // value.
  if (copy_uncertainties) CopyGivenUncertainties(main);
  return inputs;
}

void WriteRunResults(TableFormRec& form, std::int32_t run) {
  const BlockRec& main = *G().MainBlock;
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  for (const auto& column : table->Links) {
    if (!column) continue;
    const VariableRec* v = VariableAt(main, column->VarNo);
    // Input columns carry kSetByTable, not 0, so their values are written back along with the
    // results.
    if (!v || v->InUse == 0) continue;
    SetmyCell(form, form.MultipleTableID(), v->Value, /*a_tn=*/0, run,
              column->Column, /*set_table_const=*/0);
  }
}

// Compares only which cells are inputs, not their values. A column given in runs 1 and 2 but empty
// in run 3 differs; a single run never does unless the Control key is held.
bool InputPatternDiffers(const TableFormRec& form, std::int32_t first,
                         std::int32_t last) {
  if (G().services->ControlKeyHeld()) return true;
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return false;
  for (const auto& column : table->Links) {
    if (!column) continue;
    const bool entered = IsRunInput(*column, first);
    for (std::int32_t run = first + 1; run <= last; ++run)
      if (IsRunInput(*column, run) != entered) return true;
  }
  return false;
}

}  // namespace kyv
