// ResidualListing.cpp - builds the Residuals window's listing. Lines are
// assembled with mark bytes 1/2 (bold on/off) and 3/4 (red on/off) inside
// the fields, as the texts pass through several rewrites, and the marks
// become spans when a line is stored.
#include "results/ResidualListing.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/EquationsText.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/IntegralRecs.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "core/text/WholeWord.h"
#include "platform/FixedText.h"
#include "platform/Real.h"
#include "solver/TokenWalk.h"
#include "units/check/UnitCheck.h"
#include "units/check/UnitCheckAll.h"

namespace kyv {

// Each off byte is its on byte plus 1. MarkVariableName relies on this and closes a mark with m +
// 1, so the pairs must stay adjacent.
static constexpr char kBoldOn = '\x01';
static constexpr char kBoldOff = '\x02';
static constexpr char kRedOn = '\x03';
static constexpr char kRedOff = '\x04';
// Stands behind the first character of a partial match so that the rest of
// the text does not start at a word boundary; removed when a text is done.
static constexpr char kNoWordStart = '\x05';
// Byte the compiler leaves in the text of a call equation.
static constexpr char kCallMark = '\xFE';

// Extra of a variable not yet shown bold in any block.
static constexpr std::int32_t kNotYetBold = 32766;
// Block of constants and Diagram-window equations.
static constexpr std::int32_t kResidualListingConstantsBlock = -32766;
// Block number shown as "Last": the main program's $DOLAST part.
static constexpr std::int32_t kLastBlock = 99999;
// CallsField clamps to this value and shows ">>" once it is reached, so 999998 is the largest
// count that appears as a number.
static constexpr std::int32_t kResidualListingMaxShownCalls = 999999;
// Longer equation texts are taken from the Equations text.
static constexpr std::int32_t kLongEquation = 250;
// Bounds FixAtSigns: a block name put into the text could itself hold an "@" mark, and without a
// cap the replacing might not end.
static constexpr std::int32_t kMaxAtSignPasses = 101;
// Subscripts opening at or beyond this (0-based) position are shown as
// typed, and so is a group whose "]" lies this far or farther.
static constexpr std::size_t kMaxSubscriptPosition = 255;
// Number of characters, counted from the "[", that ClosingBracket looks through before it gives
// the bracket up as unclosed.
static constexpr std::size_t kMaxSubscriptScan = 4999;
// An index "-" stands for the whole dimension.
static constexpr std::string_view kWholeDimension = "dim";
// Residuals below this show as zero.
static constexpr Real kResidualListingZeroResidual = 1e-99L;
// The absolute residual of a bold block exceeds ResidTol by this divisor.
static constexpr Real kResidualListingAbsoluteResidualDivisor = 1000.0L;

// InUse codes read here.
static constexpr std::int32_t kResidualListingSuppliedFromOutside = -1;
// ListBlock writes this code into the variables before their equations are listed;
// MarkEquationVariables reads it to choose red instead of bold.
static constexpr std::int32_t kResidualListingIntegrationVariable = -3;
static constexpr std::int32_t kResidualListingReadFromFile = -5;

static constexpr DecForm kResidualListingResidualForm{DecStyle::FloatDecimal,
                                                      3};
static constexpr std::string_view kZeroText = " 0.000E+00";
static constexpr std::string_view kInvalidText = "    ******    ";

namespace {

// Serves a single Build, which moves out_ away. The listing grows strictly in order, because a
// line's index is stored in its equation and the flags for the legends gather while the blocks are
// listed.
class ListingBuilder {
 public:
  explicit ListingBuilder(const ResidualListingOptions& options)
      : options_(options) {}

  ResidualListing Build();

 private:
  void ListBlock(BlockRec& block);
  void CountLine(const BlockRec& block);
  void HeaderLine();
  void SpecialLines(BlockRec& block);
  void SpecialLine(std::string_view label, VariableRec& v,
                   const std::string& value, std::string_view tail);
  void TableRunLines(BlockRec& block, std::int32_t run);
  void DiagramInputLines();
  void EquationLines(BlockRec& block);
  void ResidualLine(BlockRec& block, EquationRec& eqn, std::int32_t n);
  std::string EquationText(BlockRec& block, EquationRec& eqn, std::int32_t n);
  void MarkEquationVariables(BlockRec& block, const EquationRec& eqn,
                             std::string& text, std::int32_t n);
  void MarkVariableName(std::string name, std::string& text, char m);
  void Legends();
  void ProcessLine(std::string line, EquationRec* eqn,
                   ListingColour colour = ListingColour::Black);

  // Held by reference, so the options must outlive the builder.
  const ResidualListingOptions& options_;
  ResidualListing out_;
  // Block being listed; ProcessLine copies it into each line it stores.
  const BlockRec* current_ = nullptr;
  // Decides whether the Units column exists. The header, the special lines and the equation lines
  // must all follow it, or their tabs no longer line up.
  bool check_units_ = false;
  // Set per block: equation texts get an "(r)" or "(i)" label, and names lose their "_R" or "_I"
  // ending before they are searched.
  bool complex_ = false;
};

}  // namespace

static bool ResidualListingIsMain(const BlockRec& block) {
  return &block == G().MainBlock;
}

static std::string CountText(std::int64_t n) { return std::to_string(n); }

// Equal ignoring ASCII case.
static bool SameLetter(char a, char b) {
  auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return lower(a) == lower(b);
}

// An empty name counts as not found. MarkVariableName depends on that, since a match of length
// zero would take nothing from its remaining text.
static std::size_t ResidualListingFindNoCase(std::string_view text,
                                             std::string_view name,
                                             std::size_t from) {
  if (name.empty() || text.size() < name.size()) return std::string::npos;
  for (std::size_t i = from; i + name.size() <= text.size(); ++i)
    if (std::equal(name.begin(), name.end(), text.begin() + i, SameLetter))
      return i;
  return std::string::npos;
}

static void RemoveAll(std::string& text, char c) {
  text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

static std::string ResidualText(Real x) {
  return FormatNumber(kResidualListingResidualForm, x);
}

// NaN needs its own test because its comparisons with kNoValue are false.
static bool IsInvalid(Real x) {
  return std::isnan(x) || x == kNoValue || std::fabs(x) > kNoValue;
}

// Writes kNoValue back into the equation when the residual is invalid, so a NaN does not stay in
// the record. The column shows the magnitude without a sign.
static std::string RelativeField(EquationRec& eqn) {
  if (IsInvalid(eqn.RelRes)) {
    eqn.RelRes = kNoValue;
    return std::string(kInvalidText);
  }
  if (std::fabs(eqn.RelRes) < kResidualListingZeroResidual)
    return std::string(kZeroText);
  return ResidualText(std::fabs(eqn.RelRes));
}

// Unlike the relative field this one keeps the sign: a blank or "-" comes first, so positive and
// negative values start their digits at the same place.
static std::string AbsoluteField(const EquationRec& eqn) {
  if (std::isnan(eqn.Res) || eqn.Res == kNoValue)
    return std::string(kInvalidText);
  if (std::fabs(eqn.Res) < kResidualListingZeroResidual)
    return std::string(kZeroText);
  // Appended, not prefixed: GCC 12 at -O3 misreads a prefix as an
  // overlapping copy.
  std::string field(1, eqn.Res < 0.0L ? '-' : ' ');
  field += ResidualText(std::fabs(eqn.Res));
  return field;
}

// An equation with a count of 0 shows 1, the lower end of the clamp.
static std::string CallsField(const EquationRec& eqn) {
  const std::int32_t calls =
      std::clamp<std::int32_t>(eqn.CountUse, 1, kResidualListingMaxShownCalls);
  return calls == kResidualListingMaxShownCalls ? ">>" : CountText(calls);
}

// Switched-off checking wins over an earlier result: " X " appears whatever UnitsOK holds.
static std::string UnitsMark(const EquationRec& eqn) {
  if (!eqn.DoCheckUnits) return " X ";
  return eqn.UnitsOK != 0 ? " ? " : " OK ";
}

// The line of the Equations text numbered `line_no` (from 1).
static std::string_view EditorLine(std::int32_t line_no) {
  std::string_view text = G().EquationsText.Text;
  for (std::int32_t n = 1; n < line_no; ++n) {
    const std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return {};
    text.remove_prefix(nl + 1);
  }
  return text.substr(0, text.find('\n'));
}

// The compiler keeps the mark of an external procedure's output in the
// code, not in the text.
static bool CallsExternalProcedure(const EquationRec& eqn) {
  bool found = false;
  WalkTokens(eqn, [&found](std::int32_t token, std::int32_t) {
    // The flag is overwritten at each token, so the walk has to end at the first hit; a later
    // token would set it back to false.
    found = token == kTokExternalProcOutput;
    return !found;
  });
  return found;
}

// Replaces the text of a call by what the user typed on its line of the Equations text. An
// equation without a line number, or without either sign of a call, comes back unchanged.
std::string FixCall(std::string text, const EquationRec& eqn) {
  if (eqn.LineNo < 1 || (text.find(kCallMark) == std::string::npos &&
                         !CallsExternalProcedure(eqn)))
    return text;
  std::string line(EditorLine(eqn.LineNo));
  // Upper-casing an ASCII copy keeps the positions, so the index found in the copy also fits the
  // line as typed.
  const std::size_t call = UpperAscii(line).find("CALL");
  if (call != std::string::npos) line.erase(0, call == 0 ? 0 : call - 1);
  return line.substr(0, line.find(';'));
}

static bool IsWholeNumber(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
}

// Replaces "@" and a block number by that block's name and leaves the backslash: with block 3
// named PUMP, "@3\x" becomes "PUMP\x". A number without a block gives an empty name. The first "@"
// not followed by digits and a backslash ends the work.
std::string FixAtSigns(std::string text) {
  const auto& blocks = G().BlockList;
  for (std::int32_t pass = 0; pass < kMaxAtSignPasses; ++pass) {
    const std::size_t at = text.find('@');
    if (at == std::string::npos) break;
    const std::size_t slash = text.find('\\', at + 1);
    if (slash == std::string::npos) break;
    const std::string number = text.substr(at + 1, slash - at - 1);
    // Nine digits at most keep std::stoul within range, so it cannot throw here.
    if (!IsWholeNumber(number) || number.size() > 9) break;
    const std::size_t index = std::stoul(number);
    const std::string name = index < blocks.size() && blocks[index]
                                 ? blocks[index]->Name
                                 : std::string();
    text.replace(at, slash - at, name);
  }
  return text;
}

// Lists the equation's variables as "name=value [units]", each once although it may occur several
// times among the operands.
std::string StatusLineText(BlockRec& block, const EquationRec& eqn,
                           bool show_units) {
  std::string text = " ";
  std::vector<VariableRec*> shown;
  ForEachVariableOperand(eqn, [&](std::int32_t n) {
    VariableRec* v = VariableAt(block, n);
    if (!v || v->inStatus) return;
    // The flag in the record serves as the "already listed" test, so it has to be false for all
    // operands on entry.
    v->inStatus = true;
    shown.push_back(v);
    text += v->Name + "=" + FormatValue(v->DisplayF, v->Value);
    if (show_units && !v->Units.empty()) text += " [" + v->Units + "]";
    text += "   ";
  });
  // Clears exactly the flags set above; one left behind would drop its variable from the next
  // status line.
  for (VariableRec* v : shown) v->inStatus = false;
  return FixAtSigns(std::move(text));
}

// Rewrites the fourth tab-separated field but keeps its first character: " X " with the mark "OK "
// becomes " OK ". A line with fewer than three tabs, or with an empty fourth field, stays as it
// is.
void SetUnitsField(ResidualListingLine& line, std::string_view mark) {
  std::size_t start = 0;
  for (int tab = 0; tab < 3; ++tab) {
    start = line.text.find('\t', start);
    if (start == std::string::npos) return;
    ++start;
  }
  std::size_t end = line.text.find('\t', start);
  if (end == std::string::npos) end = line.text.size();
  if (end - start < 1) return;
  const std::size_t from = start + 1;
  const std::int32_t shift = static_cast<std::int32_t>(mark.size()) -
                             static_cast<std::int32_t>(end - from);
  line.text.replace(from, end - from, mark);
  // Spans behind the field move with the text. Going from " X " to " OK " shifts them by 1, while
  // a bold block number in front keeps its place.
  for (ListingSpan& s : line.spans) {
    if (s.start >= static_cast<std::int32_t>(end)) s.start += shift;
    if (s.stop >= static_cast<std::int32_t>(end)) s.stop += shift;
  }
}

// Finds the line through the index ResidualLine stored in the equation. The pointer comparison
// rejects an index that belongs to another listing, so callers must expect null.
static ResidualListingLine* LineOf(ResidualListing& listing,
                                   const EquationRec& eqn) {
  const auto pos = static_cast<std::size_t>(eqn.ResPVPos);
  if (eqn.ResPVPos < 0 || pos >= listing.lines.size() ||
      listing.lines[pos].equation != &eqn)
    return nullptr;
  return &listing.lines[pos];
}

// Only queues effects for the editor, the window first and the selection after it. Without an
// equation the window is shown and nothing is selected.
void JumpToEquation(const EquationRec* eqn) {
  std::vector<EditorEffect>& effects = G().EditorEffects;
  effects.push_back({EditorEffectKind::ShowEquations, 0, 0, 0});
  if (!eqn) return;
  effects.push_back(
      {EditorEffectKind::Select, eqn->SelBeg, eqn->SelEnd, eqn->LineNo});
}

// Checks one equation on demand and updates its line in place, without building the listing again.
// The shared error state is cleared before and after, so neither an older error nor this one leaks
// into the other's handling.
UnitCheckOnLine CheckUnitsOnLine(ResidualListing& listing, BlockRec& block,
                                 EquationRec& eqn) {
  UnitCheckOnLine out;
  // Asking for a check also switches checking on, since an " X " would otherwise hide the result
  // the next time the line is built.
  eqn.DoCheckUnits = true;
  ClearError();
  ErrorState().ErrorText.clear();
  const UnitCheckResult result = CheckEquationUnits(
      &block, &eqn, /*HelpContext=*/0, /*RoutineNo=*/0, false);
  eqn.UnitsOK = UnitsOKOf(result);
  if (result.Outcome == UnitCheckOutcome::Problem) {
    out.problem = true;
    // Composed while the error of the check is still set; ClearError follows below.
    out.question = UnitProblemText() + "  Show Variable Information?";
  }
  ClearError();
  ErrorState().NextHelpContext = 0;
  if (ResidualListingLine* line = LineOf(listing, eqn))
    SetUnitsField(*line, eqn.UnitsOK == 0 ? "OK " : " ? ");
  return out;
}

// Flips the flag, brings the document's list of unchecked equations into line with it, and then
// updates the listing if the equation has a line there.
void ToggleUnitChecking(ResidualListing& listing, EquationRec& eqn) {
  eqn.DoCheckUnits = !eqn.DoCheckUnits;
  std::string_view text = eqn.PEqn;
  // The list holds texts without the leading "~", so it is cut off before both the search and the
  // insertion.
  if (!text.empty() && text.front() == '~') text.remove_prefix(1);
  std::vector<std::string>& list = G().UncheckedEquationList;
  const auto it = std::find(list.begin(), list.end(), text);
  // The two conditions keep the list free of a second entry for the same text: one is added only
  // when absent and removed only when present.
  if (eqn.DoCheckUnits && it != list.end()) list.erase(it);
  if (!eqn.DoCheckUnits && it == list.end()) list.emplace_back(text);
  ResidualListingLine* line = LineOf(listing, eqn);
  if (!line) return;
  if (!eqn.DoCheckUnits)
    SetUnitsField(*line, " X ");
  else
    SetUnitsField(*line, eqn.UnitsOK == 0 ? "OK " : " ? ");
}

// Takes lines `first` to `last` inclusive and stops at the end of the listing if `last` lies
// beyond it. Colours and spans are not carried over.
std::string ListingText(const ResidualListing& listing, std::size_t first,
                        std::size_t last) {
  std::string out;
  for (std::size_t i = first; i <= last && i < listing.lines.size(); ++i)
    out += listing.lines[i].text + "\n";
  return out;
}

// Turns the mark bytes of `line` into spans.
static void TakeMarks(std::string_view marked, ResidualListingLine& line) {
  std::int32_t bold_from = -1;
  std::int32_t red_from = -1;
  for (char c : marked) {
    // Offsets count visible characters only, because marks are not copied. Bold on, "x", bold off,
    // "=1" gives the text "x=1" and a bold span from 0 to 1.
    const auto at = static_cast<std::int32_t>(line.text.size());
    switch (c) {
      case kBoldOn:
        bold_from = at;
        break;
      case kRedOn:
        red_from = at;
        break;
      case kBoldOff:
        // An off byte without an open mark, or with nothing in between, adds no span. A name
        // wrapped twice in the same marks therefore still gives one span.
        if (bold_from >= 0 && at > bold_from)
          line.spans.push_back({bold_from, at, false});
        bold_from = -1;
        break;
      case kRedOff:
        if (red_from >= 0 && at > red_from)
          line.spans.push_back({red_from, at, true});
        red_from = -1;
        break;
      case kNoWordStart:
        break;
      default:
        line.text += c;
    }
  }
}

void ListingBuilder::ProcessLine(std::string line, EquationRec* eqn,
                                 ListingColour colour) {
  ResidualListingLine l;
  TakeMarks(line, l);
  l.colour = colour;
  l.equation = eqn;
  l.block = current_;
  out_.lines.push_back(std::move(l));
}

// Resets the shared records first and lists the blocks afterwards, the main block last. The reset
// covers all blocks, including those that are not listed.
ResidualListing ListingBuilder::Build() {
  Globals& g = G();
  check_units_ = g.FormatInfo.AutoCheckUnits;
  for (const auto& b : g.BlockList) {
    if (!b) continue;
    // Without this reset, the block numbers left in Extra by an earlier listing would decide which
    // names are bold now.
    for (std::int32_t n = 1; n <= b->NVars; ++n)
      if (VariableRec* v = VariableAt(*b, n)) v->Extra = kNotYetBold;
    if (!check_units_) continue;
    // Marks the results as untested, so ResidualLine checks the units of each listed equation
    // afresh.
    for (EquationRec* e = b->FirstEqnHndl; e; e = e->NextEqn)
      e->UnitsOK = kUnitsNotTested;
  }
  // Index 0 is passed over, and the main block is listed separately after the loop.
  for (std::size_t i = 1; i < g.BlockList.size(); ++i) {
    BlockRec* b = g.BlockList[i].get();
    if (b && !b->isExternal && b->inUse && !b->AppendtoMain &&
        b->CanShowResiduals)
      ListBlock(*b);
  }
  if (g.MainBlock) ListBlock(*g.MainBlock);
  return std::move(out_);
}

// A block other than the main one that was not called gets no lines at all, not even its header.
void ListingBuilder::ListBlock(BlockRec& block) {
  if (!ResidualListingIsMain(block) && block.CallNo <= 0) return;
  current_ = &block;
  complex_ = block.doComplex;
  CountLine(block);
  HeaderLine();
  // Must run before the loop below: the "Import" lines test InUse for the read-from-file code,
  // which the loop overwrites for integration variables.
  if (ResidualListingIsMain(block)) SpecialLines(block);
  for (std::int32_t k = 1; k <= block.NEqnIntegralVars; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    if (slot >= block.IntegralInfo.size()) break;
    if (VariableRec* v = VariableAt(block, block.IntegralInfo[slot].VarNo))
      v->InUse = kResidualListingIntegrationVariable;
  }
  if (ResidualListingIsMain(block)) DiagramInputLines();
  EquationLines(block);
  ProcessLine("", nullptr);
  // Comes after the main block, the last one listed, so the flags for bold blocks and integrals
  // already cover the whole listing.
  if (ResidualListingIsMain(block) && !options_.for_print) Legends();
}

void ListingBuilder::CountLine(const BlockRec& block) {
  std::int64_t count = 0;
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) ++count;
  // For the main block the sentence ends in "." when it is alone, as in "There are a total of 12
  // equations.", and in " in the Main program." when there are other blocks.
  std::string line = "There are a total of " + CountText(count) + " equations";
  if (ResidualListingIsMain(block))
    line += G().BlockList.size() > 1 ? " in the Main program." : ".";
  else
    line += std::string(" in ") +
            (block.isSubProgram ? "Subprogram " : "Module ") + block.Name + ".";
  ProcessLine(std::move(line), nullptr, ListingColour::Blue);
}

void ListingBuilder::HeaderLine() {
  std::string line = "Block\tRel. Res. \tAbs. Res.";
  if (check_units_) line += "\tUnits";
  line += "\tCalls";
  // On screen the time title shares the field of "Calls", so the header there has one tab fewer
  // than the equation lines.
  line += options_.for_print ? "\tTime(ms)" : "   Time(ms)";
  line += "\tEquations";
  ProcessLine(std::move(line), nullptr, ListingColour::Red);
}

// `tail`: the calls and time fields, each behind a tab, as far as the
// line has them.
void ListingBuilder::SpecialLine(std::string_view label, VariableRec& v,
                                 const std::string& value,
                                 std::string_view tail) {
  const std::string zero = ResidualText(0.0L);
  std::string line = std::string(label) + "\t" + zero + "\t " + zero;
  if (check_units_) line += "\t OK";
  line += tail;
  line += "\t";
  line += kBoldOn + v.Name + kBoldOff + "=" + value;
  // Counts as bold in block 0, so MarkEquationVariables does not make the name bold again in
  // blocks 1 and up.
  v.Extra = 0;
  ProcessLine(std::move(line), nullptr);
}

void ListingBuilder::SpecialLines(BlockRec& block) {
  Globals& g = G();
  for (const std::int32_t n : g.MacroVarList)
    if (VariableRec* v = VariableAt(block, n))
      SpecialLine("Macro", *v, FormatNumber(v->DisplayF, v->Value), "\t1");
  // AlphaVar counts from 1.
  for (std::int32_t i = 1; i <= block.NAlphaVar; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (k >= block.AlphaVar.size()) break;
    VariableRec* v = VariableAt(block, block.AlphaVar[k]);
    if (v && v->InUse == kResidualListingReadFromFile)
      SpecialLine("Import", *v, FormatNumber(v->DisplayF, v->Value), "");
  }
  // During a minimum or maximum search each independent variable gets a line; 57 evaluations give
  // the tail "\t57\t0", that is 57 calls and a time of 0.
  if (SeeksMinMax()) {
    // Appended, not prefixed: GCC 12 at -O3 misreads a prefix as an
    // overlapping copy.
    std::string tail = "\t";
    tail += CountText(g.MinMaxState.Evaluations);
    tail += "\t0";
    for (const std::int32_t n : g.MinMaxState.IndependentVarNos)
      if (VariableRec* v = VariableAt(block, n))
        SpecialLine("M", *v, FormatValue(v->DisplayF, v->Value), tail);
  }
  // A table run in progress takes precedence; otherwise the run given in the options is used. A
  // result of 0 or less means no table lines.
  const std::int32_t run = TableRowNumber() > 0 ? TableRowNumber()
                                                : options_.stopped_table_run;
  if (run > 0) TableRunLines(block, run);
}

// One line per column of the Parametric table whose cell of `run` is an
// input.
void ListingBuilder::TableRunLines(BlockRec& block, std::int32_t run) {
  const MultipleTableRec* table = CurrentTableOfKind(kParametricKind);
  if (!table) return;
  // Runs count from 1 and the column vectors from 0; the caller passes only positive runs, so the
  // subtraction cannot wrap.
  const auto row = static_cast<std::size_t>(run - 1);
  std::string tail = "\t0\t";
  const TableRunRange range = TableRangeInForce();
  tail += CountText(std::int64_t{range.last} - range.first + 1);
  // Columns may be missing or shorter than the run number, so both vectors are checked before they
  // are indexed. The value shown comes from the table's cell, not from the variable.
  for (const auto& link : table->Links) {
    if (!link || row >= link->TableConst.size() || !link->TableConst[row] ||
        row >= link->Data.size())
      continue;
    if (VariableRec* v = VariableAt(block, link->VarNo))
      SpecialLine("T", *v, FormatNumber(v->DisplayF, link->Data[row]), tail);
  }
}

// The string inputs of the Diagram window, their display texts as given.
void ListingBuilder::DiagramInputLines() {
  for (const std::string& text : G().DiagramStringInputs) {
    std::string line = "D \t 0.000E+00\t 0.000E+00\t";
    if (check_units_) line += " OK\t";
    line += "1\t0\t" + text;
    ProcessLine(std::move(line), nullptr);
  }
}

// The listing order of block numbers: -32766, then -1, -2, ... while the
// numbers follow on, 0, 1 to Blocks.
void ListingBuilder::EquationLines(BlockRec& block) {
  // Groups the equations by block number in one pass; within a block they keep the order of the
  // linked list.
  std::map<std::int32_t, std::vector<EquationRec*>> by_block;
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    by_block[e->Block].push_back(e);
  // Returns whether the block number has equations, which the loop over the negative numbers uses
  // as its end condition.
  auto list = [&](std::int32_t block_no, std::int32_t shown) {
    const auto it = by_block.find(block_no);
    if (it == by_block.end()) return false;
    for (EquationRec* e : it->second) ResidualLine(block, *e, shown);
    return true;
  };
  list(kResidualListingConstantsBlock, kResidualListingConstantsBlock);
  for (std::int32_t n = -1; list(n, n); --n) {
  }
  const bool do_last = ResidualListingIsMain(block) && G().DoLastPresent;
  // The last numbered block is listed as "Last" when a $DOLAST part exists. The test n > 0 keeps
  // block 0 from getting that label when there are no numbered blocks.
  for (std::int32_t n = 0; n <= block.Blocks; ++n)
    list(n, do_last && n == block.Blocks && n > 0 ? kLastBlock : n);
}

// The equation's own kind comes before its number. Negative block numbers show as 0, so -32766
// appears as "0" unless the equation is flagged as "V" or "D".
static std::string BlockField(const EquationRec& eqn, std::int32_t n) {
  if (eqn.isVarInfoEqn) return "V";
  if (eqn.isDiagramEqn) return "D";
  if (n == kLastBlock) return "Last";
  return CountText(std::max(eqn.Block, 0));
}

void ListingBuilder::ResidualLine(BlockRec& block, EquationRec& eqn,
                                  std::int32_t n) {
  const Real tol = G().StopCriteria.ResidTol;
  std::string field = BlockField(eqn, n);
  // Both residuals must be too large. With a tolerance of 1e-6 the absolute one has to exceed
  // 1e-9, so a relative error of 1e-3 on an absolute residual of 1e-10 is not bold. Evaluated
  // before RelativeField, which may rewrite RelRes.
  const bool bold =
      std::fabs(eqn.RelRes) > tol &&
      std::fabs(eqn.Res) > tol / kResidualListingAbsoluteResidualDivisor;
  if (bold) {
    field = kBoldOn + field + kBoldOff;
    out_.bold_block = true;
  } else {
    field.insert(field.begin(), ' ');
  }
  std::string line =
      field + "\t" + RelativeField(eqn) + "\t" + AbsoluteField(eqn);
  if (check_units_) {
    if (eqn.UnitsOK == kUnitsNotTested) {
      ClearError();
      eqn.UnitsOK = UnitsOKOf(CheckEquationUnits(
          &block, &eqn, /*HelpContext=*/0, /*RoutineNo=*/0, false));
      ClearError();
    }
    line += '\t';
    line += UnitsMark(eqn);
  }
  for (const std::string& part :
       {CallsField(eqn), CountText(eqn.TimeEqn), EquationText(block, eqn, n)}) {
    line += '\t';
    line += part;
  }
  // Taken just before the line is appended, so it is that line's index; LineOf depends on it.
  // Storing a line in between would break the link.
  eqn.ResPVPos = static_cast<std::int32_t>(out_.lines.size());
  ProcessLine(std::move(line), &eqn);
}

// SelBeg and SelEnd are 0-based, SelEnd exclusive.
static std::string RawText(const EquationRec& eqn) {
  // A selection from 100 to 400 is 300 characters long and is read from the Equations text; one of
  // 250 or less uses PEqn. PEqn also serves when the selection starts outside the text.
  if (eqn.SelEnd - eqn.SelBeg <= kLongEquation || eqn.SelBeg < 0)
    return eqn.PEqn;
  const std::string& text = G().EquationsText.Text;
  const auto from = static_cast<std::size_t>(eqn.SelBeg);
  if (from >= text.size()) return eqn.PEqn;
  return text.substr(from, static_cast<std::size_t>(eqn.SelEnd - eqn.SelBeg));
}

std::string BoundLabel(char digit) {
  switch (digit) {
    case '1':
      return "Guess";
    case '2':
      return "Lower";
    case '3':
      return "Upper";
    default:
      return std::string(1, '@') + digit;
  }
}

// The order matters: the call text is restored first, then block names and subscripts are filled
// in, and names are marked last, so that the mark bytes do not get into the earlier rewrites.
std::string ListingBuilder::EquationText(BlockRec& block, EquationRec& eqn,
                                         std::int32_t n) {
  std::string text = RawText(eqn);
  // The digit behind "@" selects the label, so a text beginning "@2" begins with "Lower" instead.
  if (eqn.isVarInfoEqn && text.size() >= 2 && text[0] == '@')
    text.replace(0, 2, BoundLabel(text[1]));
  if (!text.empty() && text.front() == '~') text.erase(0, 1);
  // Drops the "~" behind a prefix: "a: ~x=1" becomes "a: x=1".
  if (const std::size_t p = text.find(": ~"); p != std::string::npos)
    text.erase(p + 2, 1);
  text = ExpandSubscripts(FixAtSigns(FixCall(std::move(text), eqn)),
                          options_.evaluate_subscript);
  // A text of nothing but tabs becomes empty.
  text.erase(0, text.find_first_not_of('\t') == std::string::npos
                    ? text.size()
                    : text.find_first_not_of('\t'));
  MarkEquationVariables(block, eqn, text, n);
  // A "~" that stood behind leading tabs has only now come to the front.
  if (!text.empty() && text.front() == '~') text.erase(0, 1);
  // Added after the marking, so a variable named i or r is not found in the label.
  if (complex_)
    text = (eqn.EType == RealImagType::imagPart ? "(i)  " : "(r)  ") + text;
  return text;
}

// Marks integration variables red and the others bold, the latter only in the block where they
// first appear. That block is remembered in Extra across the whole listing, so the order in which
// equations are listed affects the result.
void ListingBuilder::MarkEquationVariables(BlockRec& block,
                                           const EquationRec& eqn,
                                           std::string& text, std::int32_t n) {
  for (const IntegralRec* i = eqn.FirstIntegral; i; i = i->Next)
    if (const VariableRec* v = VariableAt(block, i->VarNo))
      MarkVariableName(v->Name, text, kRedOn);
  const bool is_call = !text.empty() && text.front() == '@';
  const std::size_t colon = text.find(':');
  // Tells whether a prefix ending in ":" stands before the equation. In a call the colon must come
  // before the "="; a call without "=" passes too, because npos is larger than any position.
  const bool cut_prefix =
      is_call ? colon != std::string::npos && colon < text.find('=')
              : colon != std::string::npos;
  ForEachVariableOperand(eqn, [&](std::int32_t k) {
    VariableRec* v = VariableAt(block, k);
    // If x is first marked in block 2, Extra becomes 2; further equations of block 2 mark it
    // again, while block 5 skips it.
    if (!v || (v->Extra != n && v->Extra != kNotYetBold)) return;
    if (v->InUse == kResidualListingSuppliedFromOutside &&
        (!ResidualListingIsMain(block) || n > 0))
      return;
    // Module variables show by their block's name, as the text does.
    std::string name =
        is_call || v->Name.starts_with('@') ? FixAtSigns(v->Name) : v->Name;
    // With a prefix in front, the text is searched for the part behind the first ".": "pump.x" is
    // looked up as "x".
    if (cut_prefix && name.find('.') != std::string::npos)
      name.erase(0, name.find('.') + 1);
    const bool red = v->InUse == kResidualListingIntegrationVariable;
    MarkVariableName(name, text, red ? kRedOn : kBoldOn);
    // A red name leaves Extra alone, so it does not use up the variable's one bold block.
    if (!red) v->Extra = n;
  });
  RemoveAll(text, kNoWordStart);
}

void ListingBuilder::MarkVariableName(std::string name, std::string& text,
                                      char m) {
  // In complex mode the real and imaginary parts are separate variables, but the name is searched
  // without the ending: "Z_R" is looked up as "Z".
  if (complex_ && name.size() > 2 &&
      (name.ends_with("_R") || name.ends_with("_I") || name.ends_with("_r") ||
       name.ends_with("_i")))
    name.resize(name.size() - 2);
  if (m == kRedOn) out_.has_integral = true;
  std::string done;
  std::string rest = text;
  // `done` holds the finished part and `rest` what is still to be searched, so marks already
  // inserted by this call are not searched again.
  for (;;) {
    const std::size_t p = ResidualListingFindNoCase(rest, name, 0);
    if (p == std::string::npos) break;
    // The occurrence as it stands: the name matched ignoring case.
    if (IsWholeWordAt(std::string_view(rest).substr(p, name.size()), rest, p,
                      G().DelimiterChars)) {
      // The match ignores case, and the record's spelling replaces the one in the text.
      done += rest.substr(0, p) + m + name + static_cast<char>(m + 1);
      rest.erase(0, p + name.size());
      continue;
    }
    done += rest.substr(0, p + 1);
    // When p is 0 the remaining text keeps its length, but the loop still ends: the inserted byte
    // now stands first, so the next match lies further on.
    rest = kNoWordStart + rest.substr(p + 1);
  }
  text = done + rest;
}

// True for an empty text as well, so a "[" directly behind "=" or at the very start is treated
// like one behind a number.
static bool IsNumberPrefix(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::string_view("0123456789E.").find(c) != std::string_view::npos;
  });
}

// Index of the "]" closing the "[" at `open`, or npos.
static std::size_t ClosingBracket(std::string_view text, std::size_t open) {
  int depth = 0;
  const std::size_t end = std::min(text.size(), open + kMaxSubscriptScan);
  for (std::size_t i = open; i < end; ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// Replaces each index by its value: with i = 2, "X[i+1,2]" becomes "X[3,2]". Without an evaluator
// the text comes back unchanged.
std::string ExpandSubscripts(std::string text,
                             const SubscriptEvaluator& evaluate) {
  if (!evaluate) return text;
  std::size_t open = text.find('[');
  while (open != std::string::npos && open < kMaxSubscriptPosition) {
    const std::size_t eq = text.rfind('=', open);
    const std::size_t from = eq == std::string::npos ? 0 : eq + 1;
    // A view into `text`, valid only until the first replacement below; it is used up before that.
    std::string_view before(text.data() + from, open - from);
    std::size_t close = ClosingBracket(text, open);
    if (close == std::string::npos) break;
    // A bracket behind a plain number, as in "P=101.3[kPa]", is not a subscript, and a range with
    // ".." is left as typed. Both are skipped as a whole.
    if (IsNumberPrefix(before) ||
        std::string_view(text).substr(open, close - open).find("..") !=
            std::string_view::npos) {
      open = text.find('[', close);
      continue;
    }
    std::size_t start = open + 1;
    while (start < close) {
      std::size_t end = start;
      int depth = 0;
      // Separators count only outside nested brackets, so "Y[1,2],3" splits into "Y[1,2]" and "3".
      while (end < close &&
             (depth > 0 || (text[end] != ',' && text[end] != ';'))) {
        if (text[end] == '[') ++depth;
        if (text[end] == ']') --depth;
        ++end;
      }
      const std::optional<std::int32_t> v =
          text.compare(start, end - start, "-") == 0
              ? evaluate(kWholeDimension, 0, kWholeDimension.size())
              : evaluate(text, start, end);
      // An index without a value ends the work on this bracket; those already replaced keep their
      // numbers.
      if (!v) break;
      const std::string value = CountText(*v);
      text.replace(start, end - start, value);
      const std::size_t shift_end = start + value.size();
      // The replacement changed the length, so the old position is stale. For "X[i+1,2]" the
      // bracket moves from 7 to 5, and the next index starts at 4.
      close = ClosingBracket(text, open);
      if (close == std::string::npos || shift_end >= close) break;
      start = shift_end + 1;
    }
    const std::size_t c = ClosingBracket(text, open);
    // The search goes on behind the closing bracket, so subscripts nested inside this one are not
    // visited separately.
    open = c == std::string::npos ? c : text.find('[', c);
  }
  return text;
}

// The legend for bold variables is always written; those for bold blocks and integration variables
// appear only if the listing contains such marks.
void ListingBuilder::Legends() {
  if (out_.bold_block)
    ProcessLine(GetMessageText(kMsgBoldBlockLegend), nullptr,
                ListingColour::Blue);
  ProcessLine(GetMessageText(kMsgBoldVariablesLegend), nullptr,
              ListingColour::Blue);
  if (out_.has_integral)
    ProcessLine(GetMessageText(kMsgIntegrationLegend), nullptr,
                ListingColour::Red);
  ProcessLine("", nullptr);
}

// The lines point to equations and blocks, so those records must outlive the listing. Building it
// also changes them: Extra, InUse, UnitsOK, RelRes and ResPVPos may all be rewritten.
ResidualListing BuildResidualListing(const ResidualListingOptions& options) {
  return ListingBuilder(options).Build();
}

}  // namespace kyv
