// ResidualListing.h - the Residuals window without the window: the listing
// of every calculated block's equations in the order the solver handled
// them (block number, residuals, unit mark, calls, time and text, with the
// variables each block determines in bold and integration variables in
// red), the status line of one equation, and the line menu's unit-check
// commands on the shared records.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

struct BlockRec;
struct EquationRec;

// Colour of a whole listing line.
enum class ListingColour { Black, Blue, Red };

// Characters [start, stop) of a line's text shown bold, or red.
struct ListingSpan {
  std::int32_t start = 0;
  std::int32_t stop = 0;
  bool red = false;  // red normal text, else bold
  bool operator==(const ListingSpan&) const = default;
};

struct ResidualListingLine {
  std::string text;  // fields separated by tabs, no marks
  std::vector<ListingSpan> spans;
  ListingColour colour = ListingColour::Black;
  EquationRec* equation = nullptr;  // none for other lines
  const BlockRec* block = nullptr;  // the block the line belongs to
};

// The value of the subscript text [begin, end) of a text, or none when it
// cannot be evaluated (the subscript is then shown as typed).
using SubscriptEvaluator = std::function<std::optional<std::int32_t>(
    std::string_view text, std::size_t begin, std::size_t end)>;

struct ResidualListingOptions {
  // Paper: a tab before "Time(ms)" and no legends at the end.
  bool for_print = false;
  // Evaluates subscripts; without it subscripts stay as typed.
  SubscriptEvaluator evaluate_subscript;
  // The table run whose inputs are listed when no run is under way: the
  // run a table calculation stopped at, whose residuals these are; 0 none.
  std::int32_t stopped_table_run = 0;
};

struct ResidualListing {
  std::vector<ResidualListingLine> lines;
  bool has_integral = false;  // some text was marked red
  bool bold_block = false;    // some block number was shown bold
};

// Builds the listing from the shared records. Sets ResPVPos of every listed
// equation to its line index; uses Extra of the blocks' variables; with the
// AutoCheckUnits preference on, checks every listed equation's units again.
ResidualListing BuildResidualListing(const ResidualListingOptions& options);

// The text the window's Copy gives for lines [first, last]: fields and
// tabs, one line per line.
std::string ListingText(const ResidualListing& listing, std::size_t first,
                        std::size_t last);

// `text` with every "@<block number>\" of a module variable shown by the
// block's name ("@" only dropped for a number beyond the block list); a
// "@" without a backslash behind it, or before a non-number, ends the
// replacement.
std::string FixAtSigns(std::string text);

// What a bound equation's "@<digit>" stands for: "Guess", "Lower" or
// "Upper" for 1 to 3, else the mark itself.
std::string BoundLabel(char digit);

// `text` with each subscript of an array (not of a number) replaced by its
// value; a group holding ".." or an index that cannot be evaluated is left
// as typed from there on.
std::string ExpandSubscripts(std::string text,
                             const SubscriptEvaluator& evaluate);

// A call equation's text (holding byte 254, or the equation of an
// external procedure's output) shown by its source: the Equations text
// line LineNo from one character before "CALL", cut before the first ";".
// Other texts unchanged.
std::string FixCall(std::string text, const EquationRec& eqn);

// The status line of `eqn` of `block`: each variable of its code once,
// "name=value", " [units]" when `show_units` and the variable has units,
// each followed by three blanks, after a leading blank.
std::string StatusLineText(BlockRec& block, const EquationRec& eqn,
                           bool show_units);

// Rewrites the Units field (after the third tab) of `line`: its characters
// from the second on become `mark`.
void SetUnitsField(ResidualListingLine& line, std::string_view mark);

// "Jump to Equation Window": asks (G().EditorEffects) for the Equations
// window in front with the characters SelBeg up to SelEnd of `eqn`
// selected; only the window is asked for without an equation.
void JumpToEquation(const EquationRec* eqn);

// The result of "Check Units" on one equation.
struct UnitCheckOnLine {
  bool problem = false;
  // With a problem: the question to ask, the free error text followed by
  // "  Show Variable Information?".
  std::string question;
};

// "Check Units": sets DoCheckUnits, checks the equation of `block` alone,
// stores UnitsOK, rewrites the Units field of its listing line ("OK " or
// " ? ") and marks the document modified. The error state is left clear.
UnitCheckOnLine CheckUnitsOnLine(ResidualListing& listing, BlockRec& block,
                                 EquationRec& eqn);

// "Disable Unit Checking" / "Enable Unit Checking": toggles DoCheckUnits,
// keeps the document's UncheckedEquationList in step, rewrites the Units
// field (" X " when off) and marks the document modified.
void ToggleUnitChecking(ResidualListing& listing, EquationRec& eqn);

}  // namespace kyv
