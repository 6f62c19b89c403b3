// MacroPrintStatements.cpp - PRINT and PRINTSETUP.
#include "macros/MacroPrintStatements.h"

#include <cstdint>
#include <optional>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/print/PrintJob.h"
#include "core/print/PrintRun.h"
#include "core/print/PrintSelection.h"
#include "core/settings/SearchFolders.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroRun.h"

namespace kyv {

namespace {

// One item of the statement: `part` of the item `tag`, -1 for an item
// without parts.
struct Choice {
  int tag = 0;
  // Counted from 0, while the statement counts from 1: PLOT2 is kept as part 1.
  int part = -1;
};

// Where a table word's number starts, the item it names and the text of
// error 367.
struct TableWord {
  // The number is whatever directly follows the prefix, so LOOK2 gives 2.
  std::string_view prefix;
  int tag;
  std::string_view missing;
  // INT is marked the same way. For PAR and LOOK an unreadable number becomes 0, which the range
  // check in ReadChoices refuses.
  bool unreadable_is_first;  // ARR: a number that does not read is 1
};

// No prefix here begins another one, so the order of the rows does not decide which row a word
// matches.
constexpr TableWord kTableWords[] = {
    {"PAR", kPrintParametric, "Parametric Table Window", false},
    {"LOOK", kPrintLookup, "Lookup Table Window", false},
    {"ARR", kPrintArrays, "Arrays Table Window", true},
    {"INT", kPrintIntegral, "Integral Table Window", true},
};

bool ItemThere(const PrintDialogModel& dialog, int tag) {
  const PrintItemView* item = dialog.Item(tag);
  return item != nullptr && item->Registered && item->Exists;
}

// An item the dialog lacks counts as having no parts, so the range checks in ReadChoices turn down
// any number given for it.
int PartCount(const PrintDialogModel& dialog, int tag) {
  const PrintItemView* item = dialog.Item(tag);
  return item == nullptr ? 0 : static_cast<int>(item->Parts.size());
}

// The items of `rest` until one fails; the error is set then, and the
// items before it are still printed.
std::vector<Choice> ReadChoices(std::string rest, const PrintDialogModel& dialog,
                                std::string& logged) {
  std::vector<Choice> choices;
  // Each call takes one word off the front of `rest`, which is this function's own copy; an empty
  // word means the statement is used up.
  for (std::string word = GetNextToken(rest); !word.empty();
       word = GetNextToken(rest)) {
    if (word.starts_with("DIAG")) {
      logged += " DIAG";
      choices.push_back({kPrintDiagram, 0});
    } else if (word.starts_with("EQU")) {
      logged += " EQU";
      choices.push_back({kPrintEquations, -1});
    } else if (word.starts_with("FOR")) {
      logged += " FOR";
      choices.push_back({kPrintFormatted, -1});
    } else if (word.starts_with("SOL") || word.starts_with("RES")) {
      const bool solution = word.starts_with("SOL");
      const int tag = solution ? kPrintSolution : kPrintResiduals;
      if (!ItemThere(dialog, tag)) {
        SetError(kErrNothingToPrint, solution ? "Solution" : "Residuals");
        return choices;
      }
      logged += solution ? " SOL" : " RES";
      // The Solution window's first tab.
      choices.push_back({tag, PartCount(dialog, tag) > 0 ? 0 : -1});
    } else if (word.starts_with("PLOT")) {
      // One digit is read, so plots 1 to 9 can be named; a bare PLOT gives 0 and chooses nothing.
      const char d = word.size() > 4 ? word[4] : ' ';
      const int plot = d >= '1' && d <= '9' ? d - '0' : 0;
      // A plot that is not there is passed over without an error, unlike a missing table tab: with
      // two plots, PLOT3 is skipped and the words after it are still read.
      if (plot >= 1 && plot <= PartCount(dialog, kPrintPlots)) {
        logged += " PLOT" + std::string(1, d);
        choices.push_back({kPrintPlots, plot - 1});
      }
    } else {
      // A word that matches no row falls out of this loop and is ignored.
      for (const TableWord& t : kTableWords) {
        if (!word.starts_with(t.prefix)) continue;
        if (!ItemThere(dialog, t.tag)) {
          SetError(kErrNothingToPrint, std::string(t.missing));
          return choices;
        }
        std::int32_t n = 0;
        // The prefix matched, so the word is at least that long and substr cannot throw; for a
        // bare ARR the text left to read is empty.
        if (!ReadWholeNumber(std::string_view(word).substr(t.prefix.size()),
                             n))
          n = t.unreadable_is_first ? 1 : 0;
        // A tab that does not exist is said, not passed over.
        if (n < 1 || n > PartCount(dialog, t.tag)) {
          SetError(kErrNothingToPrint, std::string(t.missing));
          return choices;
        }
        // The number settled on is logged, not the word as written: an ARR whose number does not
        // read appears as ARR1.
        logged += " " + std::string(t.prefix) + std::to_string(n);
        choices.push_back({t.tag, n - 1});
        break;
      }
    }
  }
  return choices;
}

// The dialog with only `choices` chosen.
void Choose(PrintDialogModel& dialog, const std::vector<Choice>& choices) {
  dialog.UnselectAll();
  // The boxes and parts are all cleared before the choices are set, so that nothing already
  // selected in the dialog is printed along with the items named.
  for (const int tag : kPrintOrder) {
    const PrintItemView* item = dialog.Item(tag);
    if (item == nullptr) continue;
    for (int i = 0; i < static_cast<int>(item->Parts.size()); ++i)
      item->SelectPart(i, false);
    dialog.SetBox(tag, kPrintBoxUnchecked);
  }
  // Several choices may share one item: PLOT1 PLOT3 checks the plots box twice and selects parts 0
  // and 2.
  for (const Choice& c : choices) {
    dialog.SetBox(c.tag, kPrintBoxChecked);
    if (c.part >= 0) dialog.Item(c.tag)->SelectPart(c.part, true);
  }
}

// True means the caller must stop; the error naming the statement is set by then.
bool NeedsDesktop(std::string_view word) {
  if (RunHost().HasDesktop()) return false;
  SetError(kErrNeedsDesktop, std::string(word));
  return true;
}

}  // namespace

// Works from the upper-case text, so the item words match in any letter case. Handled is set only
// once the first word proves to be PRINT, which leaves other statements untouched.
void MacroPrint(std::string&, MacroStatementContext& context) {
  std::string rest = context.UpperText;
  if (GetNextToken(rest) != "PRINT") return;
  context.Handled = true;
  if (NeedsDesktop("PRINT")) return;
  PrintDialogModel dialog;
  dialog.Activate();
  std::string logged = "Printing ";
  const std::vector<Choice> choices = ReadChoices(rest, dialog, logged);
  // Logged before the printer is looked at, so the log shows which items were accepted even when
  // nothing gets printed.
  LogMacroText(logged, context);
  PrintDevice* printer = RunHost().Printer();
  if (choices.empty() || printer == nullptr) return;
  Choose(dialog, choices);
  PrintJobState& job = PrintJob();
  // The print job is shared state: its canvas is kept here and put back after the run, so the
  // printer is set for this statement alone.
  PrintDevice* const held = job.PrintCanvas;
  job.PrintCanvas = printer;
  // The error of a later item stays; the items before it print.
  const ErrorStateRec pending = ErrorState();
  // Cleared so that HasError after the run speaks of the printing alone.
  ClearError();
  (void)RunPrintDialog(dialog, /*preview=*/false, PrintRunHooks{});
  job.PrintCanvas = held;
  // An error from the printing itself wins over the one kept from reading the items; the kept one
  // returns only when the printing ended without an error.
  if (HasError() || !HasError(pending)) return;
  ErrorState().MessageArgs = pending.MessageArgs;
  ErrorState().ErrorText = pending.ErrorText;
  SetErrorNumber(ErrorNumber(pending));
}

std::string ChoosePrinter(std::string name,
                          const std::vector<std::string>& printers) {
  name = UpperAscii(name);
  // The name is already in upper case, so any spelling of "on" is found: "Laser on LPT1:" is cut
  // to "LASER".
  if (const std::size_t on = name.find(" ON "); on != std::string::npos)
    name.erase(on);
  // The printer is returned as the list spells it, not as the statement does.
  for (const std::string& p : printers)
    if (UpperAscii(p) == name) return p;
  return {};
}

// Reads the statement as written rather than its upper-case text and raises only the keywords, so
// the log keeps the user's spelling. The settings are gathered first and applied together at the
// end; words it does not know are skipped.
void MacroPrintSetup(std::string& statement, MacroStatementContext& context) {
  std::string rest = statement;
  if (UpperAscii(GetNextToken(rest)) != "PRINTSETUP") return;
  context.Handled = true;
  if (NeedsDesktop("PRINTSETUP")) return;
  LogMacroText(rest, context);
  // An empty name inside the optional is a choice too, the default printer, which is why an empty
  // string alone could not stand for "not given".
  std::optional<std::string> printer;  // none: left as it is
  MacroOrientation orientation = MacroOrientation::Unchanged;
  // Stays 0 when COPIES is not given; accepted values begin at 1, so the two cannot be confused.
  std::int32_t copies = 0;
  while (!rest.empty()) {
    const std::string word = UpperAscii(GetNextToken(rest));
    if (word.empty()) break;
    if (word == "PRINTER") {
      // GetNextToken left the rest after "=": the name in quotes.
      std::string name;
      if (rest.starts_with('\'')) {
        const std::size_t close = rest.find('\'', 1);
        // With 'My Printer' COPIES=2 the closing quote is at 11: the 10 characters from 1 are the
        // name, and 12 are erased, leaving the COPIES part for the next round. Without a closing
        // quote the rest is dropped and the loop ends.
        if (close != std::string::npos) {
          name = rest.substr(1, close - 1);
          rest.erase(0, close + 1);
        } else {
          rest.clear();
        }
      }
      printer = ChoosePrinter(name, RunHost().PrinterNames());
    } else if (word == "ORIENTATION") {
      // Anything other than PORTRAIT, a missing word included, means landscape.
      orientation = UpperAscii(GetNextToken(rest)) == "PORTRAIT"
                        ? MacroOrientation::Portrait
                        : MacroOrientation::Landscape;
    } else if (word == "COPIES") {
      const std::string value = GetNextToken(rest);
      std::int32_t n = 0;
      // Returning here skips SetUpPrinter, so a bad count also drops a printer or orientation read
      // before it.
      if (!ReadWholeNumber(value, n) || n < 1 || n > 999) {
        SetMacroError("PRINTSETUP COPIES: " + value +
                      " is not a number of copies from 1 to 999.");
        return;
      }
      copies = n;
    }
  }
  RunHost().SetUpPrinter(printer, orientation, copies);
}

}  // namespace kyv
