// MacroWindowStatements.cpp - SHOW, HIDE, COPY, PASTE, NEWLOOKUP and
// CHECK. Words come off the front of the upper-case statement as the
// command-line tokenizer cuts them, so 'NAME=x' and 'NAME x' read alike.
#include "macros/MacroWindowStatements.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/settings/SearchFolders.h"
#include "core/text/TextRoutines.h"
#include "entry/EngineEntry.h"
#include "macros/MacroRun.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "platform/Services.h"
#include "plots/model/PlotList.h"
#include "solution/SolutionText.h"
#include "tables/NewLookup.h"
#include "tables/TableClipboard.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

// Runs the macro statements that show or hide windows, copy and paste, make a Lookup table and
// compile the equations. Most statements work on their own copy of the upper-case text and eat it
// word by word, so the order in which helpers take words decides what a word means. SHOW and HIDE
// only gather a plan from the slots the host describes, then hand it over in one call. COPY and
// PASTE of tables first make the wanted tab current, then set the form's Selection, then pass the
// form to the clipboard routine. Helpers that meet a bad number set the shared error state and
// return nothing, and their callers stop on that.
bool Begins(std::string_view word, std::string_view prefix) {
  return word.starts_with(prefix);
}

// Looks at the first character only, so "2X" passes and "-3" does not. PASTE and NEWLOOKUP use it
// to tell a number from a name; the full check comes later from ReadWholeNumber.
bool MacroWindowStatementsStartsNumber(std::string_view s) {
  return !s.empty() &&
         ((s[0] >= '0' && s[0] <= '9') || s[0] == G().DecimalSeparator);
}

// The main program's variable `name` when it has a value; null otherwise.
const VariableRec* VariableWithValue(std::string_view name) {
  // A null result covers an absent main program, an empty or unknown name and a variable without a
  // value alike. The error state is cleared after the lookup, so asking about a word that is no
  // variable leaves no error behind.
  const BlockRec* main = G().MainBlock;
  if (main == nullptr || name.empty()) return nullptr;
  const std::int32_t n = GetVarNo(*main, name);
  ClearError();
  const VariableRec* v = VariableAt(*main, n);
  return v != nullptr && v->InUse < 0 ? v : nullptr;
}

// `word`, or the text of the string variable with a value it names.
std::string MacroWindowStatementsStringVariableText(const std::string& word) {
  // The "$" test comes first, so ordinary words are never looked up as variables. A word whose
  // text can't be had is returned as it stands, without an error.
  if (!word.ends_with('$') || VariableWithValue(word) == nullptr) return word;
  return StringOfVariable(word).value_or(word);
}

// Current residuals are enough on their own, so the Solution window and its copy can be available
// even when ResultsCurrent is false.
bool ResultsExist() { return ResultsCurrent() || G().ResidualsCurrent; }

// Returns a borrowed pointer, null while the kind has no window. The TableForms entry keeps
// ownership.
TableFormRec* MacroWindowStatementsWindowOf(std::int32_t kind) {
  return TableForms()[static_cast<std::size_t>(kind)].get();
}

// Makes the table `name` (any case) of the window's kind current; false
// when it has none of that name.
bool SelectTab(TableFormRec& form, std::string_view name) {
  // Table positions count from 1 and tabs from 0, so position 3 is tab 2. A table that is already
  // current is not switched to again, but still counts as found.
  const std::int32_t at = TablePositionNamed(form.TN, name);
  if (at <= 0) return false;
  if (form.MultipleTableID() != at) SwitchTableTab(form, at - 1);
  return true;
}

// The whole number after the first character of `word`; none with error
// 100 naming the word.
std::optional<std::int32_t> NumberAfterLetter(std::string_view word) {
  // The word must have at least one character, since substr(1) throws on an empty one; both
  // callers check this first. "R12" gives 12, while "R1X" sets the error and gives none.
  std::int32_t n = 0;
  if (ReadWholeNumber(word.substr(1), n)) return n;
  SetNotWholeNumber(word);
  return std::nullopt;
}

// ------------------------------------------------------------ SHOW, HIDE

// A tab word of SHOW: its text (a string variable's, without quotes, upper
// case) and, when it begins with a digit 1 to 9, its number (0 when it is
// no whole number).
struct TabWord {
  std::string name;
  std::int32_t number = 0;
};

// Takes one word off `rest`. The digit test runs before the quotes come off, so a word still in
// quotes gets no number and can match by caption only.
TabWord ReadWindowTabArg(std::string& rest) {
  TabWord tab;
  std::string word = GetNextToken(rest);
  if (word.ends_with('$'))
    if (std::optional<std::string> text = StringOfVariable(word)) word = *text;
  // Zero is written back after a failed read, so TabOf can take any number above 0 as a usable
  // one.
  if (!word.empty() && word[0] >= '1' && word[0] <= '9')
    if (!ReadWholeNumber(word, tab.number)) tab.number = 0;
  tab.name = UpperAscii(DeleteQuotes(word));
  return tab;
}

// The tab of a table or the Plot window that `tab` selects: only among
// several, the caption it equals, else tab `number`; -1 for none.
int TabOf(const std::vector<std::string>& captions, const TabWord& tab) {
  // With fewer than two tabs there is nothing to choose, and -1 leaves the window's tab alone.
  // Captions are tried before the number: with tabs A, 3 and B the word 3 selects index 1, the tab
  // captioned 3, and not the third tab.
  if (captions.size() < 2) return -1;
  for (std::size_t i = 0; i < captions.size(); ++i)
    if (UpperAscii(captions[i]) == tab.name) return static_cast<int>(i);
  if (tab.number > 0 && static_cast<std::size_t>(tab.number) <= captions.size())
    return tab.number - 1;
  return -1;
}

// What SHOW and HIDE start from: the words after the statement's own,
// its window word, and the windows the host has.
struct WindowStatement {
  std::string rest;
  std::string word;
  WindowSlotsRec windows;
};

WindowStatement ReadWindowStatement(const MacroStatementContext& context,
                                    MacroHost& host) {
  // Works on a copy of the upper-case text, so the context stays whole for the log line written
  // later. The first word dropped is SHOW or HIDE itself.
  WindowStatement w;
  w.rest = context.UpperText;
  (void)GetNextToken(w.rest);
  w.word = GetNextToken(w.rest);
  host.DescribeWindows(w.windows);
  return w;
}

}  // namespace

// The answer for a host that doesn't override it, taken from the models alone. Table captions are
// appended, so the record must come in with empty lists, as ReadWindowStatement's fresh one does.
void MacroHost::DescribeWindows(WindowSlotsRec& windows) {
  windows.Filled[kSlotEquations] = true;
  windows.Filled[kSlotFormatted] = true;
  windows.Filled[kSlotSolution] = ResultsExist();
  windows.Filled[kSlotResiduals] = ResultsExist();
  windows.Filled[kSlotComputationalFlow] = ResultsExist();
  const std::pair<int, std::int32_t> tables[] = {
      {kSlotParametric, kParametricKind},
      {kSlotLookup, kLookupKind},
      {kSlotArrays, kArraysKind},
      {kSlotIntegral, kIntegralKind}};
  for (const auto& [slot, kind] : tables) {
    // A kind's captions are listed even when its window is absent, so callers must test Filled
    // before they rely on a slot.
    windows.Filled[slot] = MacroWindowStatementsWindowOf(kind) != nullptr;
    for (const auto& table : TableData().TableLists[kind])
      windows.TabCaptions[slot].push_back(table->Name);
  }
  windows.Filled[kSlotPlot] = !PlotFormState().PlotList.empty();
  windows.TabCaptions[kSlotPlot] = PlotFormState().PlotTabs;
  windows.Filled[kSlotDiagram] = true;
  // The single empty caption is entry 0, the Diagram window itself. MacroShow looks for children
  // from entry 1 on, so here a named child is never found.
  windows.TabCaptions[kSlotDiagram] = {""};
}

void MacroShow(std::string& statement, MacroStatementContext& context) {
  (void)statement;
  // Reads the window word by prefix, so "PARAM" and "PARAMETRIC" do the same. A word whose window
  // isn't available falls through the whole chain, which leaves the plan empty and raises no
  // error.
  context.Handled = true;
  MacroHost& host = RunHost();
  WindowStatement read = ReadWindowStatement(context, host);
  std::string& rest = read.rest;
  const std::string& word = read.word;
  const WindowSlotsRec& windows = read.windows;
  MacroWindowPlan plan;
  const auto show = [&plan](int slot, int tab = -1) {
    plan.Show.Steps.push_back({slot, tab});
  };
  // For windows with several tables: takes one tab word from `rest`, and shows the window with tab
  // -1 when that word selects nothing.
  const auto table = [&](int slot) {
    const TabWord tab = ReadWindowTabArg(rest);
    show(slot, TabOf(windows.TabCaptions[slot], tab));
    plan.ForgetFrontWindow = true;
  };
  const bool residuals = ResultsExist();
  if (Begins(word, "KYV")) {
    plan.MainWindow = true;
  } else if (Begins(word, "PROGRESS")) {
    // Sets a flag and adds nothing to the plan, so the host is not called for this word.
    G().ShowProgressInMacro = true;
  } else if (Begins(word, "EQUATION")) {
    show(kSlotEquations);
  } else if (Begins(word, "FORMAT")) {
    show(kSlotFormatted);
  } else if (Begins(word, "SOLUTION") && ResultsExist()) {
    // Unlike the other windows, a Solution tab is matched by the start of its caption. With
    // captions MAIN and MIXER the word M matches both and index 1 remains.
    int selected = -1;
    if (!TrimSpaces(rest).empty()) {
      const TabWord tab = ReadWindowTabArg(rest);
      const std::vector<std::string>& captions =
          windows.TabCaptions[kSlotSolution];
      // Each tab that begins with the word in turn: the last one stays.
      for (std::size_t i = 0; i < captions.size(); ++i)
        if (UpperAscii(captions[i]).starts_with(tab.name))
          selected = static_cast<int>(i);
    }
    show(kSlotSolution, selected);
  } else if (Begins(word, "RESID") && residuals) {
    show(kSlotResiduals);
  } else if (Begins(word, "COMP") && residuals) {
    show(kSlotComputationalFlow);
  } else if (Begins(word, "PARAM") && windows.Filled[kSlotParametric]) {
    table(kSlotParametric);
  } else if (Begins(word, "LOOK") && windows.Filled[kSlotLookup]) {
    table(kSlotLookup);
  } else if (Begins(word, "ARRAY") && windows.Filled[kSlotArrays]) {
    show(kSlotArrays);
  } else if (Begins(word, "INTEG") && windows.Filled[kSlotIntegral]) {
    show(kSlotIntegral);
  } else if (Begins(word, "DIAG")) {
    const std::string name = UpperAscii(DeleteQuotes(GetNextToken(rest)));
    const std::vector<std::string>& children =
        windows.TabCaptions[kSlotDiagram];
    // A child name that matches nothing adds no step, so the Diagram window is not shown in its
    // place. An empty name or MAIN shows the window itself.
    if (!name.empty() && name != "MAIN") {
      // Entry 0 stands for the Diagram window itself.
      for (std::size_t i = 1; i < children.size(); ++i)
        if (UpperAscii(children[i]) == name)
          show(kSlotDiagram, static_cast<int>(i));
    } else {
      show(kSlotDiagram);
    }
  } else if (Begins(word, "PLOT")) {
    const TabWord tab = ReadWindowTabArg(rest);
    if (windows.Filled[kSlotPlot])
      show(kSlotPlot, TabOf(windows.TabCaptions[kSlotPlot], tab));
  }
  LogMacroText(context.UpperText, context);
  // Reading a tab word can set an error, for instance through a string variable; the plan is then
  // dropped as a whole. The statement is already in the log by this point.
  if (!plan.Empty() && !HasError()) host.ShowWindows(plan);
}

void MacroHide(std::string& statement, MacroStatementContext& context) {
  (void)statement;
  context.Handled = true;
  MacroHost& host = RunHost();
  WindowStatement read = ReadWindowStatement(context, host);
  const std::string& word = read.word;
  const WindowSlotsRec& windows = read.windows;
  MacroWindowPlan plan;
  // A slot that isn't filled adds nothing, so hiding an absent window is a quiet no-op. The main
  // window has no slot and goes through its own flag.
  const auto hide = [&](int slot) {
    if (windows.Filled[slot]) plan.Hide.Close.push_back(slot);
  };
  if (Begins(word, "KYV"))
    plan.MainWindow = true;
  else if (Begins(word, "EQUATION"))
    hide(kSlotEquations);
  else if (Begins(word, "FORMAT"))
    hide(kSlotFormatted);
  else if (Begins(word, "SOLUTION"))
    hide(kSlotSolution);
  else if (Begins(word, "RESID"))
    hide(kSlotResiduals);
  // This test stands apart from the chains around it, but a word beginning with COMP matches none
  // of their prefixes, so at most one window is hidden.
  if (Begins(word, "COMP")) hide(kSlotComputationalFlow);
  if (Begins(word, "PARAM"))
    hide(kSlotParametric);
  else if (Begins(word, "LOOK"))
    hide(kSlotLookup);
  else if (Begins(word, "ARRAY"))
    hide(kSlotArrays);
  else if (Begins(word, "INTEG"))
    hide(kSlotIntegral);
  else if (Begins(word, "DIAG"))
    hide(kSlotDiagram);
  else if (Begins(word, "PLOT"))
    hide(kSlotPlot);
  LogMacroText(context.UpperText, context);
  if (!plan.Empty()) host.HideWindows(plan);
}

// ------------------------------------------------------------------ COPY

namespace {

// A table-name word: a string variable's text, without quotes, folders
// or a table file's extension.
std::string ReadTableNameArg(std::string& rest) {
  // Takes one word off `rest`. Quotes go before the folders and the extension: 'C:\DATA\FLOWS.LKT'
  // becomes FLOWS.
  std::string word = GetNextToken(rest);
  if (const std::size_t dollar = word.find('$');
      dollar != std::string::npos && dollar + 1 == word.size())
    if (std::optional<std::string> text = StringOfVariable(word)) word = *text;
  word = DeleteQuotes(word);
  if (const std::size_t slash = word.find_last_of('\\');
      slash != std::string::npos)
    word.erase(0, slash + 1);
  // A slash that ends the word is kept, since cutting after it would leave no name.
  if (const std::size_t slash = word.find_last_of('/');
      slash != std::string::npos && slash + 1 < word.size())
    word.erase(0, slash + 1);
  // The upper-case copy serves only the search; the cut is made in `word`, which keeps its own
  // case. The first listed extension found anywhere in the name ends it there.
  const std::string upper = UpperAscii(word);
  for (const char* extension : {".CSV", ".LKT", ".DAT", ".TXT"}) {
    if (const std::size_t at = upper.find(extension); at != std::string::npos) {
      word.erase(at);
      break;
    }
  }
  return word;
}

// Copies the rows and columns the rest of the statement names (all by
// default), cut to the table, of the window's current table.
void CopyTableRange(TableFormRec& form, bool with_headers, std::string rest) {
  // The first R or C word sets the start and the next one the end, so a lone "R3" means row 3 to
  // the last row. In a table of 10 rows and 4 columns, "R2 C1:R20 C3" gives rows 2 to 10 and
  // columns 1 to 3.
  const TableDataArea& data = TableData();
  const std::int32_t rows = data.TableNR[static_cast<std::size_t>(form.TN)];
  const std::int32_t columns = data.TableNC[static_cast<std::size_t>(form.TN)];
  std::int32_t first_row = 1, last_row = rows, first_col = 1,
               last_col = columns;
  bool row_seen = false, col_seen = false;
  while (!TrimSpaces(rest).empty()) {
    std::string word =
        MacroWindowStatementsStringVariableText(GetNextToken(rest));
    // "C1:R5" is read as C1, and R5 goes back to the front of `rest` as a word of its own. Without
    // this the number after C would be "1:R5" and fail.
    if (const std::size_t colon = word.find(':'); colon != std::string::npos) {
      rest = word.substr(colon + 1) + " " + rest;
      word.erase(colon);
    }
    word = std::string(TrimSpaces(word));
    // Words that begin with neither letter are passed over without an error.
    if (word.empty() || (word[0] != 'R' && word[0] != 'C')) continue;
    const std::optional<std::int32_t> n = NumberAfterLetter(word);
    if (!n) return;
    if (word[0] == 'R') {
      (row_seen ? last_row : first_row) = *n;
      row_seen = true;
    } else {
      (col_seen ? last_col : first_col) = *n;
      col_seen = true;
    }
  }
  // TRect takes left, top, right, bottom, so columns come before rows. Starts are raised to 1 and
  // ends lowered to the table's size; a start past the end is not moved back.
  form.Selection = TRect{std::max(first_col, 1), std::max(first_row, 1),
                         std::min(last_col, columns), std::min(last_row, rows)};
  CopyTtoClip(form, with_headers, /*eformat=*/true);
}

// Full words only, unlike the prefix tests for other COPY targets. 0 means no table, and MacroCopy
// then goes on to those tests.
std::int32_t TableKindOf(std::string_view word) {
  if (word == "PARAMETRICTABLE") return kParametricKind;
  if (word == "LOOKUPTABLE") return kLookupKind;
  // The table window records its copies of the Arrays table so.
  if (word == "ARRAYSTABLE" || word == "ARRAYTABLE") return kArraysKind;
  if (word == "INTEGRALTABLE") return kIntegralKind;
  return 0;
}

void CopyTable(std::int32_t kind, bool with_headers, std::string rest) {
  TableFormRec* form = MacroWindowStatementsWindowOf(kind);
  if (form == nullptr) return;
  // For these two kinds the first word is always taken as the table name and not put back. A name
  // that matches no table leaves the current tab in place.
  if (kind == kParametricKind || kind == kLookupKind) {
    std::string name = ReadTableNameArg(rest);
    if (kind == kLookupKind) name = ResolveStringArg(name);
    (void)SelectTab(*form, name);
  } else {
    const std::string word = GetNextToken(rest);
    std::string name = word;
    if (kind == kIntegralKind) {
      // ReadTableNameArg eats the text it reads, so it gets a copy; `word` must stay whole in case
      // it has to go back to the range.
      std::string again = word;
      name = ResolveStringArg(ReadTableNameArg(again));
    } else {
      name = ResolveStringArg(word);
    }
    // A word that names no tab belongs to the range.
    if (!SelectTab(*form, name)) {
      // In "ARRAYSTABLE R2 C1", R2 is normally no tab, so it returns to the front of the range and
      // the first tab is used, whichever tab was current.
      rest = word + " " + rest;
      if (form->MultipleTableID() != 1 && HasTables(kind))
        SwitchTableTab(*form, 0);
    }
  }
  // A failed name or tab switch must stop here, or the range would be copied from whichever table
  // happens to be current.
  if (!HasError()) CopyTableRange(*form, with_headers, std::move(rest));
}

// The 0-based start of each line of `text` and its length without the
// line end.
struct TextLine {
  std::int32_t start = 0;
  std::int32_t length = 0;
};
// The result is never empty: empty text gives one line of length 0, and a final line end gives an
// empty last line. "A\nBC\n" gives starts 0, 2, 5 and lengths 1, 2, 0. EquationPosition indexes
// into the list and relies on this.
std::vector<TextLine> LinesOf(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    lines.push_back({static_cast<std::int32_t>(from),
                     static_cast<std::int32_t>(stop - from)});
    if (end == std::string_view::npos) return lines;
    from = end + 1;
  }
}

// The 0-based character `position` names: "L<line>[C<column>]" (a column
// past the line's end is its last character, a line past the text the
// text's end) or a 1-based character number.
std::optional<std::int32_t> EquationPosition(std::string_view position) {
  // With the text "A=1\nB=22", of size 8, "L2C3" gives 4 + 3 - 1 = 6, "L2C9" is cut to column 4
  // and gives 7, "L5" gives 8 and plain "5" gives 4. The result can equal the size, so it isn't
  // always a valid index.
  const std::string& text = G().EquationsText.Text;
  const auto size = static_cast<std::int32_t>(text.size());
  std::int32_t n = 0;
  if (!position.starts_with('L')) {
    if (!ReadWholeNumber(position, n)) {
      SetNotWholeNumber(position);
      return std::nullopt;
    }
    return std::clamp(n - 1, 0, size);
  }
  const std::size_t c = position.find('C');
  std::int32_t column = 1;
  // The length c - 1 leaves out the leading L: in "L12C4" the C is at 3, so two characters, "12",
  // are read. Without a C the column stays 1.
  if (!ReadWholeNumber(
          position.substr(
              1, c == std::string_view::npos ? std::string_view::npos : c - 1),
          n) ||
      (c != std::string_view::npos &&
       !ReadWholeNumber(position.substr(c + 1), column))) {
    SetNotWholeNumber(position);
    return std::nullopt;
  }
  const std::vector<TextLine> lines = LinesOf(text);
  if (n > static_cast<std::int32_t>(lines.size())) return size;
  const TextLine& line = lines[static_cast<std::size_t>(std::max(n, 1) - 1)];
  column = std::clamp(column, 1, std::max(line.length, 1));
  return std::min(line.start + column - 1, size);
}

// The position text of COPY EQUATIONS: the words joined, a ":" after the
// first appended word that begins with "C".
std::string EquationPositionText(std::string rest) {
  // The words L3, C1, L7 and C20 join to "L3C1:L7C20", the form SelectEquationRange splits. Only
  // one colon is put in, after the start's column, and the end's column gets none.
  std::string position = GetNextToken(rest);
  bool colon = false;
  while (!TrimSpaces(rest).empty()) {
    const std::string word = GetNextToken(rest);
    position += word;
    if (!colon && word.starts_with('C')) {
      position += ':';
      colon = true;
    }
  }
  return position;
}

// Pictures need the desktop, so its absence is an error, while a tab that isn't found simply
// copies nothing.
void CopyPlot(std::string rest) {
  MacroHost& host = RunHost();
  if (!host.HasDesktop()) {
    SetError(kErrNeedsDesktop, "COPY PLOT");
    return;
  }
  const std::string word = ResolveStringArg(GetNextToken(rest));
  const std::vector<std::string>& tabs = PlotFormState().PlotTabs;
  std::int32_t n = 0;
  if (!ReadWholeNumber(word, n)) n = 0;
  int tab = -1;
  // The number is tried before the captions, the reverse of SHOW. With three tabs the word 2 is
  // the second one whatever the captions say, and 7 is only looked for as a caption.
  if (n >= 1 && static_cast<std::size_t>(n) <= tabs.size()) {
    tab = n - 1;
  } else {
    for (std::size_t i = 0; i < tabs.size() && tab < 0; ++i)
      if (UpperAscii(tabs[i]) == word) tab = static_cast<int>(i);
  }
  if (tab >= 0) (void)host.CopyPlotPicture(tab);
}

}  // namespace

bool SelectEquationRange(std::string_view position, std::int32_t& start,
                         std::int32_t& length) {
  const auto size = static_cast<std::int32_t>(G().EquationsText.Text.size());
  const std::size_t colon = position.find(':');
  const std::string_view first = position.substr(0, colon);
  const std::string_view last = colon == std::string_view::npos
                                    ? std::string_view()
                                    : position.substr(colon + 1);
  std::optional<std::int32_t> from = std::int32_t{0};
  if (!first.empty()) from = EquationPosition(first);
  if (!from) return false;
  start = *from;
  length = size - start;
  if (!last.empty()) {
    const std::optional<std::int32_t> to = EquationPosition(last);
    if (!to) return false;
    // The end character is included: "3:5" gives start 2 and end 4, so 4 - 2 + 1 = 3 characters.
    // An end before the start, as in "5:3", gives -1 and is ignored, which leaves the range
    // running to the text's end.
    const std::int32_t wanted = *to - start + 1;
    if (wanted >= 0 && wanted <= size - start) length = wanted;
  }
  return true;
}

void MacroCopy(std::string& statement, MacroStatementContext& context) {
  (void)statement;
  context.Handled = true;
  LogMacroText(context.UpperText, context);
  std::string rest = context.UpperText;
  (void)GetNextToken(rest);
  std::string target = GetNextToken(rest);
  bool with_headers = false;
  // The header switch counts only directly after COPY; later in the statement it is just another
  // word of the range or position.
  if (target == "/H") {
    with_headers = true;
    target = GetNextToken(rest);
  }
  if (const std::int32_t kind = TableKindOf(target); kind != 0) {
    CopyTable(kind, with_headers, std::move(rest));
  } else if (Begins(target, "EQUATION")) {
    std::int32_t start = 0, length = 0;
    if (SelectEquationRange(EquationPositionText(std::move(rest)), start,
                            length))
      G().services->SetClipboardText(G().EquationsText.Text.substr(
          static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
  } else if (Begins(target, "SOLUTION")) {
    if (ResultsExist()) G().services->SetClipboardText(SolutionCopyText());
  } else if (Begins(target, "PLOT")) {
    CopyPlot(std::move(rest));
  } else if (Begins(target, "DIAG")) {
    if (!RunHost().HasDesktop()) SetError(kErrNeedsDesktop, "COPY DIAGRAM");
  }
}

// ------------------------------------------------------------- PASTE

void MacroPaste(std::string& statement, MacroStatementContext& context) {
  (void)statement;
  context.Handled = true;
  std::string rest = context.UpperText;
  (void)GetNextToken(rest);
  // The words may come in any number, but the table kind must stand before the table's name,
  // because names are looked up only once `form` is set. A repeated R or C word replaces the
  // earlier one, and without them the paste starts at row 1, column 1.
  TableFormRec* form = nullptr;
  std::int32_t row = 1, column = 1;
  bool add_rows = false;
  while (!TrimSpaces(rest).empty()) {
    std::string word = GetNextToken(rest);
    if (word == "/A") {
      add_rows = true;
      continue;
    }
    if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'')
      word = word.substr(1, word.size() - 2);
    if (word == "PARAMETRIC" &&
        MacroWindowStatementsWindowOf(kParametricKind) != nullptr) {
      form = MacroWindowStatementsWindowOf(kParametricKind);
    } else if (word == "LOOKUP" &&
               MacroWindowStatementsWindowOf(kLookupKind) != nullptr) {
      // The next test does its work in the condition: SelectTab switches the tab, so the branch
      // stays empty. It comes before the cell test, so a table named R2 is selected and not read
      // as row 2. The digit test after it keeps words such as ROOM from raising a number error.
      form = MacroWindowStatementsWindowOf(kLookupKind);
    } else if (form != nullptr && SelectTab(*form, word)) {
    } else if (word.size() >= 2 && (word[0] == 'R' || word[0] == 'C') &&
               MacroWindowStatementsStartsNumber(word.substr(1))) {
      const std::optional<std::int32_t> n = NumberAfterLetter(word);
      if (!n) return;
      (word[0] == 'R' ? row : column) = *n;
    }
  }
  // Without a window for the named kind nothing is pasted or logged, and no error is set.
  if (form == nullptr) return;
  LogMacroText(context.UpperText, context);
  // Both corners are the same cell, the upper left one of the paste; columns come first, as in
  // CopyTableRange.
  form->Selection = TRect{column, row, column, row};
  PasteOptions options;
  options.MacroAddRows = add_rows;
  Paste(*form, options);
}

// ---------------------------------------------------------- NEWLOOKUP

namespace {

// A count after ROWS or COLS: a whole number, or the rounded value of a
// variable with a value; error 321 otherwise (and 0).
std::int32_t ReadCount(const std::string& word) {
  // Negative counts become 0. A variable worth 4.6 gives 5, and a value that doesn't fit 32 bits
  // ends in the same error as an undefined name. "-3" doesn't start as a number, so it is looked
  // up as a name.
  std::int32_t n = 0;
  if (MacroWindowStatementsStartsNumber(word)) {
    if (!ReadWholeNumber(word, n)) SetNotWholeNumber(word);
    return std::max(n, 0);
  }
  if (const VariableRec* v = VariableWithValue(word))
    if (const std::optional<std::int32_t> r = RoundToInt32(v->Value))
      return std::max(*r, 0);
  SetError(kErrNotDefinedYet, word);
  return 0;
}

}  // namespace

void MacroNewLookup(std::string& statement, MacroStatementContext& context) {
  (void)statement;
  context.Handled = true;
  std::string rest = context.UpperText;
  (void)GetNextToken(rest);
  std::string name = GetNextToken(rest);
  // A quoted name is taken literally, so 'A$' names the table A$, while a bare A$ stands for that
  // variable's text.
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
    name = name.substr(1, name.size() - 2);
  else
    name = MacroWindowStatementsStringVariableText(name);
  // A taken name is logged and skipped without an error, so the existing table stays as it is.
  if (LookupNameTaken(name)) {
    LogMacroText("A Lookup table with name " + name +
                     " already exists.  This macro command was skipped.",
                 context);
    return;
  }
  // ROWS and COLS may come in either order; one left out counts as 0, and other words are passed
  // over.
  std::int32_t rows = 0, columns = 0;
  while (!TrimSpaces(rest).empty()) {
    const std::string word = GetNextToken(rest);
    if (word == "ROWS")
      rows = ReadCount(GetNextToken(rest));
    else if (word == "COLS")
      columns = ReadCount(GetNextToken(rest));
  }
  // The table is made also after a bad count; that error ends the run.
  const ErrorStateRec pending = ErrorState();
  // The count's error is set aside so that HasError below speaks for the set-up alone.
  ClearError();
  (void)SetUpLookupTable(rows, columns, name);
  // Put back only when the set-up raised nothing, so that a newer error from it isn't overwritten
  // by the older one.
  if (!HasError()) ErrorState() = pending;
  LogMacroText("New Lookup Table '" + name + "' with " + std::to_string(rows) +
                   " rows and " + std::to_string(columns) + " columns.",
               context);
}

// -------------------------------------------------------------- CHECK

void MacroCheck(std::string& statement, MacroStatementContext& context) {
  // Reads the statement as given and upper-cases only its first word. Any other word returns with
  // Handled untouched, so the statement remains open to other handlers.
  std::string rest = statement;
  if (UpperAscii(GetNextToken(rest)) != "CHECK") return;
  context.Handled = true;
  LogMacroText("CHECK", context);
  // An error left from earlier must not be taken for a result of this compile.
  ClearError();
  (void)CompileIfChanged(/*update_residuals=*/true);
}

}  // namespace kyv
