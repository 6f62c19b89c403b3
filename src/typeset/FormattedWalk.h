// FormattedWalk.h - the state of the typesetter's walk over one equation:
// the operand stack of item chains and the cursors over the equation's
// constants, strings and call records. Private to windows/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/EquationRec.h"
#include "core/model/Routines.h"
#include "typeset/FormattedLayout.h"

namespace kyv {

// `text` in single quotes.
std::string Quoted(std::string_view text);

struct FormattedTypesetter::Walk {
  explicit Walk(EquationRec& e)
      : eqn(e),
        next_sum(e.FirstSumProdInfo.get()),
        list_ref(e.FirstNArgFuncRefHndl) {}
  EquationRec& eqn;
  int open_function = 0;
  std::vector<SItemChain> stack;
  // The value of an operand that is a plain number constant, or its
  // negation.
  std::vector<std::optional<Real>> values;
  std::size_t pos = 0;
  std::size_t next_constant = 0;
  std::size_t next_string = 0;
  bool hidden = false;          // a jump that is not shown
  bool negated_test = false;    // the condition is stored negated
  bool opens_block = false;     // the statement opens an If
  bool finished = false;        // the rest of the code is not shown
  std::size_t next_object = 0;  // property object of the next call
  const SumProdInfoRec* next_sum = nullptr;
  // The call record taken last (CurrentCallRef); none before the first.
  const FunctionRefRec* call_ref = nullptr;
  bool call_ref_started = false;
  const FunctionRefRec* list_ref = nullptr;  // next N-operand call record
  void Push(SItemChain c, std::optional<Real> v = std::nullopt) {
    stack.push_back(std::move(c));
    values.push_back(v);
  }
  SItemChain Pop() {
    SItemChain c = std::move(stack.back());
    stack.pop_back();
    values.pop_back();
    return c;
  }
  std::int32_t Word() {
    ++pos;
    return pos < eqn.PolArray.size() ? eqn.PolArray[pos] : 0;
  }
  std::int32_t Peek(std::size_t ahead) const {
    const std::size_t at = pos + ahead;
    return at < eqn.PolArray.size() ? eqn.PolArray[at] : 0;
  }
};

// The rules of the calls: each pops a call's operands and pushes the one
// chain that shows it, or sets an error.
class CallLayout {
 public:
  using Walk = FormattedTypesetter::Walk;
  using Args = std::vector<SItemChain>;
  CallLayout(FormattedTypesetter& ts, Walk& w) : ts_(ts), w_(w) {}

  // Lays out the call of function token `token`; false with the error set.
  bool Lay(std::int32_t token);
  // A module's call from its display record.
  bool ModuleCall(const FunctionRefRec& ref);

 private:
  // Operands.
  Args PopArgs(std::size_t n);
  std::optional<std::int32_t> PopCode();
  std::optional<Real> TopValue() const;
  SItemChain Item(std::string_view text, int style = kItemStylePlain);
  static std::string TextOf(const SItemRec* chain);
  void Retext(SItemChain& arg, std::string text);
  // Joining.
  SItemChain Join(Args args, std::string_view separator, int kind,
                  const std::vector<bool>& separated = {});
  SItemChain Named(SItemChain name, SItemChain list);
  SItemChain PlainCall(std::string_view name, int style, Args args, bool unary);
  bool Push(SItemChain chain);
  // Built-in families.
  bool Elementary(std::int32_t token);
  bool SubCoded(std::int32_t token);
  void ShowSpecialArguments(std::int32_t token, std::string_view name,
                            Args& args);
  bool PolarToRect();
  bool IfCall();
  bool UnitSystem();
  bool ListCall();
  bool ArrayElement();
  bool Convert();
  bool ErrorCall();
  bool Property(std::int32_t token);
  // Tables, integrals, sums.
  std::string TableName(std::int32_t code);
  std::string ColumnText(std::string text, std::int32_t table);
  bool Lookup(std::int32_t token);
  bool Interpolate(std::int32_t token);
  bool Integral();
  SItemChain IntegralSign(SItemChain integrand, std::int32_t var_no,
                          SItemChain low, SItemChain high);
  bool SumProduct(std::int32_t token);
  SItemChain TermPieces(std::string_view term);
  void SkipExpansion();
  // Routines and blocks.
  const FunctionRefRec* CallRecord(std::string_view name);
  std::vector<bool> ApplyEntries(Args& args, const FunctionRefRec* ref);
  SItemChain RoutineCall(std::string_view prefix, std::string_view name,
                         Args ins, const std::vector<bool>& in_separated,
                         Args outs, bool has_colon, int kind);
  bool WholeCall(std::string_view name, Args ins,
                 const std::vector<bool>& in_separated, std::size_t out_no,
                 std::size_t n_outs, SItemChain own_out, bool has_colon,
                 int kind);
  bool UserRoutine();
  bool SubprogramOutput();
  bool ExternalFunction();
  bool ExternalProcedureOutput();

  FormattedTypesetter& ts_;
  Walk& w_;
  // The values of the operands PopArgs took, in the same order.
  std::vector<std::optional<Real>> values_;
};

}  // namespace kyv
