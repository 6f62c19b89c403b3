// MacroAutomationStatements.cpp - WORD., EXCEL. and MATLAB.: each
// statement's arguments checked first, then the connection (after the
// run's question about starting programs) and the member calls in their
// fixed order on the automation host.
#include "macros/MacroAutomationStatements.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/TextRoutines.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "platform/Services.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

using Args = std::vector<AutomationArg>;

// Each name serves three uses in Connect: the host's lookup key, the program named in the run's
// question, and the fallback error text.
inline constexpr std::string_view kWordName = "Word.Application";
inline constexpr std::string_view kExcelName = "EXCEL.Application";
inline constexpr std::string_view kMatlabName = "MATLAB.Application";
// MacroMatlab cuts the reply to this length before it removes newlines and outer blanks, so the
// logged text can be shorter.
inline constexpr std::size_t kResponseShown = 255;

// One member call, or a property set with the single argument as value.
struct Step {
  // Only a view is kept, so the name must outlive the CallPath call; the callers pass string
  // literals.
  std::string_view member;
  Args args{};
  // When true, CallPath takes args.front() as the value, so `args` must then hold an argument.
  bool set = false;
};

AutomationArg Text(std::string value) {
  return AutomationArg::OfText(std::move(value));
}

// Calls `steps` in turn, each on the object the one before returned,
// the first on `root`; the last call's result text, none with error 100
// naming `shown` when a call fails or there is no connection.
std::optional<std::string> CallPath(AutomationObject root,
                                    std::vector<Step> steps,
                                    std::string_view shown) {
  // A slot is 0 until Connect fills it, so a statement such as WORD.PASTE given before NEW or OPEN
  // ends here, before the host is used.
  if (root == 0) {
    SetMacroError(std::string(shown) +
                  " failed: no outside program is connected.");
    return std::nullopt;
  }
  AutomationHost& host = Automation();
  AutomationObject object = root;
  std::optional<std::string> text;
  // For {"Documents"}, {"Add"} the first pass calls Documents on the root and keeps the object it
  // returns; the second calls Add on that object, releases it, and then releases what Add
  // returned.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Step& step = steps[i];
    AutomationResult r = step.set
                             ? host.Set(object, step.member, step.args.front())
                             : host.Call(object, step.member, step.args);
    // An intermediate object is released as soon as its own call is over, whether or not the call
    // succeeded. The root is spared because the slot owns it and later statements use it again.
    if (object != root) host.Release(object);
    object = root;
    if (!r.ok) {
      // A failed result may still carry an object, which has to be given back before leaving.
      if (r.object != 0) host.Release(r.object);
      SetMacroError(std::string(shown) + " failed: " + r.reason);
      return std::nullopt;
    }
    // Only the text of the last call leaves this function, so an object returned with it is
    // released here. Callers that need no text just test whether a result is present.
    if (i + 1 == steps.size()) {
      if (r.object != 0) host.Release(r.object);
      text = r.text;
    } else if (r.object == 0) {
      // A step before the last must return an object, or the next step would have nothing to be
      // called on.
      SetMacroError(std::string(shown) + " failed: " +
                    std::string(step.member) + " gave no object.");
      return std::nullopt;
    } else {
      object = r.object;
    }
  }
  return text;
}

// The program `name` in `slot`: its running instance, else a new one.
// Starting it is starting a program: the run's question comes first.
bool Connect(std::string_view name, AutomationObject& slot) {
  // The question comes before the host is touched, even if an instance is already running. A
  // refusal leaves the slot and its connection as they were.
  if (!NativeCodeAllowed(kMsgMacroProgramQuestion, kErrMacroProgramRefused,
                         name, /*macro_statement=*/true))
    return false;
  AutomationHost& host = Automation();
  AutomationResult r = host.GetRunning(name);
  // `r` is overwritten when a new instance is started, so the reason reported below is that of the
  // start, not of the failed lookup.
  if (!r.ok || r.object == 0) r = host.Start(name);
  if (!r.ok || r.object == 0) {
    SetMacroError(r.reason.empty()
                      ? std::string(name) + " could not be started."
                      : r.reason);
    return false;
  }
  // The old connection is given up only once the new one exists, so a failed start keeps it. WORD.
  // and EXCEL. share a slot: EXCEL.NEW after WORD.NEW therefore drops the connection to the word
  // processor.
  if (slot != 0) host.Release(slot);
  slot = r.object;
  return true;
}

// Setting the slot to 0 after the release makes a second call do nothing, and lets CallPath report
// that no program is connected.
void ClearSlot(AutomationObject& slot) {
  if (slot != 0) Automation().Release(slot);
  slot = 0;
}

// The action word after the prefix of length `prefix`: up to "(", a
// blank or the end. Only this word decides, so an argument holding
// another action's word never changes what is done.
std::string ActionOf(std::string_view upper, std::size_t prefix) {
  // `upper` must hold at least `prefix` characters, since substr throws beyond the end. With
  // prefix 5, "WORD.FILEOPEN('A.DOC')" gives "FILEOPEN".
  const std::string_view rest = upper.substr(prefix);
  return std::string(rest.substr(0, rest.find_first_of("( ")));
}

// The text after the first "(", trailing blanks and a final ")" removed;
// none without "(".
std::optional<std::string> AfterParen(std::string_view text) {
  // Only the first "(" and one final ")" count, so "CELL(A1,F(2))" gives "A1,F(2)". An empty
  // argument is a present but empty string, unlike a missing "(".
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view rest = TrimTrailingSpaces(text.substr(open + 1));
  if (rest.ends_with(')')) rest.remove_suffix(1);
  return std::string(rest);
}

// The text that follows an action: leading blanks, a leading "(",
// trailing blanks and a final ")" removed.
std::string ActionArgument(std::string_view text) {
  // Unlike AfterParen this works without parentheses: " 'a.doc'" and "('a.doc')" both give
  // "'a.doc'".
  std::string_view rest = TrimLeadingBlanks(text);
  if (rest.starts_with('(')) rest.remove_prefix(1);
  rest = TrimTrailingSpaces(rest);
  if (rest.ends_with(')')) rest.remove_suffix(1);
  return std::string(rest);
}

// The text of the string variable `name` of the main program names
// (trailing blanks removed), else `name`.
std::string ResolveStringVarText(std::string_view name) {
  const std::string trimmed(TrimTrailingSpaces(name));
  // A name ending in "$", or an array element with "$[" in it, is looked up as a variable. If the
  // lookup finds nothing, the text itself is returned.
  if (trimmed.ends_with('$') || trimmed.find("$[") != std::string::npos)
    if (std::optional<std::string> value = StringOfVariable(trimmed))
      return *value;
  return trimmed;
}

// The path of the file `name` finds, as the outside program is given it;
// none with message 374 as error 100.
std::optional<std::string> ExistingFile(const std::string& name) {
  fs::path found;
  std::error_code ec;
  // An empty name is refused before any search, and a folder of that name does not count as a
  // file. The error code form of is_regular_file keeps a file system error from throwing.
  if (name.empty() || !LocateFile(name, found) ||
      !fs::is_regular_file(found, ec)) {
    SetMacroError(MessageWithArgs(kErrFileNotFound, name));
    return std::nullopt;
  }
  return Utf8ToCp1252(fs::absolute(found, ec).string());
}

// The path the outside program is to write `name` to, once the macro may
// write there; none with the write rule's error.
std::optional<std::string> WritableFile(const std::string& name) {
  // The statement's text is Cp1252 and paths are built from UTF-8, so the name is converted here
  // and the finished path is converted back for the host.
  const fs::path target =
      ResolveForWriting(Cp1252ToUtf8(name), MacroWorkingFolder());
  // Permission is settled here, before the callers make a member call with the path. The name as
  // written is passed along with the resolved target.
  if (!DocumentMayWrite(target, name)) return std::nullopt;
  std::error_code ec;
  return Utf8ToCp1252(fs::absolute(target, ec).string());
}

bool ClipboardHas(std::string_view mime) {
  return G().services->ClipboardFormatBytes(mime).has_value();
}
bool ClipboardHasText() { return !G().services->ClipboardText().empty(); }
bool ClipboardHasPicture() { return ClipboardHas("image/svg+xml"); }
// One of the three image formats is enough for both BITMAP and DEVICE.
bool ClipboardHasBitmap() {
  return ClipboardHas("image/png") || ClipboardHas("image/bmp") ||
         ClipboardHas("image/jpeg");
}

// The data type PASTESPECIAL passes for the word after "("; 0 when the
// type is unknown or the clipboard lacks its format.
std::int32_t PasteDataType(std::string_view upper) {
  // PASTESPECIAL without "(" gives 2 and a word beginning with RTF gives 1, both without asking
  // the clipboard. The other words must match exactly and need their format there: TEXT gives 2
  // only when there is clipboard text.
  const std::optional<std::string> argument = AfterParen(upper);
  if (!argument) return 2;
  const std::string word(TrimSpaces(*argument));
  if (word.starts_with("RTF")) return 1;
  if (word == "TEXT") return ClipboardHasText() ? 2 : 0;
  if (word == "PICTURE") return ClipboardHasPicture() ? 3 : 0;
  if (word == "BITMAP") return ClipboardHasBitmap() ? 4 : 0;
  if (word == "DEVICE") return ClipboardHasBitmap() ? 5 : 0;
  if (word == "ENHANCED") return ClipboardHasPicture() ? 9 : 0;
  return 0;
}

// Builds the route from the application to the selection, with `last` as the call made on it. The
// caller may append further steps, as WordPasteSpecial does after Range.
std::vector<Step> SelectionPath(Step last) {
  std::vector<Step> steps{{"ActiveDocument"}, {"ActiveWindow"}, {"Selection"}};
  steps.push_back(std::move(last));
  return steps;
}

// This is a property set, not a call, so CallPath passes the boolean as the new value.
Step Visible(bool on) {
  return {"Visible", {AutomationArg::OfBoolean(on)}, true};
}

void WordFileOpen(const std::string& statement, AutomationObject& app) {
  const std::optional<std::string> argument = AfterParen(statement);
  if (!argument) {
    SetMacroError("Illegal WORD filename " + statement);
    return;
  }
  // The file is looked for before Connect, so a wrong name neither starts the program nor replaces
  // the connection. The name comes from `statement`, not the upper case text, which keeps its
  // letter case.
  const std::optional<std::string> path =
      ExistingFile(ResolveStringArg(*argument));
  if (!path || !Connect(kWordName, app)) return;
  const std::string_view shown = statement;
  // Activate goes to the application itself, so it needs a path of its own from the root. Its
  // result is dropped, but a failure leaves the error that MacroWord tests afterwards.
  if (CallPath(app, {{"Documents"}, {"Open", {Text(*path)}}}, shown))
    (void)CallPath(app, {{"Activate"}}, shown);
}

void WordPasteSpecial(const std::string& upper, AutomationObject app,
                      const MacroStatementContext& context) {
  const std::int32_t type = PasteDataType(upper);
  if (type == 0) {
    // An unusable type is only logged and sets no error here.
    LogMacroText(
        "Unrecognized PASTESPECIAL type or format not available on clipboard",
        context);
    return;
  }
  // The selection is collapsed in a separate path first; if that fails, nothing is pasted.
  if (!CallPath(app, SelectionPath({"Collapse", {AutomationArg::OfInteger(0)}}),
                upper))
    return;
  std::vector<Step> paste = SelectionPath({"Range"});
  // The data type is the fifth positional argument; the four default arguments hold the places
  // before it.
  paste.push_back({"PasteSpecial",
                   {AutomationArg{}, AutomationArg{}, AutomationArg{},
                    AutomationArg{}, AutomationArg::OfIntegerRef(type)}});
  if (CallPath(app, std::move(paste), upper)) LogMacroText(upper, context);
}

// A file or range argument read as EXCEL. statements read it.
std::string ExcelText(std::string_view text) {
  // The variable lookup must come before the quotes are removed: A$ is looked up, while 'A$' ends
  // in a quote and so stays literal text.
  return DeleteQuotes(ResolveStringVarText(text));
}

// The first and last cell of COPY's and RANGE's range; none with the
// error set.
std::optional<std::pair<std::string, std::string>> ExcelRange(
    const std::string& upper, const std::string& statement) {
  // "EXCEL.RANGE(A1:B3)" gives "A1" and "B3", split at the first colon. A missing "(" and a range
  // without a colon end in the same error.
  const std::optional<std::string> argument = AfterParen(upper);
  const std::string range = argument ? ExcelText(*argument) : std::string();
  const std::size_t colon = range.find(':');
  if (!argument || colon == std::string::npos) {
    SetMacroError("Illegal EXCEL range " + statement);
    return std::nullopt;
  }
  return std::pair{range.substr(0, colon), range.substr(colon + 1)};
}

void ExcelCell(const std::string& statement, AutomationObject app,
               const MacroStatementContext& context) {
  const std::optional<std::string> argument = AfterParen(statement);
  if (!argument || argument->empty()) return;
  // The first separator divides cell from value, so the value may contain more of them. With ","
  // as separator, "CELL(B2, 5)" gives "B2" and "5".
  const std::size_t at = argument->find(G().ArgSeparator);
  if (at == std::string::npos) return;
  const std::string cell =
      ResolveStringArg(TrimSpaces(std::string_view(*argument).substr(0, at)));
  const std::string value =
      ResolveStringArg(TrimSpaces(std::string_view(*argument).substr(at + 1)));
  // Range takes two corners, so a single cell is passed as both.
  if (CallPath(app,
               {{"ActiveSheet"},
                {"Range", {Text(cell), Text(cell)}},
                {"Value", {Text(value)}, true}},
               context.UpperText))
    LogMacroText(context.UpperText, context);
}

// Quits the program in `slot`; the slot keeps it when the program
// refuses.
void Quit(AutomationObject& slot, Args args, std::string_view program) {
  AutomationResult r;
  if (slot != 0) r = Automation().Call(slot, "Quit", args);
  if (!r.ok) {
    SetMacroError("Unable to Quit " + std::string(program));
    return;
  }
  if (r.object != 0) Automation().Release(r.object);
  // Reached only after a successful Quit, since a refusing program must stay reachable for later
  // statements.
  ClearSlot(slot);
}

}  // namespace

AutomationSlots& MacroAutomationSlots() {
  // Created on first use and kept until the process ends, which lets a connection outlast the
  // statement that made it.
  static AutomationSlots slots;
  return slots;
}

void ReleaseAutomationSlot() {
  // Only the connection is released; no Quit is sent to the program.
  ClearSlot(MacroAutomationSlots().AutomationSlot);
}

void MacroWord(std::string& statement, MacroStatementContext& context) {
  // Set before the action is examined, so a failed or unrecognized command still counts as
  // handled.
  context.Handled = true;
  const std::string& upper = context.UpperText;
  // A reference, because Connect and Quit have to change the shared slot itself.
  AutomationObject& app = MacroAutomationSlots().AutomationSlot;
  const std::string action = ActionOf(upper, 5);
  // The position found in the upper case text is applied to the original text, which keeps the
  // argument's letter case. For "WORD.INSERT('abc')" it is 5 + 6 = 11, leaving "('abc')". The min
  // keeps substr in range when `statement` is shorter.
  const std::string_view after = std::string_view(statement).substr(
      std::min(statement.size(), 5 + action.size()));
  // Decides only whether the statement is logged at the end. PASTESPECIAL leaves it false because
  // WordPasteSpecial does its own logging.
  bool done = false;
  if (action == "NEW" || action == "FILENEW") {
    done = Connect(kWordName, app) &&
           CallPath(app, {{"Documents"}, {"Add"}}, upper);
  } else if (action == "FILEOPEN" || action == "OPEN") {
    WordFileOpen(statement, app);
    // WordFileOpen returns nothing, so its success is read from the error state.
    done = !HasError();
  } else if (action == "PASTESPECIAL") {
    WordPasteSpecial(upper, app, context);
  } else if (action == "PASTE") {
    done = CallPath(app, SelectionPath({"Paste"}), upper).has_value();
  } else if (action == "FILESAVEAS") {
    const std::optional<std::string> path =
        WritableFile(ResolveStringArg(ActionArgument(after)));
    done =
        path &&
        CallPath(app, {{"ActiveDocument"}, {"SaveAs", {Text(*path)}}}, upper);
  } else if (action == "INSERT") {
    const std::string text = ResolveStringArg(ActionArgument(after));
    // An empty text makes no call but is still logged as done. Other text gets a line end, so each
    // INSERT finishes its own line.
    done = text.empty() ||
           CallPath(app, SelectionPath({"TypeText", {Text(text + "\r\n")}}),
                    upper);
  } else if (action == "SHOW" || action == "HIDE") {
    done = CallPath(app, {Visible(action == "SHOW")}, upper).has_value();
  } else if (action == "QUIT") {
    Quit(app,
         {AutomationArg::OfInteger(0), AutomationArg::OfInteger(0),
          AutomationArg::OfInteger(0)},
         "WORD");
    done = !HasError();
  } else {
    SetMacroError("Unrecognized WORD command");
  }
  if (done) LogMacroText(upper, context);
}

void MacroExcel(std::string& statement, MacroStatementContext& context) {
  context.Handled = true;
  const std::string& upper = context.UpperText;
  AutomationObject& app = MacroAutomationSlots().AutomationSlot;
  // 6 is the length of "EXCEL."; the same offset is used for `after` below.
  const std::string action = ActionOf(upper, 6);
  const std::string_view after = std::string_view(statement).substr(
      std::min(statement.size(), 6 + action.size()));
  bool done = false;
  if (action == "NEW" || action == "FILENEW") {
    done = Connect(kExcelName, app) &&
           CallPath(app, {{"Workbooks"}, {"Add"}}, upper);
  } else if (action == "FILEOPEN" || action == "OPEN") {
    const std::optional<std::string> argument = AfterParen(statement);
    if (!argument) {
      SetMacroError("Illegal EXCEL filename " + statement);
      return;
    }
    const std::optional<std::string> path = ExistingFile(ExcelText(*argument));
    if (!path || !Connect(kExcelName, app)) return;
    // Logged before the file is opened, so the log shows the statement even if Open fails. `done`
    // stays false, which prevents a second entry.
    LogMacroText(upper, context);
    (void)CallPath(app, {{"Workbooks"}, {"Open", {Text(*path)}}}, upper);
  } else if (action == "CELL") {
    // ExcelCell logs its own success, so `done` is not set here.
    ExcelCell(statement, app, context);
  } else if (action == "COPY" || action == "RANGE") {
    // COPY and RANGE share one path and differ only in the last member called on the range, Copy
    // or Select.
    if (const auto range = ExcelRange(upper, statement))
      done = CallPath(app,
                      {{"ActiveSheet"},
                       {"Range", {Text(range->first), Text(range->second)}},
                       {action == "COPY" ? "Copy" : "Select"}},
                      upper)
                 .has_value();
  } else if (action == "SHEET") {
    const std::optional<std::string> argument = AfterParen(upper);
    if (!argument) {
      SetMacroError("Illegal EXCEL sheet name " + statement);
      return;
    }
    done = CallPath(app,
                    {{"ActiveWorkBook"},
                     {"Worksheets"},
                     {"Item", {Text(ExcelText(*argument))}},
                     {"activate"}},
                    upper)
               .has_value();
  } else if (action == "PASTE") {
    done = CallPath(app, {{"ActiveSheet"}, {"Paste"}}, upper).has_value();
  } else if (action == "FILESAVEAS") {
    const std::optional<std::string> path =
        WritableFile(ExcelText(ActionArgument(after)));
    // DisplayAlerts is turned off before SaveAs so that the spreadsheet does not stop the macro
    // with a prompt, such as one about replacing a file. If the path is refused or the setting
    // fails, nothing is saved.
    done =
        path &&
        CallPath(app,
                 {{"DisplayAlerts", {AutomationArg::OfBoolean(false)}, true}},
                 upper) &&
        CallPath(app, {{"activeWorkBook"}, {"SaveAs", {Text(*path)}}}, upper);
  } else if (action == "SHOW" || action == "HIDE") {
    done = CallPath(app, {Visible(action == "SHOW")}, upper).has_value();
  } else if (action == "QUIT") {
    Quit(app, {}, "EXCEL");
    done = !HasError();
  } else {
    SetMacroError("Unrecognized EXCEL command");
  }
  if (done) LogMacroText(upper, context);
}

void MacroMatlab(std::string& statement, MacroStatementContext& context) {
  context.Handled = true;
  // Logged before the action is known, so failed and unrecognized commands appear in the log too,
  // unlike those of the other two programs.
  LogMacroText(statement, context);
  const std::string& upper = context.UpperText;
  // This slot is separate, so connecting here leaves a WORD. or EXCEL. connection in place.
  AutomationObject& app = MacroAutomationSlots().MatlabSlot;
  const std::string action = ActionOf(upper, 7);
  if (action == "OPEN" || action == "NEW") {
    (void)Connect(kMatlabName, app);
  } else if (action == "EXECUTE") {
    // Read from `statement` rather than the upper case text, because MATLAB distinguishes letter
    // case.
    const std::optional<std::string> argument = AfterParen(statement);
    const std::string command = argument ? ResolveStringArg(*argument) : "";
    // Without a command nothing is sent and no error is set.
    if (command.empty()) return;
    const std::optional<std::string> reply =
        CallPath(app, {{"Execute", {Text(command)}}}, upper);
    if (!reply) return;
    std::string response = CutText(*reply, kResponseShown);
    // Newlines are removed so that they do not split the log entry. The cut came first: 255
    // characters with 4 newlines leave 251, before the blanks are trimmed.
    std::erase(response, '\n');
    LogMacroText("     MATLAB Response: " + std::string(TrimSpaces(response)),
                 context);
  } else if (action == "SHOW" || action == "HIDE") {
    (void)CallPath(app, {Visible(action == "SHOW")}, upper);
  } else if (action == "QUIT") {
    Quit(app, {}, "MATLAB");
  } else {
    SetMacroError("Unrecognized MATLAB command");
  }
}

}  // namespace kyv
