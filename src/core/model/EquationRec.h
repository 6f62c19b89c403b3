// EquationRec.h - one compiled equation with its satellite records: the test
// of a procedural IF, SUM/PRODUCT expansions, DUPLICATE loop information,
// and the comment records of the equation text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/IntegralRecs.h"
#include "core/model/VariableRec.h"

namespace kyv {

class PropertyObjectRec;
struct EquationRec;
struct FunctionRefRec;
struct ParRec;

// Block of an equation solved or fixed while compiling: it stays in the
// chain to be listed, and is never solved again.
inline constexpr std::int32_t kFixedEqnBlock = -32766;

// Branches of a procedural test.
struct TestInfoRec {
  EquationRec* ThenEqnHndl = nullptr;
  EquationRec* ElseEqnHndl = nullptr;
};

// One SUM or PRODUCT of an equation.
struct SumProdInfoRec {
  std::string Term;
  std::string FirstS;
  std::string LastS;
  std::string Index;
  std::unique_ptr<SumProdInfoRec> next;
};

// One index of a DUPLICATE loop.
struct LoopIndexRec {
  std::string LoopVar;
  std::string LowLoopS;
  std::string HighLoopS;
  bool didInsert = false;
  std::unique_ptr<LoopIndexRec> next;
};

struct LoopEqnRec {
  // The statement as written in the loop, translated on its own (owned;
  // in no chain): what the formatted equations typeset for the unrolled
  // copies. Nil when it could not be translated so.
  EquationRec* LoopEqnHndl = nullptr;
  std::unique_ptr<LoopIndexRec> LoopIndexInfo;
  // The statement as written in the loop, before its indices were
  // replaced: shown as text where there is no LoopEqnHndl.
  std::string TemplateText;
};

// One comment of the equation text; the records form a chain.
struct CommentInfoRec {
  std::int32_t Start = 0;
  std::int32_t Stop = 0;
  bool ShowinFormat = false;
  bool FormatSelected = false;
  TRect Box;
  std::int32_t Code = 0;
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  std::int32_t CommentTypeNo = 0;
};

// UnitsOK of an equation whose units were not tested yet.
inline constexpr std::int32_t kUnitsNotTested = -9;
// UnitsOK of an equation too long for the check: never 0, so no caller
// shows it as consistent.
inline constexpr std::int32_t kUnitsNotChecked = -2;

// One compiled equation. The chain of a block is linked by NextEqn; the
// block's owner keeps the records at stable addresses.
struct EquationRec {
  std::string PEqn;                         // the equation's text
  std::vector<Real> ConArray;               // constants (NCons of them)
  std::vector<std::int32_t> ConUnitsArray;  // units of the constants
  std::vector<std::int32_t> StrArray;  // string numbers of string constants
  // ConArray entries that code a variable of the block (a table named by a
  // string variable), as the compiler emitted them.
  std::vector<std::int32_t> VarCodeConstants;
  std::vector<std::int32_t> PolArray;  // postfix tokens
  std::uint32_t TimeEqn = 0;
  // Property objects of the equation, first one first (owned).
  std::vector<std::unique_ptr<PropertyObjectRec>> PropFuncs;
  // Call references, chained from these two heads by FunctionRefRec::next;
  // FuncRefs owns the records of both chains.
  FunctionRefRec* FirstFuncRefHndl = nullptr;
  FunctionRefRec* FirstNArgFuncRefHndl = nullptr;
  std::vector<std::unique_ptr<FunctionRefRec>> FuncRefs;
  // INTEGRAL calls in call order: the chain from FirstIntegral; Integrals
  // owns the records.
  IntegralRec* FirstIntegral = nullptr;
  std::vector<std::unique_ptr<IntegralRec>> Integrals;
  Real Res = 0.0L;                // residual
  Real LHS = 0.0L;                // left-hand side
  Real RelRes = 0.0L;             // relative residual
  EquationRec* NextEqn = nullptr;
  bool Skip = false;
  std::int32_t SelBeg = 0;  // source range in the equation text
  std::int32_t SelEnd = 0;
  std::int32_t LineNo = 0;
  std::int32_t Block = 0;  // partition block
  std::int32_t ExtraER = 0;
  std::int32_t UnitsOK = 0;  // result of the unit check
  bool DoCheckUnits = false;
  std::unique_ptr<TestInfoRec> TestHndl;
  EquationRec* GoToHndl = nullptr;  // target of a jump
  std::int32_t EqnLabel = 0;
  TRect FormatEqnRect;
  bool FormatEqnSelected = false;
  std::unique_ptr<SumProdInfoRec> FirstSumProdInfo;
  bool IsLoopEqn = false;
  std::unique_ptr<LoopEqnRec> LoopEqnInfo;
  bool EHide = false;
  bool isDiagramEqn = false;
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  std::int32_t ResPVPos = 0;
  std::int32_t LastVarinUse = 0;
  bool OneUnknown = false;
  std::int32_t CallBlockNo = 0;
  RealImagType EType = RealImagType::realPart;
  bool RealonLeft = false;
  bool ImagonLeft = false;
  ParRec* FirstDParHndl = nullptr;
  std::int32_t CountUse = 0;
  bool ResidualDiagramInputDisplayed = false;
  bool CallsFunction = false;
  std::int32_t CountUseWarning = 0;
  bool isVarInfoEqn = false;
  std::int32_t IterationNo = 0;
  std::int32_t DuplicateInd = 0;
  bool DoWarning = false;
  bool UsesTableRunNo = false;
  std::uint8_t isArrayAssignment = 0;
  std::string ArrayAssignmentEqn;

  EquationRec();
  ~EquationRec();
  EquationRec(const EquationRec&) = delete;
  EquationRec& operator=(const EquationRec&) = delete;
};

}  // namespace kyv
