// FormattedRoutineCalls.cpp - the typesetter's rules for calls of user
// functions and procedures, subprograms, modules and external routines: the
// routine's name in bold with its arguments taken through the equation's
// call records, and a call with several outputs shown once, as "Call" with
// its inputs and outputs, on the statement of its last output.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/ExternalRecs.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "typeset/FormattedChain.h"
#include "typeset/FormattedLayout.h"
#include "typeset/FormattedWalk.h"

namespace kyv {

namespace {

// Shown in place of a name when a call record, block or routine number leads to none, and for an
// output statement without "=".
constexpr std::string_view kUnknownRoutine = "????";
constexpr std::string_view kCallPrefix = "Call  ";

// Read from the settings at each call, so a changed argument separator shows in the next layout;
// the blank after it is part of the joined text.
std::string SeparatorText() {
  return std::string(1, SettingsState().ArgSeparator) + " ";
}

// The output's name as its statement writes it: the left-hand side, without
// the not-reusable mark, its brackets as a subscript.
std::string OutputName(const std::string& text) {
  // With subscripts shown, "~T[1]:=5" is cut at "=" to "~T[1]:", loses the colon and the "~", and
  // ends as "T_1" followed by kBracketSubOff. The colon can only be tested once the right-hand
  // side is gone.
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) return std::string(kUnknownRoutine);
  std::string name = text.substr(0, eq);
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (!name.empty() && name.front() == '~') name.erase(0, 1);
  if (SettingsState().FormatInfo.ShowSubscripts) {
    std::replace(name.begin(), name.end(), '[', '_');
    std::replace(name.begin(), name.end(), ']', kBracketSubOff);
  }
  return name;
}

}  // namespace

// The call record of routine `name`: the next one in order when it names
// the routine, else the first of that name.
const FunctionRefRec* CallLayout::CallRecord(std::string_view name) {
  // Two fields hold the place in the record list: call_ref_started tells "none taken yet" from
  // "past the last one", since call_ref is null in both cases. Past the end, next is null and the
  // search by name below decides.
  const FunctionRefRec* next = w_.call_ref_started
                                   ? (w_.call_ref ? w_.call_ref->next : nullptr)
                                   : w_.eqn.FirstFuncRefHndl;
  const std::string upper = UpperAscii(name);
  if (next && UpperAscii(next->FuncName) == upper) {
    w_.call_ref = next;
    w_.call_ref_started = true;
    return next;
  }
  // The search starts again at the equation's first record and moves the place to the one found,
  // so the next call continues after it. When no name matches, the place stays where it was and
  // the caller gets null.
  for (const FunctionRefRec* r = w_.eqn.FirstFuncRefHndl; r; r = r->next) {
    if (UpperAscii(r->FuncName) != upper) continue;
    w_.call_ref = r;
    w_.call_ref_started = true;
    return r;
  }
  return nullptr;
}

// name(inputs : outputs) with the separators of routine calls.
SItemChain CallLayout::RoutineCall(std::string_view prefix,
                                   std::string_view name, Args ins,
                                   const std::vector<bool>& in_separated,
                                   Args outs, bool has_colon, int kind) {
  // separated runs parallel to args and tells Join where a separator goes. Inputs a, b and outputs
  // x, y with a colon give true, true, false, false, true: neither the colon nor the first output
  // after it takes a separator.
  Args args;
  std::vector<bool> separated;
  for (std::size_t k = 0; k < ins.size(); ++k) {
    // Inputs beyond the end of in_separated count as separated, so a caller may pass an empty
    // vector.
    separated.push_back(k < in_separated.size() ? in_separated[k] : true);
    args.push_back(std::move(ins[k]));
  }
  if (!outs.empty()) {
    if (has_colon) {
      SItemChain colon = Item(" : ");
      // Only the string is shortened; whatever else Item set from " : " stays as it was.
      colon->S = " :";
      separated.push_back(false);
      args.push_back(std::move(colon));
    }
    for (std::size_t k = 0; k < outs.size(); ++k) {
      // Without a colon the first output is separated from the inputs, but not when there are
      // none, as args is then still empty.
      separated.push_back(!(has_colon && k == 0) && !args.empty());
      args.push_back(std::move(outs[k]));
    }
  }
  SItemChain list = Join(std::move(args), SeparatorText(), kind, separated);
  // The list may be null, and then no parentheses are made for it.
  if (list) list = ts_.Parenthesize(std::move(list));
  SItemChain call = Named(Item(name, kItemStyleBold), std::move(list));
  if (prefix.empty()) return call;
  SItemChain lead = Item(prefix);
  // The prefix takes over the left edge of the call, which then moves right by the prefix's width:
  // with the call at 0 and a prefix 40 wide, the prefix spans 0 to 40 and the call starts at 40.
  // The edge must be copied before the shift.
  lead->Box.Left = call->Box.Left;
  lead->Box.Right = lead->Box.Left + lead->Width;
  ts_.AlignTo(lead.get(), call.get());
  formatted_chain::ShiftRight(call.get(), lead->Width);
  formatted_chain::Append(lead, std::move(call));
  return formatted_chain::Group(std::move(lead), ts_.FontNo);
}

// Output `out_no` of `n_outs`: the statements of the earlier outputs keep
// theirs and show nothing; the last one shows the whole call and ends the
// statement.
bool CallLayout::WholeCall(std::string_view name, Args ins,
                           const std::vector<bool>& in_separated,
                           std::size_t out_no, std::size_t n_outs,
                           SItemChain own_out, bool has_colon, int kind) {
  // The collected outputs live in the typesetter, not in this statement's walk, because the
  // statements of one call are laid out one after another.
  auto& outs = ts_.BlockOuts;
  // Outputs left from a call whose last statement was not shown go.
  if (ts_.BlockOutsCall != name) {
    outs.clear();
    ts_.BlockOutsCall = std::string(name);
  }
  // Output numbers above kMaxCallOutputs share the last slot, where the latest one stays. This
  // bounds the vector whatever number the statement carries.
  const std::size_t slot = std::min(out_no, kMaxCallOutputs);
  if (outs.size() <= slot) outs.resize(slot + 1);
  outs[slot] = std::move(own_out);
  // The test uses the unclamped number. With three outputs, statements 1 and 2 store their item
  // and are hidden, and statement 3 goes on to show all three.
  if (out_no < n_outs) {
    w_.hidden = true;
    return true;
  }
  // Slots count from 1 because the callers raise the output number to at least 1; slot 0 is
  // skipped. A slot left null shows as "...".
  Args shown;
  for (std::size_t k = 1; k < outs.size(); ++k)
    shown.push_back(outs[k] ? std::move(outs[k]) : Item("..."));
  // Emptied together with the name, so that another call of the same routine starts without these
  // outputs.
  outs.clear();
  ts_.BlockOutsCall.clear();
  while (!w_.stack.empty()) w_.Pop();
  w_.finished = true;
  return Push(RoutineCall(kCallPrefix, name, std::move(ins), in_separated,
                          std::move(shown), has_colon, kind));
}

bool CallLayout::UserRoutine() {
  // Records are taken strictly in order here, without the comparison of names that CallRecord
  // makes, because the name itself comes from the record.
  const FunctionRefRec* ref = w_.call_ref_started
                                  ? (w_.call_ref ? w_.call_ref->next : nullptr)
                                  : w_.eqn.FirstFuncRefHndl;
  w_.call_ref_started = true;
  w_.call_ref = ref;
  // The routine's number stands above the arguments.
  (void)PopCode();
  // Without a record the number of arguments is unknown, so none are popped.
  if (!ref) return Push(Item(kUnknownRoutine, kItemStyleBold));
  // A negative count is raised to 0 first; converted to size_t it would become a huge one.
  Args args = PopArgs(static_cast<std::size_t>(std::max(ref->NArgs, 0)));
  std::vector<bool> separated = ApplyEntries(args, ref);
  if (ref->NOuts <= 0) {
    return Push(RoutineCall("", ref->FuncName, std::move(args), separated, {},
                            false, kItemBreakable));
  }
  // A procedure's output statement: the output number comes last.
  const std::optional<Real> out_value =
      values_.empty() ? std::nullopt : values_.back();
  // NArgs of a procedure includes the output number, which is not shown as an input. Its flag goes
  // with it to keep both lists the same length.
  if (!args.empty()) {
    args.pop_back();
    separated.pop_back();
  }
  if (!w_.stack.empty()) w_.Pop();  // the output, named from the text
  // A missing value, or one that does not round to a 32-bit integer, counts as output 1, as does
  // anything below 1.
  const std::size_t out_no = static_cast<std::size_t>(std::max<std::int32_t>(
      RoundToInt32(out_value.value_or(1)).value_or(1), 1));
  SItemChain own = ts_.NameItem(OutputName(w_.eqn.PEqn), "", true);
  return WholeCall(ref->FuncName, std::move(args), separated, out_no,
                   static_cast<std::size_t>(ref->NOuts), std::move(own),
                   /*has_colon=*/true, kItemBreakable);
}

bool CallLayout::SubprogramOutput() {
  const auto& blocks = G().BlockList;
  // The sign of CallBlockNo is ignored, and 0 or a number outside the list means no block.
  const std::int32_t b = std::abs(w_.eqn.CallBlockNo);
  const BlockRec* block = b > 0 && b < static_cast<std::int32_t>(blocks.size())
                              ? blocks[b].get()
                              : nullptr;
  const std::string name = block ? block->Name : std::string(kUnknownRoutine);
  const FunctionRefRec* ref = block ? CallRecord(block->Name) : nullptr;
  const std::optional<std::int32_t> out_no = PopCode();
  // The counts of the call record go before those of the block. With neither, 0 inputs and 1
  // output make this statement the last of its call, so it is shown at once.
  const std::int32_t n_ins = ref ? ref->NIns : block ? block->NIns : 0;
  const std::int32_t n_outs = ref ? ref->NOuts : block ? block->NOuts : 1;
  Args ins = PopArgs(static_cast<std::size_t>(std::max(n_ins, 0)));
  const std::vector<bool> separated = ApplyEntries(ins, ref);
  // Taken after the inputs, since the output's own item lies beneath them on the stack. If it is
  // missing, WholeCall shows "..." for it.
  SItemChain own = w_.stack.empty() ? nullptr : w_.Pop();
  return WholeCall(name, std::move(ins), separated,
                   static_cast<std::size_t>(std::max(out_no.value_or(1), 1)),
                   static_cast<std::size_t>(std::max(n_outs, 1)),
                   std::move(own), block && block->HasColon, kItemBreakable);
}

bool CallLayout::ModuleCall(const FunctionRefRec& ref) {
  const std::string upper = UpperAscii(ref.FuncName);
  bool has_colon = false;
  // The loop does not stop at a match, so the last block of that name decides about the colon.
  for (const auto& block : G().BlockList)
    if (block && block->UCName == upper) has_colon = block->HasColon;
  Args ins;
  Args outs;
  const auto n = static_cast<std::size_t>(std::max(ref.NArgs, 0));
  // Bounded by the array as well as by NArgs. The first NIns entries are inputs and the rest
  // outputs: with NArgs 5 and NIns 3, entries 0 to 2 go before the colon and 3 and 4 after it.
  for (std::size_t k = 0; k < n && k < ref.ArgArray.size(); ++k) {
    const std::int32_t e = ref.ArgArray[k];
    SItemChain item = ts_.NameItem(e > 0 ? StringTableText(e) : "?", "", true);
    (static_cast<std::int32_t>(k) < ref.NIns ? ins : outs)
        .push_back(std::move(item));
  }
  // One record names every input and output, so the call is shown directly without collecting
  // outputs through WholeCall.
  return Push(RoutineCall(kCallPrefix, ref.FuncName, std::move(ins), {},
                          std::move(outs), has_colon, kItemBreakable));
}

static std::string ExternalFunctionName(std::int32_t number) {
  for (const ExternalFunctionRec& f : G().External.Functions)
    if (f.RoutineNumber == number) return f.Name;
  return std::string(kUnknownRoutine);
}

static std::string ExternalProcedureName(std::int32_t number) {
  for (const ExternalProcedureRec& p : G().External.Procedures)
    if (p.RoutineNumber == number) return p.Name;
  return std::string(kUnknownRoutine);
}

bool CallLayout::ExternalFunction() {
  // The stack is read from the top: the argument count, that many arguments, then the routine
  // number beneath them.
  const std::optional<std::int32_t> count = PopCode();
  Args args = PopArgs(static_cast<std::size_t>(std::max(count.value_or(0), 0)));
  const std::optional<std::int32_t> number = PopCode();
  const FunctionRefRec* ref = w_.call_ref_started
                                  ? (w_.call_ref ? w_.call_ref->next : nullptr)
                                  : w_.eqn.FirstFuncRefHndl;
  w_.call_ref_started = true;
  w_.call_ref = ref;
  std::vector<bool> separated = ApplyEntries(args, ref);
  // The string number of the text argument leads the list: 0 when the
  // call has none.
  if (!args.empty() && values_.front()) {
    const std::int32_t text_no = RoundToInt32(*values_.front()).value_or(0);
    if (text_no > 0) {
      Retext(args.front(), Quoted(StringTableText(text_no)));
    } else {
      // Both lists lose their first entry, or the remaining flags would belong to the wrong
      // arguments.
      args.erase(args.begin());
      separated.erase(separated.begin());
    }
  }
  return Push(RoutineCall("", ExternalFunctionName(number.value_or(0)),
                          std::move(args), separated, {}, false, kItemText));
}

bool CallLayout::ExternalProcedureOutput() {
  // The order of these pops is fixed by the stack: output number, routine number, count of
  // outputs, count of inputs, then the inputs, the text argument and last the output's own item.
  const std::optional<std::int32_t> out_no = PopCode();
  const std::optional<std::int32_t> number = PopCode();
  const std::optional<std::int32_t> n_outs = PopCode();
  const std::optional<std::int32_t> n_ins = PopCode();
  Args ins = PopArgs(static_cast<std::size_t>(std::max(n_ins.value_or(0), 0)));
  Args text = PopArgs(1);
  const std::string name = ExternalProcedureName(number.value_or(0));
  const FunctionRefRec* ref = CallRecord(name);
  std::vector<bool> separated = ApplyEntries(ins, ref);
  // The text argument, unless the call gave none.
  if (!text.empty() && TextOf(text.front().get()) != "' '") {
    // Put in only after ApplyEntries, which is given the numeric inputs alone; the flag inserted
    // with it keeps the two lists in step.
    ins.insert(ins.begin(), std::move(text.front()));
    separated.insert(separated.begin(), true);
  }
  SItemChain own = w_.stack.empty() ? nullptr : w_.Pop();
  return WholeCall(name, std::move(ins), separated,
                   static_cast<std::size_t>(std::max(out_no.value_or(1), 1)),
                   static_cast<std::size_t>(std::max(n_outs.value_or(1), 1)),
                   std::move(own), /*has_colon=*/true, kItemBreakable);
}

}  // namespace kyv
