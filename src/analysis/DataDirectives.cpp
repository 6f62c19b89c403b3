// DataDirectives.cpp - the work of $OPENLOOKUP, $IMPORT, $EXPORT,
// $COPYTOLOOKUP, $SAVETABLE and $SAVELOOKUP, which the compiler parses.
#include "analysis/DataDirectives.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "compiler/CompilerSupport.h"
#include "compiler/DataRequests.h"
#include "compiler/DirectiveText.h"
#include "compiler/VariableNames.h"
#include "core/document/Bookkeeping.h"
#include "core/document/DocumentFileAccess.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/CheckedInt.h"
#include "platform/CompilerQuirks.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "tables/TableForm.h"
#include "tables/data/LookupTableFile.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableKinds.h"
#include "tables/data/TableUndo.h"

namespace fs = std::filesystem;

namespace kyv {

// Characters of "/FORMAT" and "/RENAME".
static constexpr std::size_t kOptionLength = 7;
// Rows added when $COPYTOLOOKUP /R runs past the table's end.
static constexpr std::int32_t kAddedRows = 20;
// Rows of a table that $COPYTOLOOKUP /T makes.
static constexpr std::int32_t kNewTableRows = 50;
// Digits of an exported value without a format suffix.
static constexpr std::int32_t kExportDigits = 8;
// The file types of the open and save dialogs.
static constexpr std::string_view kOpenFilter =
    "KYV Lookup files (*.LKT)|*.LKT|Text Lookup files (*.TXT)|*.TXT|"
    "CSV data files (*.CSV)|*.CSV|All types (*.*)|*.*";
// Offered when a named lookup file is not found.
static constexpr std::string_view kBrowseFilter =
    "Text files (.TXT)|*.TXT|KYV Lookup files (.LKT)|*.LKT|"
    "Comma-Separated Value files (.CSV)|*.CSV|All files(*.*)|*.*";

// The second test catches elements of string arrays: in "N$[3]" the "$" is not the last character.
static bool IsDirectiveStringName(std::string_view name) {
  return name.ends_with('$') || name.find("$[") != std::string_view::npos;
}

// The first blank or argument separator of `text` outside single quotes.
static std::size_t FindBreak(std::string_view text) {
  // The quote state flips before the separator test, so a blank between quotes is passed over: in
  // "'a b' c" the result is 5, not 2.
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') quoted = !quoted;
    if (!quoted && (text[i] == ' ' || text[i] == G().ArgSeparator)) return i;
  }
  return std::string_view::npos;
}

namespace {

// Where a request's names are looked up: the block it stands in, or the
// routine whose parameters and locals it names (a negative owner number).
struct RequestOwner {
  // FindOwned reads the block when it is set and otherwise goes straight to the routine, so one of
  // the two has to be non-null.
  const BlockRec* block = nullptr;
  const FuncProcRec* routine = nullptr;
};

// What the requests read of one variable of their owner.
struct OwnedVariable {
  std::string name;
  std::string units;
  DecForm display;
  // For a string variable this is the number of its text in the string table, not the text.
  Real value = 0.0L;
  bool in_use = false;
  bool is_string = false;
};

}  // namespace

// A routine's records hold the values of its last call; its parameters
// and locals always count as used.
static std::optional<OwnedVariable> FindOwned(const RequestOwner& owner,
                                              std::string_view name) {
  if (owner.block) {
    // GetVarNo may find nothing; the null test on the record below covers that case, so callers
    // see nullopt for an unknown name.
    const VariableRec* var =
        VariableAt(*owner.block, GetVarNo(*owner.block, name));
    if (!var) return std::nullopt;
    return OwnedVariable{var->Name,  var->Units,       var->DisplayF,
                         var->Value, var->InUse != 0, var->isStringVar};
  }
  // The name sought is cut to kNameCapacity characters before the comparison, so characters beyond
  // that length do not count.
  const std::string key = UpperAscii(CutText(name, kNameCapacity));
  for (const ParRec* p = owner.routine->FirstParHndl; p; p = p->next) {
    if (p->UCName == key)
      return OwnedVariable{p->Name,  p->Units, p->DisplayF,
                           p->Value, true,     p->IsStringVar};
  }
  return std::nullopt;
}

// The text of the owner's string variable `name`; nullopt when there is
// no such variable.
static std::optional<std::string> OwnedStringText(const RequestOwner& owner,
                                                  std::string_view name) {
  const std::optional<OwnedVariable> var = FindOwned(owner, name);
  if (!var) return std::nullopt;
  // The string's number is stored as a Real and must be rounded back. A value that does not fit 32
  // bits gives an empty text, which callers can tell from nullopt, the missing variable.
  const std::optional<std::int32_t> n = RoundToInt32(var->value);
  return n ? StringTableText(*n) : std::string();
}

// The text of string variable `name` of the block in hand.
static std::optional<std::string> StringVariableText(std::string_view name) {
  const BlockRec* block = G().CurrentBlock;
  if (!block) return std::nullopt;
  return OwnedStringText({block, nullptr}, name);
}

// A name that may be quoted or name a string variable in use.
static std::string NameOrStringText(std::string_view text) {
  std::string name(TrimSpaces(text));
  // A quoted text is taken literally and returned at once: 'A$' yields the name A$ and is not
  // looked up as a variable, and blanks inside the quotes are kept.
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
    return name.substr(1, name.size() - 2);
  }
  if (name.ends_with('$')) {
    const BlockRec* block = G().CurrentBlock;
    const VariableRec* var = block ? VariableAt(*block, GetVarNo(name)) : nullptr;
    // A string variable that is unknown or not in use falls through, and its own name then serves
    // as the text.
    if (var && var->InUse != 0) {
      if (auto value = StringVariableText(name)) name = *value;
    }
  }
  return std::string(TrimSpaces(DeleteQuotes(name)));
}

// Takes "/NAME=value" out of `argument`; nullopt when absent, error 607
// when the "=" is missing.
static std::optional<std::string> TakeOption(std::string& argument,
                                             std::string_view option) {
  // The option is searched in an upper-case copy, but the position is used on the original, which
  // relies on both having the same length.
  const std::size_t at = UpperAscii(argument).find(option);
  if (at == std::string::npos) return std::nullopt;
  // One length serves both options since "/FORMAT" and "/RENAME" have 7 characters each; an option
  // of another length would need its own.
  std::string_view rest =
      TrimLeft(std::string_view(argument).substr(at + kOptionLength));
  if (!rest.starts_with('=')) {
    SetError(kMsgDirectiveSyntax,
             std::string(option) + "= option of the $OPENLOOKUP");
    return std::nullopt;
  }
  rest = TrimLeft(rest.substr(1));
  const std::size_t end = FindBreak(rest);
  std::string value(rest.substr(0, end));
  // `rest` is a view into `argument`, so the value and the remainder are copied out before
  // `argument` is overwritten. From "a.txt /FORMAT=F1 T$" the value is "F1" and "a.txt T$"
  // remains.
  std::string remainder(
      end == std::string_view::npos ? "" : TrimLeft(rest.substr(end + 1)));
  argument = std::string(TrimSpaces(argument.substr(0, at)));
  if (!remainder.empty()) argument += " " + remainder;
  return value;
}

// ----------------------------------------------------------- $OPENLOOKUP

static int FilterIndexOf(std::string_view file_part) {
  // The numbers count the entries of kOpenFilter from 1, so both must be changed together.
  // "?*.csv" gives 3, and a part with none of the three extensions gives 4, all types.
  const std::string upper = UpperAscii(file_part);
  if (upper.find(".LKT") != std::string::npos) return 1;
  if (upper.find(".TXT") != std::string::npos) return 2;
  if (upper.find(".CSV") != std::string::npos) return 3;
  return 4;
}

// The file the user chooses; empty with error 58 when cancelled.
static std::string ChooseLookupFile(std::string_view file_part) {
  FileOpenRequest request;
  request.title = "Open Lookup File";
  request.filters = std::string(kOpenFilter);
  request.filter_index = FilterIndexOf(file_part);
  request.default_extension = "LKT";
  const std::string chosen =
      Utf8ToCp1252(G().services->ChooseFileToOpen(request).string());
  if (chosen.empty()) {
    SetError(kErrUserStop);
    return {};
  }
  AddSearchDir(fs::path(chosen).parent_path().string());
  return chosen;
}

// Whether `file_name` is loaded and unchanged, with its table's name; a
// table loaded from it that changed on disk is deleted.
static bool FindLoadedLookupFile(std::string_view file_name,
                                 std::string& table_name) {
  // Loaded tables are compared by their full located path; when the file cannot be located, the
  // name as written is compared instead.
  fs::path found;
  const bool located = LocateFile(file_name, found);
  const std::string want = UpperAscii(located ? found.string() : file_name);
  auto& list = G().TableLists[kLookupKind];
  table_name = std::string(file_name);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (UpperAscii(list[i]->CopyLookupName) != want) continue;
    // Both conditions are needed to reuse the table: the file must still be there and its time
    // must equal the one kept with the table. Otherwise the loaded table is dropped, and the
    // caller goes on to look for the file and open it anew.
    if (located && FileDateTime(found.string()) == list[i]->DateTime) {
      table_name = list[i]->Name;
      return true;
    }
    // Tab numbers count from 1 while the list counts from 0. The function returns right after the
    // deletion because the list it was walking has changed.
    DeleteLookupTab(static_cast<std::int32_t>(i + 1));
    return false;
  }
  return false;
}

// Asks whether to browse for missing `file_name`, written as `file_part`;
// the chosen name, or empty with error 58.
static std::string BrowseForMissingFile(std::string_view file_name,
                                        std::string_view file_part) {
  const std::string question =
      MessageWithArgs(kMsgLookupFileName, "$OPENLOOKUP") + "  " +
      MessageWithArgs(kMsgIncludeNotFound, file_name);
  // Any answer but Yes counts as a stop by the user, just as leaving the file dialog without a
  // choice does below.
  if (ShowMessageDlg(question, 6, /*sound=*/true) != kResultYes) {
    SetError(kErrUserStop);
    return {};
  }
  FileOpenRequest request;
  request.file_name = std::string(file_name);
  request.filters = std::string(kBrowseFilter);
  const std::string chosen =
      Utf8ToCp1252(G().services->ChooseFileToOpen(request).string());
  if (chosen.empty()) {
    SetError(kErrUserStop);
    return {};
  }
  KeepChosenLookupFile(file_part, chosen);
  return chosen;
}

static void SetTableNameVariable(std::string_view name,
                                 std::string_view table_name) {
  Globals& g = G();
  // If no usable number comes back, the variable is appended to the current block; its number is
  // then the block's count, since the new one is last.
  std::int32_t var_no = FindOrAddVariable(name, 0);
  if (HasError(g)) return;
  if (var_no <= 0) {
    AddVariable(name);
    var_no = g.CurrentBlock->NVars;
  }
  VariableRec* var = VariableAt(*g.CurrentBlock, var_no);
  if (!var) return;
  // The text goes into the string table and the variable holds its number, the form in which
  // OwnedStringText and LookupFileName read it back.
  var->Value = static_cast<Real>(StoreStringValue(table_name));
  var->InUse = -1;
  var->isStringVar = true;
  RemoveVarRefNo(var_no);
}

// The file name the file part gives; empty when there is none to load.
static std::string LookupFileName(std::string_view file_part) {
  if (file_part.starts_with('?')) {
    // While only compiling, no dialog opens. The empty name without an error makes
    // OpenLookupDirective return quietly.
    if (CompilesOnly()) return {};
    std::string chosen = ChooseLookupFile(file_part);
    if (!chosen.empty()) KeepChosenLookupFile(file_part, chosen);
    return chosen;
  }
  if (file_part.size() >= 2 && file_part.front() == '\'' &&
      file_part.back() == '\'') {
    return std::string(file_part.substr(1, file_part.size() - 2));
  }
  // The name comes from the string variable's present value. When no variable can be had for it,
  // the written text itself is used as the file name.
  if (IsDirectiveStringName(file_part)) {
    const std::int32_t var_no = FindOrAddVariable(file_part, 0);
    const BlockRec* block = G().CurrentBlock;
    const VariableRec* var = var_no > 0 && block ? VariableAt(*block, var_no)
                                                 : nullptr;
    if (!var) return std::string(file_part);
    const std::optional<std::int32_t> n = RoundToInt32(var->Value);
    return n ? StringTableText(*n) : std::string();
  }
  return std::string(file_part);
}

}  // namespace kyv

// The options are taken out first, so that what remains is the file part and perhaps a string
// variable. The file is then loaded, unless an unchanged copy is already there, and the variable
// receives the table's name in both cases.
void kyv::OpenLookupDirective(std::string_view written) {
  Globals& g = G();
  std::string argument = DirectiveArgument(written);
  if (argument.empty()) return;
  const std::optional<std::string> format = TakeOption(argument, "/FORMAT");
  // TakeOption returns nullopt both for an absent option and for a malformed one; the error state
  // alone tells them apart, hence the check after each call.
  if (HasError(g)) return;
  const std::optional<std::string> rename = TakeOption(argument, "/RENAME");
  if (HasError(g)) return;
  const std::string format_name = format ? NameOrStringText(*format) : "";
  const std::string new_name = rename ? NameOrStringText(*rename) : "";
  if (HasError(g)) return;
  // The file part ends at the first blank outside quotes; a string
  // variable behind it receives the table's name.
  argument = std::string(TrimSpaces(argument));
  // Here a blank alone ends the file part, unlike in FindBreak, so an argument separator may be
  // part of an unquoted file name.
  bool quoted = false;
  std::size_t blank = std::string::npos;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    if (argument[i] == '\'') quoted = !quoted;
    if (!quoted && argument[i] == ' ') {
      blank = i;
      break;
    }
  }
  const std::string file_part = argument.substr(0, blank);
  std::string variable =
      blank == std::string::npos ? "" : std::string(TrimLeft(argument.substr(blank)));
  // Text behind the file part that does not look like a string variable's name is dropped without
  // an error.
  if (!IsDirectiveStringName(variable)) variable.clear();
  std::string file_name = LookupFileName(file_part);
  if (HasError(g) || file_name.empty()) return;
  std::string table_name;
  // A table that is already loaded keeps its name and contents: /FORMAT and /RENAME act just when
  // the file is read.
  if (!FindLoadedLookupFile(file_name, table_name)) {
    fs::path found;
    if (!LocateFile(file_name, found)) {
      // The file chosen replaces the written name for all that follows; the written part went to
      // KeepChosenLookupFile along with the choice.
      file_name = BrowseForMissingFile(file_name, file_part);
      if (HasError(g)) return;
    }
    AddSearchDir(fs::path(NormalizeSeparators(file_name)).parent_path().string());
    if (OpenLookupFile(file_name, format_name, /*keep_compiled=*/true) != 0 ||
        HasError(g)) {
      return;
    }
    const TableFormRec* form = TableForms()[kLookupKind].get();
    if (!form) return;
    table_name = form->TableName();
    if (!new_name.empty()) {
      // The name is held twice, in the table's record and in the form. Both are changed, or the
      // form would go on showing the old name.
      if (MultipleTableRec* table = CurrentTableOf(*form)) table->Name = new_name;
      TableForms()[kLookupKind]->TableName() = new_name;
      table_name = new_name;
    }
  }
  if (!variable.empty()) SetTableNameVariable(variable, table_name);
}

namespace kyv {

// ---------------------------------------------------------- array ranges

// The element names of "name[a..b]" or "name[a..b,c..d]" (integer
// bounds); empty with error 3 or 265 when the range cannot be read.
static std::vector<std::string> ExpandRange(std::string_view item) {
  // The last "]" is taken, and it must stand behind the first "["; text between the two is split
  // into one part per dimension.
  const std::size_t open = item.find('[');
  const std::size_t close = item.rfind(']');
  if (open == std::string_view::npos || close == std::string_view::npos ||
      close < open) {
    SetError(kErrSyntax);
    return {};
  }
  const std::string name(TrimSpaces(item.substr(0, open)));
  const std::string sep(1, G().ArgSeparator);
  std::vector<std::pair<std::int32_t, std::int32_t>> bounds;
  std::string_view inside = item.substr(open + 1, close - open - 1);
  while (!inside.empty()) {
    const std::size_t comma = inside.find(G().ArgSeparator);
    const std::string_view part = TrimSpaces(inside.substr(0, comma));
    const std::size_t dots = part.find("..");
    std::int32_t first = 0;
    std::int32_t last = 0;
    const bool ok =
        dots == std::string_view::npos
            ? StrToIntRounded(part, first) && (last = first, true)
            : StrToIntRounded(TrimSpaces(part.substr(0, dots)), first) &&
                  StrToIntRounded(TrimSpaces(part.substr(dots + 2)), last);
    if (!ok) {
      SetError(kErrArrayRange);
      return {};
    }
    bounds.emplace_back(first, last);
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  if (bounds.size() > 3) {
    SetError(kErrRangeDimensions);
    return {};
  }
  std::vector<std::string> names{name + "["};
  // Each dimension extends every name built so far, so the last index runs fastest: "A[1..2,1..2]"
  // gives A[1,1], A[1,2], A[2,1], A[2,2]. A range whose first bound is above its last yields no
  // names and no error.
  for (std::size_t d = 0; d < bounds.size(); ++d) {
    std::vector<std::string> next;
    for (const std::string& stem : names) {
      for (std::int32_t i = bounds[d].first; i <= bounds[d].second; ++i) {
        next.push_back(stem + (d > 0 ? sep : "") + std::to_string(i));
      }
    }
    names = std::move(next);
  }
  for (std::string& n : names) n += "]";
  return names;
}

// The items of a variable list, ranges expanded.
static std::vector<std::string> ListItems(std::string_view list) {
  std::vector<std::string> items;
  std::string rest(TrimSpaces(list));
  while (!rest.empty()) {
    // The separator's position counts from 1; a position beyond the length means there is none,
    // and the whole rest is the last item.
    const auto at = static_cast<std::size_t>(FindArgSeparator(rest));
    const std::size_t cut = at <= rest.size() ? at - 1 : std::string::npos;
    const std::string item(TrimSpaces(std::string_view(rest).substr(0, cut)));
    rest = cut == std::string::npos ? "" : std::string(TrimLeft(rest.substr(cut + 1)));
    if (item.empty()) continue;
    // An item without a range is passed on as written, with its format suffix if it has one.
    if (item.find("..") == std::string::npos) {
      items.push_back(item);
      continue;
    }
    std::string suffix;
    std::string range = item;
    // A colon behind the closing bracket starts a format suffix. It is set aside while the range
    // is expanded and then put on every element: "X[1..2]:F2" becomes "X[1]:F2" and "X[2]:F2".
    const std::size_t colon = item.rfind(':');
    if (colon != std::string::npos && colon > item.rfind(']')) {
      suffix = item.substr(colon);
      range = item.substr(0, colon);
    }
    for (std::string& e : ExpandRange(range)) items.push_back(e + suffix);
  }
  return items;
}

// ------------------------------------------------------------- $IMPORT

namespace {

// The lines of an import source and the line in hand.
struct ImportSource {
  std::vector<std::string> lines;
  // Index of the line to be taken next; the line in hand has already been counted.
  std::size_t next = 0;
  // The part of the line in hand that has not been consumed yet; ImportOneValue shortens it value
  // by value.
  std::string current;
  std::string name;  // for messages
};

}  // namespace

// Takes the next value from the source and stores it in the variable `name`, adding the variable
// to the current block when it is new. Values may be spread over lines in any way, because the
// next line is fetched once the present one is used up.
static void ImportOneValue(ImportSource& source, const std::string& name,
                           bool text_form) {
  Globals& g = G();
  if (TrimSpaces(source.current).empty()) {
    if (source.next >= source.lines.size()) {
      SetError(kErrEndOfData, source.name);
      return;
    }
    source.current = source.lines[source.next++];
  }
  std::string value;
  // In the text form one variable receives the whole rest of the line, blanks and separators
  // included, so the next variable starts on a new line.
  if (text_form) {
    value = source.current;
    source.current.clear();
  } else {
    value = GetNextToken(source.current);
  }
  std::int32_t var_no = GetVarNo(name);
  if (var_no <= 0) {
    AddVariable(name);
    var_no = g.CurrentBlock->NVars;
  }
  VariableRec* var = VariableAt(*g.CurrentBlock, var_no);
  if (!var) return;
  MarkVarInUse(var_no, name);
  // This assignment follows MarkVarInUse on purpose of order: whatever mark that call leaves, the
  // imported variable ends with this one.
  var->InUse = -5;
  RemoveVarRefNo(var_no);
  // Either the record's flag or the form of the name makes it a string variable; the flag is set
  // so that later readers need not look at the name.
  if (var->isStringVar || IsStringVarName(name)) {
    var->isStringVar = true;
    var->Value = static_cast<Real>(StoreStringValue(UnquoteShortStr(value)));
    return;
  }
  // A numeric variable cannot take a whole line of text. The line has been consumed by then, so
  // the following item goes on with the next line.
  if (text_form) {
    SetError(kErrImportTextStrings);
    return;
  }
  std::int32_t error_pos = 0;
  const Real number = ParseNumberText(value, error_pos);
  if (error_pos != 0) {
    // While only compiling, an unreadable number is passed over silently and the variable keeps
    // the value it had.
    if (!CompilesOnly()) {
      SetError(kErrIllegalCharInFile, std::to_string(error_pos), value,
               source.name);
    }
    return;
  }
  var->Value = number;
}

// Turns the source text into lines and takes the first one in hand. `list` is passed by reference
// because a /SKIPLINE option in front of the variables is cut off it. False means nothing can be
// imported, which is not an error in every case.
static bool OpenImportSource(std::string_view source_text, std::string& list,
                             ImportSource& source) {
  Globals& g = G();
  std::string name(source_text);
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
    name = name.substr(1, name.size() - 2);
  } else if (name.ends_with('$')) {
    const std::optional<std::string> text = StringVariableText(name);
    if (!text) {
      SetError(kErrNotAFileName, name, "$Import");
      return false;
    }
    name = *text;
  }
  // The comparison comes after quotes and string variables are resolved, so a string variable
  // holding "clipboard" reads the clipboard too.
  if (EqualsNoCase(name, "CLIPBOARD")) {
    const std::string text = g.services->ClipboardText();
    if (text.empty()) {
      // An empty clipboard is an error in a real run; while only compiling the import simply does
      // nothing.
      if (!CompilesOnly()) SetError(kErrClipboardNoText);
      return false;
    }
    source.lines = SplitTextLines(text);
    source.name = "Clipboard";
  } else {
    fs::path found;
    if (!LocateFile(name, found)) {
      SetError(kErrFileNotFound, name);
      return false;
    }
    // The permission check stands before the read, so a file that is refused is not opened by this
    // function.
    if (!DocumentMayRead(found, name)) return false;
    std::string bytes;
    if (const int io = ReadWholeFile(found, bytes, kMaxTableFileBytes);
        io != 0) {
      // SetRefusedReadError gets the first chance to name the failure; the general read error with
      // its code is set just when it declines.
      if (!SetRefusedReadError(io, name, kMaxTableFileBytes)) {
        SetError(kErrUnexpectedRead, std::to_string(io), name);
      }
      return false;
    }
    source.lines = SplitTextLines(PlainTextToCp1252(bytes));
    source.name = name;
    if (UpperAscii(list).starts_with("/SKIPLINE")) {
      const std::size_t eq = list.find('=');
      std::int32_t skip = 0;
      // The count ends at the first blank, comma or semicolon behind the "=". From
      // "/SKIPLINE=2,A,B" the count is 2 and the list left is "A,B".
      const std::size_t end = list.find_first_of(" ,;", eq == std::string::npos ? 0 : eq);
      if (eq == std::string::npos ||
          !ShortStrToInt(TrimSpaces(std::string_view(list).substr(
                             eq + 1, end == std::string::npos ? end : end - eq - 1)),
                         skip) ||
          skip < 0) {
        SetError(kMsgDirectiveSyntax, "$IMPORT");
        return false;
      }
      list = end == std::string::npos ? "" : list.substr(end + 1);
      // Lines count from 0, so a skip of 2 starts with the third line. A skip past the end leaves
      // no line in hand, and the first value then reports the end of the data.
      source.next = static_cast<std::size_t>(skip);
    }
  }
  if (source.next < source.lines.size()) source.current = source.lines[source.next++];
  return true;
}

}  // namespace kyv

void kyv::ImportDirectiveNow(std::string_view argument, bool text_form) {
  const std::string text(TrimSpaces(argument));
  if (text.empty()) return;
  const auto at = static_cast<std::size_t>(FindArgSeparator(text));
  // Without a separator there is a source but no variable list, which is an error.
  if (at > text.size()) {
    SetError(kErrEndOfData, text);
    return;
  }
  std::string list(TrimSpaces(std::string_view(text).substr(at)));
  ImportSource source;
  if (!OpenImportSource(TrimSpaces(std::string_view(text).substr(0, at - 1)),
                        list, source)) {
    return;
  }
  // Every item starts with a cleared error, so one bad value does not keep the others from being
  // read. If a later item succeeds, the number of the last failure is put back at the end;
  // otherwise the import would look faultless.
  std::int32_t last_error = 0;
  for (const std::string& item : ListItems(list)) {
    ClearError();
    ImportOneValue(source, item, text_form);
    if (HasError()) last_error = ErrorNumber();
  }
  if (last_error != 0 && !HasError()) SetErrorNumber(last_error);
}

namespace kyv {

// ------------------------------------------------------------- $EXPORT

namespace {

struct ExportFlags {
  // Filled from the option letters in ExportRequest, which also settles conflicts: per_line and
  // no_header each switch keep_line off.
  bool replace = false, unquoted = false, keep_line = false, per_line = false,
       no_header = false, units = false, own_format = false, names = false,
       append = false, final_only = false;
};

}  // namespace

// The letters of the $EXPORT options; /A counts only before the file.
static constexpr std::string_view kExportOptionLetters = "CDFHLNQUV";
static constexpr std::string_view kLeadingOptionLetters = "ACDFHLNQUV";

// Whether `word` is one or more options such as "/N" or "/C/Q": each a
// slash and one of `letters` (any case).
static bool IsOptionGroup(std::string_view word, std::string_view letters) {
  // Each option takes two characters, so an odd length cannot be a group. "/C/Q" passes; "/tmp"
  // fails at its first letter, since T is not among the letters.
  if (word.empty() || word.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    if (word[i] != '/' ||
        letters.find(UpperAscii(word[i + 1])) == std::string_view::npos)
      return false;
  }
  return true;
}

// Takes the $EXPORT options out of `text`; their letters, upper case. An
// option counts only as a word of its own outside single quotes, so the
// letters of a path such as '/tmp/dd/x.txt' are never options.
static std::string TakeExportOptions(std::string& text) {
  const auto ends_word = [](char c) {
    return c == ' ' || c == '\t' || c == '\'' || c == G().ArgSeparator;
  };
  std::string letters;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\'') quoted = !quoted;
    // A slash counts at the start of the text or behind a blank, tab or separator; a slash inside
    // "dir/n" therefore starts no option.
    const bool starts_word = i == 0 || text[i - 1] == ' ' ||
                             text[i - 1] == '\t' ||
                             text[i - 1] == G().ArgSeparator;
    if (quoted || text[i] != '/' || !starts_word) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && !ends_word(text[end])) ++end;
    const std::string_view word = std::string_view(text).substr(i, end - i);
    // Judged on the text as it stands after earlier removals, so in "/N /A 'x.txt'" the /A still
    // counts as leading once /N is gone.
    const bool leading =
        TrimSpaces(std::string_view(text).substr(0, i)).empty();
    if (!IsOptionGroup(word, leading ? kLeadingOptionLetters
                                     : kExportOptionLetters)) {
      // A word that is no option group is skipped whole, so that its inner slashes are not tried
      // again.
      i = end;
      continue;
    }
    for (std::size_t k = 1; k < word.size(); k += 2)
      letters += UpperAscii(word[k]);
    // The position stays where it is: the character that moved up to `i` is examined next, which
    // matters when it is an opening quote.
    text.erase(i, end - i);
  }
  return letters;
}

static BlockRec* OwnerBlock(std::int32_t owner) {
  Globals& g = G();
  for (const auto& block : g.BlockList) {
    if (block && block->Tag == owner) return block.get();
  }
  // A tag that matches no block falls back to the main block, so owner 0 from SplitOwner also ends
  // here unless a block bears that tag.
  return g.MainBlock;
}

// The owner of a request's number: a routine's slot when negative, else a
// block's tag.
static RequestOwner OwnerOf(std::int32_t owner) {
  const Globals& g = G();
  if (owner < 0) {
    // The number is widened before its sign is turned, as the most negative 32-bit value has no
    // positive counterpart in 32 bits.
    const auto slot = -static_cast<std::int64_t>(owner);
    if (slot < static_cast<std::int64_t>(g.FuncProcTable.size()) &&
        g.FuncProcTable[static_cast<std::size_t>(slot)])
      return {nullptr, g.FuncProcTable[static_cast<std::size_t>(slot)].get()};
  }
  return {OwnerBlock(owner), nullptr};
}

// Splits "owner\x01argument".
static std::int32_t SplitOwner(const std::string& request, std::string& text) {
  // "7\x01X,Y" gives owner 7 and the text "X,Y". Without the mark, or with an unreadable number
  // before it, the whole request is the text and the owner is 0.
  const std::size_t mark = request.find('\x01');
  std::int32_t owner = 0;
  if (mark == std::string::npos || !ShortStrToInt(request.substr(0, mark), owner)) {
    text = request;
    return 0;
  }
  text = request.substr(mark + 1);
  return owner;
}

static std::string FormatCode(const DecForm& form) {
  std::string code = form.Style == DecStyle::FloatDecimal   ? "E"
                     : form.Style == DecStyle::FixedDecimal ? "F"
                     : form.Style == DecStyle::StrVar       ? "S"
                                                            : "A";
  // Just the first character of the digit count is kept, so the code has two characters whatever
  // the count: fixed form with 3 digits gives "F3".
  return code + std::to_string(form.Digits).substr(0, 1);
}

// Builds the lines in front of the values of a fresh .TXT file: a line "-1 -n" with the number of
// items, then one line per item with its format code, name and bracketed units. An unknown
// variable ends it with an error and an empty result.
static std::string ExportHeader(const RequestOwner& owner,
                                const std::vector<std::string>& items) {
  std::string lines;
  for (const std::string& item : items) {
    // The format suffix behind the colon is not part of the name and would make the lookup fail.
    const std::string name(TrimSpaces(item.substr(0, item.find(':'))));
    const std::optional<OwnedVariable> var = FindOwned(owner, name);
    if (!var) {
      SetError(kErrDirectiveVarNotFound, name, "$EXPORT");
      return {};
    }
    std::string line = FormatCode(var->display) + " " + var->name + " " +
                       (var->units.empty() ? "" : "[" + var->units + "]");
    lines += CutText(line, kNameCapacity) + "\n";
  }
  return "-1 -" + std::to_string(items.size()) + "\n" + lines;
}

static std::string ExportValueText(const RequestOwner& owner,
                                   std::string item,
                                   const ExportFlags& flags) {
  std::string suffix;
  const std::size_t colon = item.rfind(':');
  if (colon != std::string::npos) {
    // At most two characters behind the last colon count, enough for "A", "F2" or "E4".
    suffix = item.substr(colon + 1, 2);
    item = std::string(TrimSpaces(item.substr(0, colon)));
  }
  const std::optional<OwnedVariable> var = FindOwned(owner, item);
  if (!var || !var->in_use) {
    // An item that is no variable in use is written out as its own text. This is how quoted words
    // in the list reach the file; /Q takes their quotes off.
    return flags.unquoted ? DeleteQuotes(item) : item;
  }
  if (var->is_string) {
    const std::optional<std::int32_t> n = RoundToInt32(var->value);
    const std::string text = n ? StringTableText(*n) : std::string();
    return flags.unquoted ? text : "'" + text + "'";
  }
  DecForm form{DecStyle::FloatDecimal, kExportDigits};
  if (suffix == "A") form = var->display;
  if (suffix.size() == 2 && (suffix[0] == 'F' || suffix[0] == 'E')) {
    form.Style = suffix[0] == 'F' ? DecStyle::FixedDecimal
                                  : DecStyle::FloatDecimal;
    // A suffix without a digit behind its letter leaves -1 as the number of digits.
    form.Digits = suffix[1] >= '0' && suffix[1] <= '9' ? suffix[1] - '0' : -1;
  }
  // With /D the variable's display format wins over the item's suffix; the other way, the number
  // is written by FormatValueNoSeparator with the suffix or the 8-digit default.
  std::string text = flags.own_format ? FormatValue(var->display, var->value)
                                      : FormatValueNoSeparator(form, var->value);
  text = std::string(TrimSpaces(text));
  // With /V and /U together the item reads name, tab, value, tab, units in brackets.
  if (flags.names) text = var->name + "\t" + text;
  if (flags.units && !var->units.empty()) text += "\t[" + var->units + "]";
  return text;
}

// One request; false when the rest of the list is to stop.
static bool ExportRequest(const std::string& request, std::int32_t run_no,
                          bool first_request) {
  // The options are stripped first, then the destination, and what remains is the variable list.
  // Target, append mode and separator are settled before the text is built, and the old contents
  // are read last, just ahead of the write.
  Globals& g = G();
  std::string text;
  const RequestOwner owner = OwnerOf(SplitOwner(request, text));
  text = std::string(TrimSpaces(text));
  ExportFlags f;
  const std::string options = TakeExportOptions(text);
  const auto given = [&options](char letter) {
    return options.find(letter) != std::string::npos;
  };
  if (given('F')) {
    // Within a run over table rows, a final-only request waits for the last row; with run number 0
    // there is no such run and it goes ahead at once.
    if (run_no > 0 && run_no != TableRangeInForce().last) return false;
    f.final_only = true;
  }
  f.replace = given('C');
  f.unquoted = given('Q');
  f.keep_line = given('L');
  // /N and /H are applied after /L and cancel it, in whatever order the letters were written.
  if (given('N')) f.per_line = true, f.keep_line = false;
  if (given('H')) f.no_header = true, f.keep_line = false;
  f.units = given('U');
  f.own_format = given('D');
  f.names = given('V');
  f.append = given('A');
  text = std::string(TrimSpaces(text));
  std::string destination;
  if (text.starts_with('\'')) {
    const std::size_t close = text.find('\'', 1);
    if (close == std::string::npos) {
      SetError(kErrMissingQuote);
      return false;
    }
    destination = text.substr(1, close - 1);
    text = text.substr(close + 1);
  } else {
    // An unquoted destination has to be a string variable of the owner, whose text is the file
    // name; a bare file name is refused.
    const auto at = static_cast<std::size_t>(FindArgSeparator(text));
    const std::string name = text.substr(0, at - 1);
    const std::optional<std::string> file = OwnedStringText(owner, name);
    if (!name.ends_with('$') || !file) {
      SetError(kErrNotAFileName, name, "$Export");
      return false;
    }
    destination = *file;
    text = at <= text.size() ? text.substr(at) : "";
  }
  // One separator behind the destination is dropped, so "'a.txt',X" and "'a.txt' X" both leave the
  // list "X".
  const std::string list(TrimLeft(TrimLeft(text).starts_with(g.ArgSeparator)
                                      ? TrimLeft(text).substr(1)
                                      : TrimLeft(text)));
  const bool clipboard = EqualsNoCase(destination, "CLIPBOARD");
  const std::string extension =
      UpperAscii(fs::path(destination).extension().string());
  // A final-only request writes in just one run, so that run counts as its first and does not
  // append merely because of its row number.
  const bool first_run = run_no <= TableRangeInForce().first || f.final_only;
  fs::path target;
  const bool exists = clipboard || LocateFile(destination, target);
  // A file that does not exist yet is placed relative to the working folder.
  if (!clipboard && !exists) target = ResolveForWriting(destination, g.WorkingFolder);
  // An existing target is extended by a later table row, by /A, or by a request that is not the
  // first of the list; /C overrules all three. With rows 1 to 3 and one plain request, row 1
  // starts the file afresh and rows 2 and 3 add to it.
  const bool append = exists && !f.replace &&
                      ((run_no > 0 && !first_run) || f.append || !first_request);
  const char separator = clipboard ? '\t' : extension == ".CSV" ? g.ArgSeparator : '\t';
  // The ranges are expanded before any file is touched, so a bad range leaves the target as it
  // was.
  std::vector<std::string> items = ListItems(list);
  if (HasError(g)) return true;
  std::string out;
  // The header belongs at the top of a file, so it is left out when the values are appended.
  if (!clipboard && !append && extension == ".TXT" && !f.no_header) {
    out = ExportHeader(owner, items);
    if (HasError(g)) return true;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += f.per_line ? "\n" : std::string(1, separator);
    out += ExportValueText(owner, items[i], f);
  }
  if (clipboard) {
    const std::string old = append ? g.services->ClipboardText() : "";
    // The clipboard is complete here and must return before the file steps, since `target` was not
    // set for it.
    g.services->SetClipboardText(old.empty() ? out : old + "\r\n" + out);
    return true;
  }
  // With /L the text ends in a separator and not in a line end, so the next append continues the
  // same line.
  if (f.keep_line) {
    out += extension == ".CSV" ? std::string(1, g.ArgSeparator)
           : extension == ".TAB" ? "\t" : " ";
  } else {
    out += "\n";
  }
  // Permission is asked before the old contents are read as well as before the write.
  if (!DocumentMayWrite(target, destination)) return false;
  std::string bytes;
  // An old file that cannot be read is not replaced without its lines.
  const int io = append ? ReadWholeFile(target, bytes, kMaxTableFileBytes) : 0;
  // A file that has vanished since it was located counts as empty; the new text then makes a new
  // file.
  if (io != 0 && io != kIOFileNotFound) {
    SetError(kErrCannotWrite, destination);
    return false;
  }
  // An append writes the whole file again: the old bytes unchanged, then the new text converted to
  // UTF-8.
  if (!WriteFileAtomically(target, bytes + Cp1252ToUtf8(out))) {
    SetError(kErrCannotWrite, destination);
    return false;
  }
  return true;
}

}  // namespace kyv

void kyv::ExportFromMainNow(std::string_view argument) {
  Globals& g = G();
  // The main block becomes the current one before OwnedRequest is called, and it stays current
  // afterwards. Run 0 and "first request" together mean that just /A can make this export append.
  g.CurrentBlock = g.MainBlock;
  (void)ExportRequest(OwnedRequest(argument), 0, true);
}

void kyv::RunExportRequests(std::int32_t run_no) {
  const std::vector<std::string>& requests = ExportRequestList();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    // Later requests of the list are not "first", so several of them naming the same file add to
    // it and do not replace one another's values.
    if (!ExportRequest(requests[i], run_no, i == 0)) return;
  }
}

namespace kyv {

// ------------------------------------------------------- $COPYTOLOOKUP

static std::string CopyNameText(const RequestOwner& owner,
                                const std::string& item) {
  // Serves for table and column names alike: a plain or quoted word is the name itself, a string
  // variable gives its text. An unknown variable sets the error and returns an empty name, so
  // callers check the error state.
  if (!IsDirectiveStringName(item)) return UnquoteShortStr(item);
  const std::optional<std::string> text = OwnedStringText(owner, item);
  if (!text) {
    SetError(kErrDirectiveStringVar, "string variable", item,
             "$CopytoLookup");
    return {};
  }
  return *text;
}

static TDataLink* FindLookupColumn(MultipleTableRec& table,
                                   std::string_view name) {
  for (const auto& link : table.Links) {
    std::string title = TitleNamePart(link->Title);
    if (const std::size_t b = title.find(']'); b != std::string::npos) {
      // A title is cut behind its first "]", so an array column is compared with its index and
      // without what follows.
      title.resize(b + 1);
    }
    if (EqualsNoCase(title, name)) return link.get();
  }
  return nullptr;
}

// Finds or makes the table, then the column, then the first row, and writes one value per row
// downwards. False ends the remaining requests of the list.
static bool CopyRequest(const std::string& request) {
  Globals& g = G();
  std::string text;
  const RequestOwner owner = OwnerOf(SplitOwner(request, text));
  const BlockRec* block = owner.block;
  // A request owned by a routine has no block and passes this test; among blocks, the main program
  // and subprograms are allowed.
  if (block && block != g.MainBlock && !block->isSubProgram) {
    SetError(kErrCopyToLookupInModule);
    return false;
  }
  text = std::string(TrimSpaces(text));
  bool add_rows = false, add_column = false, make_table = false;
  while (text.size() >= 2 && text[0] == '/') {
    const char option = UpperAscii(text[1]);
    // /T includes /R and /C: a table that may be created may also gain rows and columns.
    add_rows = add_rows || option == 'R' || option == 'T';
    add_column = add_column || option == 'C' || option == 'T';
    make_table = make_table || option == 'T';
    text = std::string(TrimLeft(text.substr(2)));
  }
  std::vector<std::string> items;
  while (!text.empty()) {
    // The items are split without expanding ranges, because the first three have fixed meanings:
    // table, column and starting row. The ranges of the values are expanded further down.
    const auto at = static_cast<std::size_t>(FindArgSeparator(text));
    items.emplace_back(TrimSpaces(std::string_view(text).substr(0, at - 1)));
    text = at <= text.size() ? std::string(TrimLeft(text.substr(at))) : "";
    if (items.back().empty()) items.pop_back();
  }
  // With fewer than a table and a column there is nothing to copy; returning true lets the next
  // request run.
  if (items.size() < 2) return true;
  const std::string table_name = CopyNameText(owner, items[0]);
  if (HasError(g) || table_name.empty()) return false;
  std::int32_t id = LookupTableId(table_name);
  bool made = false;
  if (id == 0) {
    if (!make_table) {
      SetError(TableForms()[kLookupKind] ? kErrLookupNotFound : kErrLookupTableMissing,
               table_name);
      return false;
    }
    // The new table starts with a single column, which takes the requested column's title further
    // down.
    MultipleTableRec* table = AddLookupTable(kNewTableRows, 1);
    if (!table) return false;
    table->Name = table_name;
    TableForms()[kLookupKind]->TableName() = table_name;
    id = table->ID;
    made = true;
  }
  MultipleTableRec& table = *TableOfKind(kLookupKind, id);
  TableFormRec& form = *TableForms()[kLookupKind];
  // The form is switched to this table, number and name together, before columns, rows or cells
  // are changed.
  form.MultipleTableID() = id;
  form.TableName() = table.Name;
  const std::string column_name = CopyNameText(owner, items[1]);
  if (HasError(g)) return false;
  TDataLink* column = FindLookupColumn(table, column_name);
  if (!column && made) {
    column = table.Links[0].get();
    column->Title = column_name;
  } else if (!column && add_column) {
    // The current sizes of the lookup kind are set to this table's before its columns are changed,
    // as another table may have been in use.
    g.TableNR[kLookupKind] = table.NR;
    g.TableNC[kLookupKind] = table.NC;
    std::string title = column_name;
    if (ChangeLookupColumns(table.NC, 1, title,
                            /*free_equation_caches=*/false, {}) != 1)
      return false;
    // The column was added behind the last one, so its link is the last in the table.
    column = table.Links.back().get();
  }
  if (!column) {
    SetError(kErrColumnNameExpected);
    return false;
  }
  std::int32_t row = 0;
  std::size_t first_value = 2;
  if (items.size() > 2) {
    const std::string& r = items[2];
    // A leading digit means a row number; anything else names a variable whose value is rounded to
    // the row.
    if (!r.empty() && r[0] >= '0' && r[0] <= '9') {
      if (!ShortStrToInt(r, row)) row = 0;
    } else {
      const std::optional<OwnedVariable> var = FindOwned(owner, r);
      if (!var) {
        SetError(kErrVariableMissing, r);
        return false;
      }
      row = RoundToInt32(var->value).value_or(0);
    }
    // The third item has been used as the row, so the values start with the fourth.
    first_value = 3;
  }
  std::vector<std::string> names;
  for (std::size_t i = first_value; i < items.size(); ++i) {
    for (std::string& n : ListItems(items[i])) names.push_back(n);
  }
  for (const std::string& name : names) {
    // Checked at the top of each pass, this catches a bad range from ListItems as well as an error
    // left by the previous value.
    if (HasError(g)) return false;
    const std::optional<OwnedVariable> var = FindOwned(owner, name);
    if (!var || !var->in_use) {
      SetError(kErrDirectiveVarNotFound, name, "$CopyToLookup");
      return false;
    }
    // Set again for every value, because the pass before may have added rows.
    g.TableNR[kLookupKind] = table.NR;
    g.TableNC[kLookupKind] = table.NC;
    // The table grows at its end when /R or /T was given. The test below reads NR anew; without
    // either option, a value past the last row is passed over without an error.
    if (row > table.NR && add_rows)
      (void)InsertDeleteTableRows(kLookupKind, kAddedRows, table.NR);
    if (row >= 1 && row <= table.NR) {
      SetmyCell(form, id, var->value, kLookupKind, row, column->Column, -1);
    }
    // The row advances for each name, stored or not, so a value's place depends on its position in
    // the list.
    ++row;
  }
  return !HasError(g);
}

}  // namespace kyv

void kyv::RunCopyToLookupRequests() {
  for (const std::string& request : CopyToLookupRequestList()) {
    if (!CopyRequest(request)) return;
  }
}

namespace kyv {

// ------------------------------------------- $SAVETABLE and $SAVELOOKUP

// An option counts at the start of the text, behind a blank, or as the
// last two characters.
static bool TakeStandaloneFlag(std::string& text, std::string_view option) {
  const std::string upper = UpperAscii(text);
  for (std::size_t at = upper.find(option); at != std::string::npos;
       at = upper.find(option, at + 1)) {
    // The 2 is the length of an option, so a flag at the very end counts even with no blank before
    // it. One occurrence is removed per call.
    if (at == 0 || text[at - 1] == ' ' || at + 2 == text.size()) {
      text.erase(at, option.size());
      return true;
    }
  }
  return false;
}

// "/R" or "/C" followed by first..last; false with error 100.
static bool TakeRange(std::string& text, std::string_view option,
                      std::int32_t& first, std::int32_t& last,
                      std::string_view what) {
  const std::string upper = UpperAscii(text);
  std::size_t at = upper.find(option);
  // Occurrences inside a word are passed over, so "/R" in the middle of a path is not read as a
  // range.
  while (at != std::string::npos && at != 0 && text[at - 1] != ' ') {
    at = upper.find(option, at + 1);
  }
  if (at == std::string::npos) return true;
  std::size_t end = text.find_first_of(" /", at + 2);
  const std::string range =
      text.substr(at + 2, end == std::string::npos ? end : end - at - 2);
  text.erase(at, end == std::string::npos ? end : end - at + 1);
  const std::size_t dots = range.find("..");
  // An absent option and one without ".." both succeed and leave the caller's limits untouched;
  // "/C2..5" sets them to 2 and 5.
  if (dots == std::string::npos) return true;
  if (!ShortStrToInt(TrimSpaces(range.substr(0, dots)), first) ||
      !ShortStrToInt(TrimSpaces(range.substr(dots + 2)), last)) {
    SetError(kErrFreeText);
    // The free-text error has no wording of its own to select, so the text is supplied here, after
    // SetError.
    G().ErrorText = "Illegal " + std::string(what);
    return false;
  }
  return true;
}

// The prefixes are upper case, so the caller must convert the name first. 0 means that the name
// fits no kind that can be saved.
static std::int32_t SaveKindOf(const std::string& name) {
  if (name.starts_with("INTEGRAL")) return kIntegralKind;
  if (name.starts_with("ARRAY")) return kArraysKind;
  if (name.starts_with("PARAMETRIC")) return kParametricKind;
  if (name.starts_with("LOOKUP")) return kLookupKind;
  return 0;
}

// Selects the tab named behind ":" in `name`; false with a warning when
// there is none.
static bool SelectNamedTab(std::int32_t kind, const std::string& name) {
  Globals& g = G();
  const std::size_t colon = name.find(':');
  // Without a tab name the tab that the form has in hand is used.
  if (colon == std::string::npos) return true;
  const std::string tab(TrimSpaces(std::string_view(name).substr(colon + 1)));
  if (tab.empty()) return true;
  const auto& list = g.TableLists[kind];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!EqualsNoCase(list[i]->Name, tab)) continue;
    TableFormRec& form = *TableForms()[kind];
    // Number, name and sizes are set together, so that the save which follows sees one consistent
    // table; the number counts from 1.
    form.MultipleTableID() = static_cast<std::int32_t>(i + 1);
    form.TableName() = list[i]->Name;
    g.TableNR[kind] = list[i]->NR;
    g.TableNC[kind] = list[i]->NC;
    return true;
  }
  const std::string kind_word = TableKindName(kind);
  if (g.AddWarning) {
    g.AddWarning(GetMessageText(kMsgSaveTableIncomplete) +
                 MessageWithArgs(kErrNoSuchTable, tab,
                                 kind_word.substr(0, kind_word.find(' '))));
  }
  return false;
}

static void WarnEntryError() {
  Globals& g = G();
  // The message is fetched while the error number is still set, then the error is cleared: a
  // failed save becomes a warning and the remaining entries still run.
  if (g.AddWarning) g.AddWarning(GetMessageText(ErrorNumber(g)));
  ClearError(g);
}

// Carries out one stored save request. Flags and ranges are cut out of a working copy of its text
// first, which leaves the table name and then the file. Faults found here become warnings, so a
// bad entry does not end the calculation.
static void SaveTableEntry(std::size_t index, std::int32_t run_no) {
  Globals& g = G();
  const std::string entry = SaveTableRequestList()[index].Entry;
  const std::int32_t object = SaveTableRequestList()[index].Object;
  const RequestOwner owner{OwnerBlock(SaveTableRequestList()[index].BlockTag),
                           nullptr};
  const std::string_view word = object == 1 ? "$SAVELOOKUP" : "$SAVETABLE";
  SaveTableOptions o;
  std::string text = entry;
  // $SAVELOOKUP behaves as if /E had been written.
  const bool e_flag = TakeStandaloneFlag(text, "/E") || object == 1;
  o.headers = TakeStandaloneFlag(text, "/N");
  o.append = TakeStandaloneFlag(text, "/A");
  o.unquoted = TakeStandaloneFlag(text, "/Q");
  bool final_only = TakeStandaloneFlag(text, "/F");
  o.transpose = TakeStandaloneFlag(text, "/T");
  o.displayed_digits = TakeStandaloneFlag(text, "/D");
  o.own_format = e_flag;
  if (!TakeRange(text, "/C", o.first_column, o.last_column, "column range") ||
      !TakeRange(text, "/R", o.first_row, o.last_row, "row range")) {
    WarnEntryError();
    return;
  }
  text = std::string(TrimSpaces(text));
  std::string table_name;
  if (text.starts_with('\'')) {
    const std::size_t close = text.find('\'', 1);
    if (close == std::string::npos) {
      SetError(kErrQuoteMissing);
      WarnEntryError();
      return;
    }
    table_name = text.substr(1, close - 1);
    text = std::string(TrimLeft(text.substr(close + 1)));
  } else {
    const std::size_t blank = text.find(' ');
    // An unquoted table name ends at the first blank; without one, no file name follows.
    if (blank == std::string::npos) {
      SetError(kErrEndOfData, text);
      WarnEntryError();
      return;
    }
    table_name = text.substr(0, blank);
    text = std::string(TrimLeft(text.substr(blank)));
  }
  table_name = UpperAscii(TrimSpaces(table_name));
  // $SAVELOOKUP names just the tab. With the prefix, "rates" becomes "LOOKUP:RATES", and
  // SaveKindOf and SelectNamedTab handle it like any other table.
  if (object == 1) table_name = "LOOKUP:" + table_name;
  const std::int32_t kind = SaveKindOf(table_name);
  if (kind == 0) {
    SetError(kErrDirectiveCompile, std::string(word) + " " + entry);
    WarnEntryError();
    return;
  }
  if (kind == kParametricKind) final_only = true;
  // During table rows these entries are passed over and left to a call with run number 0. Integral
  // tables are exempt and are saved in each run.
  if (final_only && run_no > 0 && kind != kIntegralKind) return;
  if (!TableForms()[kind]) {
    // A program without an arrays window is passed over quietly; for the other kinds the missing
    // table is worth a warning.
    if (kind == kArraysKind) return;
    SetError(kErrTableMustExist, TableKindName(kind));
    WarnEntryError();
    return;
  }
  if (!SelectNamedTab(kind, table_name)) return;
  std::string file_name = text;
  // A file the user picks in the dialog is his choice, not the document's.
  const bool picked = file_name.starts_with('?');
  if (picked) {
    if (CompilesOnly()) return;
    FileOpenRequest request;
    request.title = "Save " + TableKindName(kind);
    request.filters = std::string(kOpenFilter);
    request.default_extension = "LKT";
    // The written "?" text is kept, because `file_name` is about to be replaced and
    // KeepChosenSaveFile needs both.
    const std::string file_part = file_name;
    file_name = Utf8ToCp1252(g.services->ChooseFileToSave(request).string());
    if (file_name.empty()) return;
    AddSearchDir(fs::path(file_name).parent_path().string());
    KeepChosenSaveFile(index, file_part, file_name);
  } else if (IsDirectiveStringName(file_name)) {
    const std::optional<std::string> value =
        OwnedStringText(owner, file_name);
    if (!value) {
      // An undefined string variable is reported in a dialog at once, unlike the other faults
      // here, which go to the warnings.
      ShowMessageDlg(MessageWithArgs(kErrNotDefinedYet, file_name), 0,
                     /*sound=*/true);
      return;
    }
    file_name = *value;
  }
  file_name = DeleteQuotes(file_name);
  // Tested after the quotes are gone, since a closing quote would otherwise count as part of the
  // name. "rates" becomes "rates.lkt"; tables of other kinds keep the name as given.
  if (kind == kLookupKind && fs::path(file_name).extension().empty()) {
    file_name += ".lkt";
  }
  o.file_name = file_name;
  o.kind = kind;
  o.asked_by_document = !picked;
  SaveTableFile(o);
}

}  // namespace kyv

void kyv::RunSaveTableRequests(std::int32_t run_no) {
  Globals& g = G();
  // An error already pending, such as a failed calculation, stops all saves. Inside the loop the
  // error is cleared before each entry, so one entry cannot hold up the next.
  if (HasError(g)) return;
  for (std::size_t i = 0; i < SaveTableRequestList().size(); ++i) {
    ClearError(g);
    SaveTableEntry(i, run_no);
  }
}

void kyv::RegisterDataDirectiveHooks() {
  CompileHooksRec& hooks = G().CompileHooks;
  // Exports run before copies to lookup tables, and an error left by the exports keeps the copies
  // from running.
  hooks.AfterSolutionDirectives = [] {
    RunExportRequests(TableRowNumber());
    if (HasError()) return;
    RunCopyToLookupRequests();
  };
  hooks.SaveTableDirective = [] { RunSaveTableRequests(TableRowNumber()); };
  hooks.OpenLookupDirective = OpenLookupDirective;
  hooks.ImportDirective = ImportDirectiveNow;
}
