// MacroDispatch.cpp - reading, cutting and dispatching macro statements,
// with the statements the dispatcher handles itself (QUIT, SOLVE, IMPORT,
// EXPORT, CLEAR, STOP) and those of the log and error recovery.
#include "macros/MacroDispatch.h"

#include <array>
#include <cstdint>

#include "analysis/DataDirectives.h"
#include "compiler/CompileDriver.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroAutomationStatements.h"
#include "macros/MacroCalcStatements.h"
#include "macros/MacroDialogStatements.h"
#include "macros/MacroPlotStatements.h"
#include "macros/MacroFileStatements.h"
#include "macros/MacroPrintStatements.h"
#include "macros/MacroProgramStatements.h"
#include "macros/MacroSettingStatements.h"
#include "macros/MacroShared.h"
#include "macros/MacroStatements.h"
#include "macros/MacroTableStatements.h"
#include "macros/MacroWindowStatements.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// A message argument and a statement in message 359 hold this many
// characters.
inline constexpr std::size_t kStatementShown = 120;
// The recognisers see only this many characters, in upper case, while the handlers get the whole
// statement. An "=" or a keyword beyond this length does not take part in choosing the handler.
inline constexpr std::size_t kUpperTextCapacity = 255;

using Handler = void (*)(std::string&, MacroStatementContext&);
using Recognizes = bool (*)(std::string_view upper);

// One entry of the dispatch table. `recognizes` gets upper-case text without leading blanks and
// must not depend on letter case; `name` is what MacroKeywordRow returns, also for the other
// spellings that the same row accepts.
struct Row {
  std::string_view name;
  Recognizes recognizes;
  Handler handler;  // null: the statement is not built yet
};

// The word must also end where IsKeywordEnd says so. The recognisers that use a bare starts_with
// accept longer words too, as UPDATEGUESS accepts UPDATEGUESSES.
bool StartsWithWord(std::string_view upper, std::string_view word) {
  return upper.starts_with(word) && IsKeywordEnd(upper, word.size());
}

// Finds the word at any place, inside quoted text as well, so the position of such a row in kRows
// matters more than that of the others.
bool Holds(std::string_view upper, std::string_view word) {
  return upper.find(word) != std::string_view::npos;
}

// The text after the statement's first blank, leading blanks removed.
std::string AfterFirstBlank(std::string_view statement) {
  // A statement without a blank has no argument and gives an empty text; "IMPORT  'a.csv'" gives
  // "'a.csv'".
  const std::size_t blank = statement.find(' ');
  if (blank == std::string_view::npos) return {};
  return std::string(TrimLeadingBlanks(statement.substr(blank + 1)));
}

// Stores the label number that follows ONERROR GOTO. A label that is not a whole number sets an
// error and leaves the stored one unchanged.
void OnErrorStatement(std::string& statement, MacroStatementContext& c) {
  c.Handled = true;
  LogMacroText(statement, c);
  // Skips the seven letters of ONERROR. The result is copied into a string at once, because the
  // trimmed view points into a temporary that ends with this line.
  const std::string rest(TrimLeadingBlanks(c.UpperText.substr(7)));
  if (!rest.starts_with("GOTO")) return;
  const std::string_view label = TrimLeadingBlanks(std::string_view(rest).substr(4));
  std::int32_t number = 0;
  if (ReadWholeNumber(label, number)) {
    OnErrorLabel() = number;
  } else {
    SetNotWholeNumber(label);
  }
}

void QuitStatement(std::string&, MacroStatementContext& c) {
  c.Handled = true;
  LogMacroText("Quitting", c);
  MacroRunState& state = MacroState();
  // In a macro started from the macro window QUIT writes its log line and does nothing more; the
  // macro goes on.
  if (state.origin == MacroOrigin::MacroWindow) return;
  RunHost().Quit();
  // The flag and the error are set after the host was asked to quit, so that the remaining
  // statements do not run.
  state.user_abort = true;
  SetError(kErrUserStop);
}

void SolveStatement(std::string&, MacroStatementContext& c) {
  c.Handled = true;
  LogMacroText("Solving " + G().DocumentFileName, c);
  RunHost().Solve();
  // Whatever block the solver left current, the next statement starts from the main program.
  G().CurrentBlock = G().MainBlock;
}

void ImportStatement(std::string& statement, MacroStatementContext& c) {
  c.Handled = true;
  LogMacroText(statement, c);
  // Set before the import, so the directive works on the main program. The flag passed with it
  // tells IMPORTTEXT from IMPORT.
  G().CurrentBlock = G().MainBlock;
  ImportDirectiveNow(AfterFirstBlank(statement),
                     c.UpperText.starts_with("IMPORTTEXT"));
}

void ExportStatement(std::string& statement, MacroStatementContext& c) {
  c.Handled = true;
  LogMacroText(statement, c);
  std::string argument = AfterFirstBlank(statement);
  // The switches go in front of the user's own argument: "EXPORTTEXT 'a.txt' X" becomes "/Q /N /H
  // 'a.txt' X". Plain EXPORT passes its argument on unchanged.
  if (Holds(c.UpperText, "EXPORTTEXT")) argument = "/Q /N /H " + argument;
  ExportFromMainNow(argument);
}

void ClearStatement(std::string&, MacroStatementContext& c) {
  c.Handled = true;
  // Clearing is done by compiling the equations again, without the summary, rather than by
  // resetting values one by one.
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/true);
}

// Ends the macro like QUIT does, but without asking the host to close the program.
void StopStatement(std::string&, MacroStatementContext& c) {
  c.Handled = true;
  MacroState().user_abort = true;
  SetError(kErrUserStop);
}

void LogStatement(std::string& statement, MacroStatementContext& c) {
  c.Handled = true;
  // Skips "LOG ", whose blank IsLog has already required, so the substr is in range.
  const std::string argument = statement.substr(4);
  Globals& g = G();
  if (UpperAscii(argument) == "OFF") {
    g.MacroLogOn = false;
    LogMacroText("LOG OFF", c);
  } else if (UpperAscii(argument) == "ON") {
    g.MacroLogOn = true;
    LogMacroText("LOG ON", c);
  } else {
    // Any text other than ON and OFF is itself the entry: it is resolved as a string argument and
    // then logged, and the switch stays as it was.
    LogMacroText(ResolveStringArgA(argument), c);
  }
}

bool IsOnError(std::string_view u) { return StartsWithWord(u, "ONERROR"); }
bool IsAssign(std::string_view u) { return u.starts_with("ASSIGN "); }
bool IsUnits(std::string_view u) { return u.starts_with("UNITS "); }
bool IsQuit(std::string_view u) { return StartsWithWord(u, "QUIT"); }
// Its row stands ahead of that of SOLVE, so a table solve is taken before the shorter keyword is
// tried.
bool IsSolveTable(std::string_view u) { return StartsWithWord(u, "SOLVETABLE"); }
bool IsSolve(std::string_view u) { return StartsWithWord(u, "SOLVE"); }
bool IsImport(std::string_view u) {
  return u.starts_with("IMPORTTEXT") || StartsWithWord(u, "IMPORT");
}
bool IsExport(std::string_view u) {
  return StartsWithWord(u, "EXPORT") || u.starts_with("$EXPORT") ||
         u.starts_with("EXPORTTEXT");
}
// The whole statement must be CLEAR. With more words behind it, it passes on to
// IsClearLookupColumn, which accepts "CLEAR LOOKUPCOL".
bool IsClear(std::string_view u) { return TrimSpaces(u) == "CLEAR"; }
bool IsPrint(std::string_view u) { return StartsWithWord(u, "PRINT"); }
// This and the four tests after it match only the beginning of the word, so longer endings pass as
// well. They share MacroSaveTable and stand ahead of the row for plain SAVE.
bool IsSaveSol(std::string_view u) { return u.starts_with("SAVESOL"); }
bool IsSaveTable(std::string_view u) { return u.starts_with("SAVETABLE"); }
bool IsSaveLook(std::string_view u) { return u.starts_with("SAVELOOK"); }
bool IsSaveArr(std::string_view u) { return u.starts_with("SAVEARR"); }
bool IsSaveInt(std::string_view u) { return u.starts_with("SAVEINT"); }
bool IsNewTable(std::string_view u) { return u.starts_with("NEWTABLE"); }
bool IsAlterVal(std::string_view u) { return u.starts_with("ALTERVAL"); }
// Both kinds of table share one row, so MacroKeywordRow answers DELETEPARAMETRIC for DELETELOOKUP
// too.
bool IsDeleteTable(std::string_view u) {
  return u.starts_with("DELETEPARAMETRIC") || u.starts_with("DELETELOOKUP");
}
bool IsInsertRows(std::string_view u) {
  return u.starts_with("INSERTLOOKUPROW") ||
         u.starts_with("INSERTPARAMETRICROW") ||
         u.starts_with("INSERTPARAMETRICRUN");
}
bool IsLookupColInfo(std::string_view u) {
  return TrimLeadingBlanks(u).starts_with("LOOKUPCOLINFO");
}
bool IsInsertLookupColumn(std::string_view u) {
  return u.starts_with("INSERTLOOKUPCOL");
}
// CLEARLOOKUPCOL, or CLEAR and a word completing it.
bool IsClearLookupColumn(std::string_view u) {
  if (u.starts_with("CLEARLOOKUPCOL")) return true;
  if (!u.starts_with("CLEAR ")) return false;
  // The blanks after CLEAR are dropped before comparing, so "CLEAR  LOOKUPCOL 2" is tested as
  // "CLEARLOOKUPCOL 2".
  return ("CLEAR" + std::string(TrimLeadingBlanks(u.substr(6))))
      .starts_with("CLEARLOOKUPCOL");
}
bool IsOpenLookup(std::string_view u) { return StartsWithWord(u, "OPENLOOKUP"); }
// The bracket is part of the test. Setting a cell usually holds an "=" as well, so this row must
// stay ahead of the general assignment row.
bool IsTableCell(std::string_view u) {
  return u.starts_with("PARAMETRIC[") || u.starts_with("LOOKUP[") ||
         u.starts_with("LOOKUP$[");
}
bool IsVarInfo(std::string_view u) { return u.starts_with("VARINFO"); }
bool IsDefVarInfo(std::string_view u) { return u.starts_with("DEFVARINFO"); }
bool IsLoadLibrary(std::string_view u) { return u.starts_with("LOADLIBRARY"); }
bool IsSave(std::string_view u) { return StartsWithWord(u, "SAVE"); }
bool IsNew(std::string_view u) { return TrimSpaces(u) == "NEW"; }
bool IsPrintSetup(std::string_view u) { return u.starts_with("PRINTSETUP"); }
bool IsStopCrit(std::string_view u) { return u.starts_with("STOPCRIT"); }
bool IsUpdateGuesses(std::string_view u) { return u.starts_with("UPDATEGUESS"); }
bool IsResetGuesses(std::string_view u) { return u.starts_with("RESETGUESS"); }
// The blank is required, so RESETGUESSES does not match here.
bool IsReset(std::string_view u) { return u.starts_with("RESET "); }
bool IsUncertainty(std::string_view u) {
  return StartsWithWord(u, "UNCERTAINTY") ||
         StartsWithWord(u, "UNCERTAINTYTABLE");
}
bool IsLog(std::string_view u) { return u.starts_with("LOG "); }
bool IsStop(std::string_view u) { return u == "STOP"; }
bool IsPause(std::string_view u) {
  // Without a blank, find gives npos and substr returns the whole text. PAUSE alone is therefore
  // recognised, and its handler reports the missing seconds.
  return u.substr(0, u.find(' ')) == "PAUSE";
}
bool IsBeep(std::string_view u) { return StartsWithWord(u, "BEEP"); }
// The keyword may follow "name =". Such a statement holds an "=" and is offered to MacroAssign
// first; it gets here only when that handler leaves it unhandled.
bool HoldsMessageDialog(std::string_view u) {
  return Holds(u, "MESSAGEDIALOG");
}
bool IsSavePlot(std::string_view u) { return u.starts_with("SAVEPLOT "); }
// The statement's first word as the command-line tokenizer cuts it.
std::string FirstWord(std::string_view u) {
  std::string rest(u);
  return GetNextToken(rest);
}
bool IsPaste(std::string_view u) { return FirstWord(u) == "PASTE"; }
bool IsNewLookup(std::string_view u) { return FirstWord(u) == "NEWLOOKUP"; }
bool IsCopy(std::string_view u) { return u.starts_with("COPY "); }
bool IsShow(std::string_view u) {
  const std::string w = FirstWord(u);
  return w == "SHOW" || w == "SHOWWINDOW";
}
bool IsHide(std::string_view u) {
  const std::string w = FirstWord(u);
  return w == "HIDE" || w == "HIDEWINDOW";
}
bool IsCheck(std::string_view u) { return FirstWord(u) == "CHECK"; }
bool IsWord(std::string_view u) { return u.starts_with("WORD."); }
bool IsExcel(std::string_view u) { return u.starts_with("EXCEL."); }
bool IsMatlab(std::string_view u) { return u.starts_with("MATLAB."); }
bool IsXYPlot(std::string_view u) { return IsXYPlotStatement(u); }
bool IsNewContourPlot(std::string_view u) {
  return FirstWordIs(u, "NEWCONTOURPLOT");
}
bool IsModifyAxis(std::string_view u) { return FirstWordIs(u, "MODIFYAXIS"); }
bool IsModifyPlot(std::string_view u) { return FirstWordIs(u, "MODIFYPLOT"); }
bool IsPropPlot(std::string_view u) { return FirstWordIs(u, "PROPPLOT"); }
bool IsAddPlotText(std::string_view u) { return FirstWordIs(u, "ADDPLOTTEXT"); }
bool IsDeletePlot(std::string_view u) { return FirstWordIs(u, "DELETEPLOT"); }
// Matches any "=" in the text, also one in a condition such as "IF (X=2)". The rows below it, IF
// among them, see such a statement only if MacroAssign does not set Handled.
bool HoldsEqual(std::string_view u) { return Holds(u, "="); }
bool HoldsCall(std::string_view u) { return Holds(u, "CALL "); }
bool IsIf(std::string_view u) {
  // The length is tested first because u[2] is read, and that character keeps words that merely
  // begin with IF from matching.
  return u.size() > 2 && u.starts_with("IF") && (u[2] == ' ' || u[2] == '(');
}
bool IsGoto(std::string_view u) {
  return u.starts_with("GOTO ") || u.starts_with("GO TO ");
}

// The blank keeps OPENLOOKUP from being taken by this row, which is the first one tried.
bool Opens(std::string_view u) { return u.starts_with("OPEN "); }
bool IsRun(std::string_view u) { return u.starts_with("RUN "); }
bool IsDelete(std::string_view u) { return u.starts_with("DELETE "); }
bool IsRename(std::string_view u) { return u.starts_with("RENAME "); }
bool HoldsGetDirectory(std::string_view u) { return Holds(u, "GETDIRECTORY"); }
// Stands ahead of the assignment row: the handler may rewrite the statement and leave it
// unhandled, and the rows that follow then get the new text.
bool HoldsGetFirstFile(std::string_view u) {
  return Holds(u, "GETFIRSTFILE$(");
}
bool HoldsGetNextFile(std::string_view u) { return Holds(u, "GETNEXTFILE$"); }
bool IsSetDirectory(std::string_view u) {
  return u.starts_with("SETDIRECTORY(");
}
bool IsLoad(std::string_view u) {
  // The length is tested before u[4] is read. A blank or "#" must follow LOAD, which shuts out
  // LOADLIBRARY.
  if (!u.starts_with("LOAD") || u.size() < 5 || (u[4] != ' ' && u[4] != '#'))
    return false;
  // After any blanks a "#" must come, so "LOAD #2" and "LOAD#2" match, but LOAD with a file name
  // does not.
  return TrimLeadingBlanks(u.substr(4)).starts_with('#');
}

// Every statement handler in the order in which a statement is offered to
// them; the first that recognises it acts. A grammar or a map by first
// word would change which handler wins.
constexpr std::array<Row, 71> kRows = {{
    {"OPEN", Opens, MacroOpen},
    {"ONERROR", IsOnError, OnErrorStatement},
    {"ASSIGN", IsAssign, MacroAssignCommand},
    {"UNITS", IsUnits, MacroUnits},
    {"QUIT", IsQuit, QuitStatement},
    {"SOLVETABLE", IsSolveTable, MacroSolveTable},
    {"SOLVE", IsSolve, SolveStatement},
    {"SAVESOL", IsSaveSol, MacroSaveTable},
    {"SAVETABLE", IsSaveTable, MacroSaveTable},
    {"SAVELOOK", IsSaveLook, MacroSaveTable},
    {"SAVEARR", IsSaveArr, MacroSaveTable},
    {"SAVEINT", IsSaveInt, MacroSaveTable},
    {"IMPORT", IsImport, ImportStatement},
    {"EXPORT", IsExport, ExportStatement},
    {"CLEAR", IsClear, ClearStatement},
    {"NEWTABLE", IsNewTable, MacroNewTable},
    {"ALTERVAL", IsAlterVal, MacroAlterValues},
    {"VARINFO", IsVarInfo, MacroVarInfo},
    {"DEFVARINFO", IsDefVarInfo, MacroDefVarInfo},
    {"LOADLIBRARY", IsLoadLibrary, MacroLoadLibrary},
    {"PRINT", IsPrint, MacroPrint},
    {"SAVE", IsSave, MacroSave},
    {"LOOKUPCOLINFO", IsLookupColInfo, MacroLookupColInfo},
    {"PASTE", IsPaste, MacroPaste},
    {"NEW", IsNew, MacroNew},
    {"UPDATEGUESS", IsUpdateGuesses, MacroUpdateGuesses},
    {"RESETGUESS", IsResetGuesses, MacroResetGuesses},
    {"RESET", IsReset, MacroReset},
    {"PRINTSETUP", IsPrintSetup, MacroPrintSetup},
    {"STOPCRIT", IsStopCrit, MacroStopCrit},
    {"NEWLOOKUP", IsNewLookup, MacroNewLookup},
    {"DELETEPARAMETRIC", IsDeleteTable, MacroDeleteTable},
    {"INSERTLOOKUPCOL", IsInsertLookupColumn, MacroInsertLookupColumn},
    {"INSERTLOOKUPROW", IsInsertRows, MacroInsertRows},
    {"CLEARLOOKUPCOL", IsClearLookupColumn, MacroClearLookupColumn},
    {"OPENLOOKUP", IsOpenLookup, MacroOpenLookup},
    {"NEWXYPLOT", IsXYPlot, MacroXYPlot},
    {"NEWCONTOURPLOT", IsNewContourPlot, MacroNewContourPlot},
    {"MODIFYAXIS", IsModifyAxis, MacroModifyAxis},
    {"MODIFYPLOT", IsModifyPlot, MacroModifyPlot},
    {"PROPPLOT", IsPropPlot, MacroPropPlot},
    {"ADDPLOTTEXT", IsAddPlotText, MacroAddPlotText},
    {"DELETEPLOT", IsDeletePlot, MacroDeletePlot},
    {"PARAMETRIC[", IsTableCell, MacroTableCell},
    {"COPY", IsCopy, MacroCopy},
    {"SHOW", IsShow, MacroShow},
    {"HIDE", IsHide, MacroHide},
    {"WORD.", IsWord, MacroWord},
    {"EXCEL.", IsExcel, MacroExcel},
    {"MATLAB.", IsMatlab, MacroMatlab},
    {"MINIMIZE", IsMinMaxKeyword, MacroMinMax},
    {"UNCERTAINTY", IsUncertainty, MacroUncertainty},
    {"CHECK", IsCheck, MacroCheck},
    {"RUN", IsRun, MacroRun},
    {"PAUSE", IsPause, MacroPause},
    {"DELETE", IsDelete, MacroDelete},
    {"RENAME", IsRename, MacroRename},
    {"GETDIRECTORY", HoldsGetDirectory, MacroGetDirectory},
    {"GETFIRSTFILE$(", HoldsGetFirstFile, MacroGetFirstFile},
    {"GETNEXTFILE$", HoldsGetNextFile, MacroGetNextFile},
    {"assignment", HoldsEqual, MacroAssign},
    {"SETDIRECTORY(", IsSetDirectory, MacroSetDirectory},
    {"CALL", HoldsCall, MacroAssign},
    {"IF", IsIf, MacroIf},
    {"GOTO", IsGoto, MacroGoto},
    {"BEEP", IsBeep, MacroBeep},
    {"LOAD", IsLoad, MacroLoad},
    {"MESSAGEDIALOG", HoldsMessageDialog, MacroMessageDialog},
    {"SAVEPLOT", IsSavePlot, MacroSavePlot},
    {"LOG", IsLog, LogStatement},
    {"STOP", IsStop, StopStatement},
}};

// The character that ends a statement and its length: ";" with a decimal
// point, ": " with a decimal comma.
std::size_t FindSeparator(std::string_view line, std::size_t& length) {
  if (G().DecimalSeparator == '.') {
    length = 1;
    return line.find(';');
  }
  length = 2;
  // The blank is part of the separator, so the colon in a path such as C:\data does not cut the
  // line.
  return line.find(": ");
}

// Whether `text` is a whole number from 1 to `count`.
bool ArgumentNumber(std::string_view text, std::size_t count,
                    std::size_t& n) {
  std::int32_t value = 0;
  // Values below 1 are refused before the cast, which would turn a negative number into a huge
  // one. On failure `n` is not changed; on success n - 1 is a valid index into the arguments.
  if (!ReadWholeNumber(text, value) || value < 1 ||
      static_cast<std::size_t>(value) > count)
    return false;
  n = static_cast<std::size_t>(value);
  return true;
}

// %%n replaced by argument n; the search resumes after the inserted text,
// so an argument holding "%%" is never substituted again.
std::string SubstituteArguments(std::string line,
                                const std::vector<std::string>& arguments) {
  const char separator = G().ArgSeparator;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = line.find("%%", from);
    if (at == std::string::npos) return line;
    std::size_t end = at + 2;
    // The number ends at a blank, at the argument separator or at "..", so both ends of a range
    // such as "%%1..%%2" are replaced.
    while (end < line.size() && line[end] != ' ' && line[end] != separator &&
           line.compare(end, 2, "..") != 0)
      ++end;
    std::size_t n = 0;
    // A placeholder without a valid argument number ends the work: the line is returned with the
    // replacements made so far, and later placeholders stay as written.
    if (!ArgumentNumber(std::string_view(line).substr(at + 2, end - at - 2),
                        arguments.size(), n))
      return line;
    const std::string& argument = arguments[n - 1];
    const std::string_view lead = TrimLeadingBlanks(argument);
    const char first = lead.empty() ? ' ' : UpperAscii(lead[0]);
    // A word goes in as a quoted text.
    std::string inserted = argument;
    // The first character that is not blank decides: steam goes in as "'steam' " with a blank
    // behind it, while 12 or a text already in quotes goes in unchanged.
    if (first >= 'A' && first <= 'Z') {
      inserted = '\'';
      inserted.append(TrimSpaces(argument)).append("' ");
    }
    // With the argument 3, "PAUSE %%1" has its placeholder at 6 to 9; it becomes "PAUSE 3" and the
    // search goes on from 7.
    line.replace(at, end - at, inserted);
    from = at + inserted.size();
  }
}

}  // namespace

// Gives the next statement to run. Waiting statements in `pending` come first and are returned as
// they are, with no comment cut, no arguments put in and no change of `next_line`. The caller must
// make sure that a line is left, since `next_line` is not checked against the end.
std::string ReadMacroStatement(MacroRunState& state) {
  // An error of the statement before is dropped here, so the caller must have dealt with it before
  // reading on.
  ClearError();
  if (!state.pending.empty()) {
    std::string statement = std::move(state.pending.front());
    state.pending.erase(state.pending.begin());
    return statement;
  }
  // Works on a copy: the stored line keeps its comment and placeholders and reads the same when a
  // jump comes back to it.
  std::string line = state.lines[static_cast<std::size_t>(state.next_line)];
  ++state.next_line;
  state.no_log_mark = false;
  const std::size_t comment = line.find("//");
  if (comment == 0) {
    // A line that is all comment becomes one blank, which ExecuteMacroStatement passes over
    // without an error.
    line = " ";
  } else if (comment != std::string::npos) {
    // Read before the comment is erased. The mark must follow the statement directly as "//NOLOG"
    // in capitals, seven characters; it holds for this line only, as it is reset with each line
    // read.
    state.no_log_mark = line.compare(comment, 7, "//NOLOG") == 0;
    line.erase(comment);
  }
  // Done after the comment is cut, so placeholders in a comment are not looked at and an argument
  // that holds "//" is kept whole.
  if (!state.arguments.empty())
    line = SubstituteArguments(std::move(line), state.arguments);
  return line;
}

// Runs the statements of one line from left to right. The first error ends the line, so what
// stands behind a failed statement is not run.
void ExecuteMacroLine(std::string_view line, bool log) {
  std::string rest(line);
  while (true) {
    std::size_t length = 0;
    const std::size_t at = FindSeparator(rest, length);
    if (at == std::string::npos) {
      ExecuteMacroStatement(rest, log);
      return;
    }
    ExecuteMacroStatement(rest.substr(0, at), log);
    // Steps over one character of the separator; the blank of ": " goes with the trimming. A
    // separator at the end of the line leaves nothing, and no empty statement is run.
    rest = std::string(TrimSpaces(std::string_view(rest).substr(at + 1)));
    if (rest.empty() || HasError()) return;
  }
}

// Offers one statement to the rows of kRows in order until a handler sets Handled. A statement
// that no handler takes is an error unless it is blank.
void ExecuteMacroStatement(std::string statement, bool log) {
  MacroRunState& state = MacroState();
  // Asked before each statement, so a stop request also takes effect between two statements of the
  // same line.
  if (RunHost().StopRequested()) {
    state.user_abort = true;
    SetError(kErrUserStop);
    return;
  }
  MacroStatementContext context;
  context.LogIt = log;
  // The recognisers test from the first character, so leading blanks must go before the upper-case
  // text is made. Handlers may also rely on positions in that text fitting `statement`.
  statement = std::string(TrimLeadingBlanks(statement));
  context.UpperText = UpperAscii(CutText(statement, kUpperTextCapacity));
  for (const Row& row : kRows) {
    if (row.handler == nullptr || !row.recognizes(context.UpperText)) continue;
    row.handler(statement, context);
    // A handler may decline by leaving Handled false. The search then goes on with the rows below,
    // never back to the top, so a rewritten statement can only be taken by a later row.
    if (context.Handled) return;
    // GETFIRSTFILE$ and GETNEXTFILE$ hand on the statement they rewrote.
    context.UpperText = UpperAscii(CutText(statement, kUpperTextCapacity));
  }
  if (!TrimSpaces(statement).empty())
    SetError(kErrUnrecognizedCommand, CutText(statement, kStatementShown));
}

// Tells which row would be offered the statement first, without running anything; that row's
// handler may still decline it. Names are shared within a row, so MAXIMIZE gives MINIMIZE. The
// view returned points into the constant table, not into the local text, and is empty when no row
// matches.
std::string_view MacroKeywordRow(std::string_view statement) {
  const std::string upper = UpperAscii(TrimLeadingBlanks(statement));
  for (const Row& row : kRows)
    if (row.handler != nullptr && row.recognizes(upper)) return row.name;
  return {};
}

}  // namespace kyv
